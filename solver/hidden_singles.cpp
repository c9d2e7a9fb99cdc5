// Hidden singles: a digit with exactly one possible cell in a unit is placed there.

#include <algorithm>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// The table's cells that the search gave a value: the value, and no candidate left.
void writePlacements(CellTable& table, const PassGrid& before, const PassGrid& after) {
  for (int k = 0; k < kCells; ++k) {
    if (after.value[k] == before.value[k]) continue;
    value(table, rowOf(k), columnOf(k)) = after.value[k];
    clearCellCandidates(table, rowOf(k), columnOf(k));
  }
}

template <class Search>
void searchTable(CellTable& table, Search search) {
  const PassGrid before = passGridOf(table);
  PassGrid after = before;
  search(after);
  writePlacements(table, before, after);
}

}  // namespace

// Places at most one digit: the highest whose count is exactly 1. Counts are not updated after
// the placement.
bool hiddenSinglesInUnit(PassGrid& grid, const UnitCells& cells, std::size_t count) {
  unsigned once = 0;
  unsigned twice = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned digits = grid.candidates[cells[i]];
    twice |= once & digits;
    once |= digits;
  }
  const auto single = static_cast<std::uint16_t>(once & ~twice);
  if (single == 0) return false;
  const int singleDigit = highestDigit(single);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t k = cells[i];
    if ((grid.candidates[k] & digitBit(singleDigit)) != 0) {
      place(grid, k, singleDigit);
      grid.candidates[k] = 0;
      return true;
    }
  }
  return false;
}

void hiddenSinglesInRows(CellTable& table) {
  searchTable(table, [](PassGrid& grid) {
    for (const UnitCells& row : kUnits.row) hiddenSinglesInUnit(grid, row);
  });
}

void hiddenSinglesInColumns(CellTable& table) {
  searchTable(table, [](PassGrid& grid) {
    for (const UnitCells& column : kUnits.column) hiddenSinglesInUnit(grid, column);
  });
}

void hiddenSinglesInBox(CellTable& table, int rowFirst, int rowLast, int colFirst, int colLast) {
  const int cells = (rowLast - rowFirst + 1) * (colLast - colFirst + 1);
  const auto count = static_cast<std::size_t>(std::clamp(cells, 0, 9));
  searchTable(table, [&](PassGrid& grid) {
    hiddenSinglesInUnit(grid, boxCells(rowFirst, rowLast, colFirst, colLast), count);
  });
}

}  // namespace sudoku
