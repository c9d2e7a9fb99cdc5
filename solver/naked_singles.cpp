// Naked singles: an empty cell left with one candidate takes it.

#include "solver/digit_masks.hpp"

namespace sudoku {
void placeNakedSingles(Solver& solver) {
  forgetWritten(solver);
  solver.state.placedCount = 0;
  // Candidates are not updated during the sweep: each cell is judged as the pass left it.
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t candidates = candidateMask(solver.cells, r, c);
      if (!exactlyOneDigit(candidates)) continue;
      value(solver.cells, r, c) = candidate(solver.cells, r, c, highestDigit(candidates));
      ++solver.state.placedCount;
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
    place(grid, k, highestDigit(grid.candidates[k]));
    ++placed;
  });
  return placed;
}

}  // namespace sudoku
