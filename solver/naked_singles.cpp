// Naked singles: an empty cell left with one candidate takes it.

#include "solver/cell_table.hpp"
#include "solver/pass_grid.hpp"
#include "solver/solver_testing.hpp"

namespace sudoku {

void placeNakedSingles(SolverProbe& probe) {
  CellTable& table = probe.editCells();
  int& placedCount = probe.state().placedCount;
  placedCount = 0;
  // Candidates are not updated during the sweep: each cell is judged as the pass left it.
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t candidates = candidateMask(table, r, c);
      if (!exactlyOneDigit(candidates)) continue;
      value(table, r, c) = candidate(table, r, c, highestDigit(candidates));
      ++placedCount;
    }
  }
}

// A placed cell keeps its one candidate until the next pass recomputes them all.
int settleCells(PassGrid& grid) {
  // The cells left with exactly one candidate.
  const CellBits singles = cellsWhere([&grid](int k) {
    const Lanes left = loadLanes(&grid.candidates[k]) & ~loadLanes(&grid.marks[k]);
    storeLanes(&grid.candidates[k], left);
    return oneDigitLanes(left);
  });
  int placed = 0;
  forEachCell(singles, [&](int k) {
    place(grid, k, grid.candidates[k]);
    ++placed;
  });
  grid.filled += placed;
  return placed;
}

}  // namespace sudoku
