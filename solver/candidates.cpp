// The bookkeeping at the start of every pass: candidates from the placed values, then texts.

#include <algorithm>
#include <cstring>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// The digits placed in the box that the cell's own bounds describe. Row 0 and column 0 are
// outside the grid: only the table holds their entries.
std::uint16_t boxDigits(const PassGrid& grid, const CellTable& table, int k) {
  const int r = rowOf(k);
  const int c = columnOf(k);
  if (hasOwnBoxBounds(table, r, c)) return grid.boxDigits[kUnits.boxOf[k]];
  const auto& layers = table.entry[r][c];
  const int rowFirst = layers[kBoxRowFirstLayer][0];
  const int rowLast = layers[kBoxRowLastLayer][0];
  const int colFirst = layers[kBoxColFirstLayer][0];
  const int colLast = layers[kBoxColLastLayer][0];
  std::uint16_t digits = 0;
  for (int j = std::max(colFirst, 0); j <= std::min(colLast, 9); ++j) {
    for (int i = std::max(rowFirst, 0); i <= std::min(rowLast, 9); ++i) {
      digits |= valueBit(i == 0 || j == 0 ? value(table, i, j) : grid.value[cellIndex(i, j)]);
    }
  }
  return digits;
}

}  // namespace

void readValues(PassGrid& grid, const CellTable& table) {
  unsigned columns[9]{};
  unsigned beyondDigits = 0;
  int open = 0;
  for (int band = 0; band < 3; ++band) {
    unsigned boxes[3]{};
    for (int r = 3 * band; r < 3 * band + 3; ++r) {
      unsigned row = 0;
      for (int c = 0; c < 9; ++c) {
        const int k = 9 * r + c;
        const std::int16_t cellValue = table.entry[r + 1][c + 1][kValueLayer][0];
        grid.value[k] = cellValue;
        const unsigned digit = static_cast<std::uint16_t>(cellValue);
        beyondDigits |= static_cast<unsigned>(digit > 9);
        const unsigned bit = digit - 1 < 9 ? 1u << (digit - 1) : 0u;
        row |= bit;
        columns[c] |= bit;
        boxes[c / 3] |= bit;
        grid.open[open] = static_cast<std::uint8_t>(k);
        open += static_cast<int>(cellValue == 0);
      }
      grid.rowDigits[r] = static_cast<std::uint16_t>(row);
    }
    for (int stack = 0; stack < 3; ++stack)
      grid.boxDigits[3 * band + stack] = static_cast<std::uint16_t>(boxes[stack]);
  }
  for (int c = 0; c < 9; ++c) grid.columnDigits[c] = static_cast<std::uint16_t>(columns[c]);
  grid.openCount = open;
  grid.onlyDigits = beyondDigits == 0;
}

PassGrid passGridOf(const CellTable& table) {
  PassGrid grid;
  readValues(grid, table);
  for (int k = 0; k < kCells; ++k) {
    grid.candidates[k] = candidateMask(table, rowOf(k), columnOf(k));
    grid.marks[k] = pairMarkMask(table, rowOf(k), columnOf(k));
  }
  // A table's valued cells may hold candidates: the steps on a table look at every cell.
  grid.openCount = kCells;
  for (int k = 0; k < kCells; ++k) grid.open[k] = static_cast<std::uint8_t>(k);
  return grid;
}

// No value changes while candidates are computed, so every cell is judged from the digits
// placed in its units. Cells with a value get none and are open no longer.
void recomputeCandidates(PassGrid& grid, const CellTable* bounds) {
  int stillOpen = 0;
  for (int i = 0; i < grid.openCount; ++i) {
    const int k = grid.open[i];
    if (grid.value[k] != 0) {
      grid.candidates[k] = 0;
      continue;
    }
    const unsigned box =
        bounds == nullptr ? grid.boxDigits[kUnits.boxOf[k]] : boxDigits(grid, *bounds, k);
    const unsigned seen =
        grid.rowDigits[kUnits.rowOf[k]] | grid.columnDigits[kUnits.columnOf[k]] | box;
    grid.candidates[k] = static_cast<std::uint16_t>(~seen & kAllDigits);
    grid.open[stillOpen++] = static_cast<std::uint8_t>(k);
  }
  grid.openCount = stillOpen;
}

void clearCandidates(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) clearCellCandidates(table, r, c);
  }
}

// Cells with a value are skipped: their candidates stay as they are.
void computeCandidates(CellTable& table) {
  PassGrid grid = passGridOf(table);
  recomputeCandidates(grid, &table);
  for (int k = 0; k < kCells; ++k) {
    if (grid.value[k] == 0) writeCandidates(table, rowOf(k), columnOf(k), grid.candidates[k]);
  }
}

void rebuildCandidateTexts(Solver& solver) {
  solver.written.known = false;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      writeCellText(solver.texts[r][c], value(solver.cells, r, c),
                    candidateMask(solver.cells, r, c));
    }
  }
}

}  // namespace sudoku
