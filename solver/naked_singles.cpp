// Naked singles: an empty cell left with one candidate takes it.

#include "solver/digit_masks.hpp"

namespace sudoku {
void placeNakedSingles(Solver& solver) {
  solver.written.known = false;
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

// Marks on a cell without candidates change nothing; a placed cell keeps its one candidate
// until the next pass recomputes them all.
int settleCells(PassGrid& grid) {
  int placed = 0;
  for (int i = 0; i < grid.openCount; ++i) {
    const int k = grid.open[i];
    if (grid.candidates[k] == 0) continue;
    const auto left = static_cast<std::uint16_t>(grid.candidates[k] & ~grid.marks[k]);
    grid.candidates[k] = left;
    if (!exactlyOneDigit(left)) continue;
    place(grid, k, highestDigit(left));
    ++placed;
  }
  return placed;
}

}  // namespace sudoku
