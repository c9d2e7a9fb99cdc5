#include "print/collection_print.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/collection_file.hpp"
#include "formats/fields.hpp"
#include "formats/file_names.hpp"

namespace sudoku {
namespace {

constexpr std::size_t kCellCount = 81;
constexpr std::size_t kRuleLength = 64;

bool isBoxEdge(int line) {
  return line == 1 || line == 4 || line == 7 || line == 10;
}

// The line above grid row i; thick (all "o") above rows 1, 4, 7 and below the grid.
std::string ruleLine(bool thick) {
  std::string line(kRuleLength, thick ? 'o' : '_');
  for (const std::size_t p : {8, 15, 29, 36, 50, 57}) line[p - 1] = thick ? 'o' : '|';
  for (const std::size_t p : {1, 22, 43, 64}) line[p - 1] = 'O';
  return line;
}

std::string spacerLine() {
  std::string line;
  for (int j = 1; j <= 10; ++j) {
    line += isBoxEdge(j) ? 'O' : '|';
    line += "      ";
  }
  return line;
}

// Row i of the grid; a cell missing from a short puzzle line leaves its character out.
std::string cellLine(std::string_view cellChars, int i) {
  std::string line = "O  ";
  for (int j = 1; j <= 9; ++j) {
    const std::size_t k = static_cast<std::size_t>(9 * (i - 1) + j);
    if (k <= cellChars.size()) line += cellChars[k - 1];
    line += "   ";
    line += isBoxEdge(j + 1) ? 'O' : '|';
    line += "  ";
  }
  return line;
}

// Appends the drawn grid of one puzzle line; an empty line follows every other grid, from the
// first on.
void layOutPuzzle(std::string& print, std::string_view puzzleLine, int& gridCount) {
  std::string cellChars(puzzleLine.substr(0, kCellCount));
  for (char& ch : cellChars)
    if (ch == '0' || ch == '.') ch = ' ';

  const std::string spacer = spacerLine();
  for (int i = 1; i <= 9; ++i) {
    appendLine(print, ruleLine(isBoxEdge(i)));
    appendLine(print, spacer);
    appendLine(print, cellLine(cellChars, i));
  }
  appendLine(print, ruleLine(true));
  if (gridCount % 2 == 0) appendLine(print, "");
  ++gridCount;
}

}  // namespace

Phase printCollection(Platform& platform) {
  platform.files.replace(kPrintFile, "", Durability::Kept);

  // Grows with the collection: a batch may accept any number of puzzles.
  std::vector<std::string> collectionLines;
  FieldReader reader = openFieldReader(platform.files, kCollectionFile);
  while (!atEndOfFile(reader)) collectionLines.push_back(readTextField(reader));

  platform.console.clear();
  std::string print;
  int gridCount = 0;
  for (std::size_t m = kCollectionHeaderLines + 1; m <= collectionLines.size(); ++m) {
    const std::string& line = collectionLines[m - 1];
    if (!isPuzzleLine(line)) continue;
    writeLine(platform.console, line);
    layOutPuzzle(print, line, gridCount);
  }
  platform.files.replace(kPrintFile, print, Durability::Kept);

  platform.console.clear();
  writeLine(platform.console, "production of sudoku's finished");
  writeLine(platform.console, "");
  writeLine(platform.console, " any key to abort program");
  waitForKey(platform);  // any key stops, and so does the end of input
  return Phase::Stop;
}

}  // namespace sudoku
