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
