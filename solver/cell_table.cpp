// The tables of the data model: box bounds and texts.

#include "solver/cell_table.hpp"

#include <charconv>

#include "solver/units.hpp"

namespace sudoku {

// Fills and checks the box-bound layers of CellTable, and turns one cell's value or candidate mask
// into text. Row and column index 0 stay untouched, since cells count from 1.
void setBoxBounds(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    // Integer division groups rows by three: r = 5 gives 3 * (4 / 3) + 1 = 4, so rows 4 to 6.
    const auto rowFirst = static_cast<std::int16_t>(3 * ((r - 1) / 3) + 1);
    for (int c = 1; c <= 9; ++c) {
      const auto colFirst = static_cast<std::int16_t>(3 * ((c - 1) / 3) + 1);
      auto& layers = table.entry[r][c];
      layers[kBoxRowFirstLayer][0] = rowFirst;
      layers[kBoxRowLastLayer][0] = static_cast<std::int16_t>(rowFirst + 2);
      layers[kBoxColFirstLayer][0] = colFirst;
      layers[kBoxColLastLayer][0] = static_cast<std::int16_t>(colFirst + 2);
    }
  }
}

bool standardBoxBounds(const CellTable& table) {
  for (int k = 0; k < kCells; ++k) {
    if (!hasOwnBoxBounds(table, rowOf(k), columnOf(k))) return false;
  }
  return true;
}

void writeCellText(CandidateText& text, std::int16_t cellValue, std::uint16_t candidates) {
  if (cellValue != 0) {
    char* const first = text.chars.data();
    // Nine characters hold any 16-bit value, the longest being -32768 with six; no terminator is
    // written.
    const auto written = std::to_chars(first, first + text.chars.size(), cellValue);
    text.length = static_cast<std::uint8_t>(written.ptr - first);
    return;
  }
  std::uint8_t length = 0;
  // Takes the lowest set bit, then clears it: mask 0b10010 gives "25", an empty mask length 0.
  for (unsigned digits = candidates; digits != 0; digits &= digits - 1) {
    text.chars[length++] = static_cast<char>('1' + std::countr_zero(digits));
  }
  text.length = length;
}

}  // namespace sudoku
