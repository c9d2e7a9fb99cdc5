#include "print/text_layout.hpp"

#include <cstddef>

#include "formats/fields.hpp"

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

}  // namespace

void layOutPuzzle(std::string& print, std::string_view puzzleLine, int& gridCount) {
  std::string cellChars(puzzleLine.substr(0, kCellCount));
  for (char& ch : cellChars)
    if (ch == '0' || ch == '.') ch = ' ';

  static const std::string thickRule = ruleLine(true);
  static const std::string thinRule = ruleLine(false);
  static const std::string spacer = spacerLine();
  for (int i = 1; i <= 9; ++i) {
    appendLine(print, isBoxEdge(i) ? thickRule : thinRule);
    appendLine(print, spacer);
    appendLine(print, cellLine(cellChars, i));
  }
  appendLine(print, thickRule);
  if (gridCount % 2 == 0) appendLine(print, "");
  ++gridCount;
}

}  // namespace sudoku
