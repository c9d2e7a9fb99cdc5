#include "formats/puzzle_file.hpp"

#include <algorithm>

#include "formats/collection_file.hpp"
#include "formats/fields.hpp"
#include "formats/grid_file.hpp"
#include "formats/number_format.hpp"

namespace sudoku {
namespace {

constexpr std::string_view kExtension = ".txt";
// The most digits a puzzle's givens have: at most 81.
constexpr std::size_t kGivensDigits = 2;
// In earlier/ a name takes on the time of its file's last change and a counter:
// ".2026-12-18T19-02-47-99"; the temporary of a replace is ".sudoku-tmp." and the name.
constexpr std::size_t kLongestAddition = 23;
// The digits of a count of 10,000,000 or more, in exponent form: "1.677721E+7".
constexpr std::size_t kLongestCountDigits = 11;

// Row r as "-  " and then, for each cell, five blanks when it is empty and its digit and three
// blanks when it is a given.
std::string layoutLine(const Grid& grid, std::size_t r) {
  std::string text = "-  ";
  for (std::size_t c = 1; c <= 9; ++c) {
    const std::int16_t cell = grid[r][c];
    if (cell >= 1 && cell <= 9) {
      text += static_cast<char>('0' + cell);
      text += "   ";
    } else {
      text += "     ";
    }
  }
  return text;
}

std::string rowText(const Grid& grid, std::size_t r) {
  std::string text;
  for (std::size_t c = 1; c <= 9; ++c) text += static_cast<char>('0' + grid[r][c]);
  return text;
}

}  // namespace

std::string puzzleFileText(const PuzzleRecord& record) {
  std::string text;
  auto line = [&text](std::string_view content) { appendLine(text, content); };
  line("                               Hello");
  line(kPuzzleFileCredit);
  line("The sudoku is not difficult to solve and has perhaps more than 1 solution");
  line("");
  line(oneLineGrid(record.puzzle));
  line(oneLineGrid(record.solution));
  line("");
  for (std::size_t r = 1; r <= 9; ++r) line(rowText(record.puzzle, r));
  line("");
  for (std::size_t r = 1; r <= 9; ++r) line(rowText(record.solution, r));
  line("");
  line("lay out for paint grid");
  for (std::size_t r = 1; r <= 9; ++r) line(layoutLine(record.puzzle, r));
  line("-                   -" + formatConsoleNumber(record.sameGivensCount) + "-");
  line("");
  line("number of known cells: " + formatConsoleNumber(record.knownCount));
  line("counter trials between" + formatConsoleNumber(record.trialCounter));
  return text;
}

std::string puzzleFileName(std::string_view filePrefix, int knownCount, float sameGivensCount) {
  return std::string(filePrefix) + numberDigits(knownCount) + "qz" + numberDigits(sameGivensCount) +
         std::string(kExtension);
}

std::size_t longestPuzzleFileName(std::string_view filePrefix, float batchLength) {
  // The count of a name is at most the batch's length; the digits of a larger count are no fewer.
  const std::size_t countDigits =
      batchLength >= 1e7F ? kLongestCountDigits : numberDigits(std::max(batchLength, 1.0F)).size();
  return filePrefix.size() + kGivensDigits + 2 + countDigits + kExtension.size() + kLongestAddition;
}

}  // namespace sudoku
