#include "formats/puzzle_file.hpp"

#include <algorithm>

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

}  // namespace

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
