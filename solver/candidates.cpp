// The bookkeeping at the start of every pass: candidates from the placed values.

#include <algorithm>

#include "solver/cell_table.hpp"
#include "solver/pass_grid.hpp"
#include "solver/solver_testing.hpp"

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

// Candidates in standard boxes, a row at a time: the first eight cells of the row and its last
// eight, which overlap and agree where they do. The digits of each cell's column and box are put
// together in lanes, not in memory: a vector read of what was just written as numbers waits for
// the writes to finish.
void recomputeInStandardBoxes(PassGrid& grid) {
  const Lanes allDigits = everyLane(kAllDigits);
  const Lanes firstStack{-1, -1, -1, 0, 0, 0, 0, 0};
  const Lanes secondStack{0, 0, 0, -1, -1, -1, 0, 0};
  const Lanes thirdStack{0, 0, 0, 0, 0, 0, -1, -1};
  const Lanes lastLane{0, 0, 0, 0, 0, 0, 0, -1};
  const Lanes columnsFirst = loadLanes(&grid.columnDigits[0]);
  const Lanes columnsLast = loadLanes(&grid.columnDigits[1]);
  for (int band = 0; band < 3; ++band) {
    const Lanes thirdBox = everyLane(grid.boxDigits[3 * band + 2]);
    const Lanes boxesFirst = (everyLane(grid.boxDigits[3 * band]) & firstStack) |
                             (everyLane(grid.boxDigits[3 * band + 1]) & secondStack) |
                             (thirdBox & thirdStack);
    const Lanes boxesLast = nextLanes(boxesFirst) | (thirdBox & lastLane);
    const Lanes seenFirst = columnsFirst | boxesFirst;
    const Lanes seenLast = columnsLast | boxesLast;
    for (int r = 3 * band; r < 3 * band + 3; ++r) {
      const Lanes row = everyLane(grid.rowDigits[r]);
      const int k = 9 * r;
      const Lanes first = (loadLanes(&grid.value[k]) == 0) & ~(row | seenFirst) & allDigits;
      const Lanes last = (loadLanes(&grid.value[k + 1]) == 0) & ~(row | seenLast) & allDigits;
      storeLanes(&grid.candidates[k], first);
      storeLanes(&grid.candidates[k + 1], last);
    }
  }
}

}  // namespace

// No value changes while candidates are computed, so every cell is judged from the digits
// placed in its units. Cells with a value get none.
void recomputeCandidates(PassGrid& grid, const CellTable* bounds) {
  if (bounds == nullptr) return recomputeInStandardBoxes(grid);
  for (int k = 0; k < kCells; ++k) {
    const unsigned seen = grid.rowDigits[kUnits.rowOf[k]] | grid.columnDigits[kUnits.columnOf[k]] |
                          boxDigits(grid, *bounds, k);
    grid.candidates[k] =
        grid.value[k] != 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(~seen & kAllDigits);
  }
}

void clearCandidates(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) writeCandidates(table, r, c, 0);
  }
}

// Cells with a value are skipped: their candidates stay as they are.
void computeCandidates(CellTable& table) {
  PassGrid grid;
  readValues(grid, table);
  recomputeCandidates(grid, &table);
  for (int k = 0; k < kCells; ++k) {
    if (grid.value[k] == 0) writeCandidates(table, rowOf(k), columnOf(k), grid.candidates[k]);
  }
}

void rebuildCandidateTexts(SolverProbe& probe) {
  const CellTable& table = probe.cells();
  CandidateText(&texts)[10][10] = probe.editTexts();
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c)
      writeCellText(texts[r][c], value(table, r, c), candidateMask(table, r, c));
  }
}

}  // namespace sudoku
