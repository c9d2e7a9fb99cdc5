// Naked singles: an empty cell left with one candidate takes it.

#include "solver/digit_masks.hpp"

namespace sudoku {

void placeNakedSingles(Solver& solver) {
  CellTable& table = solver.cells;
  solver.state.placedCount = 0;
  // Candidates are not updated during the sweep: each cell is judged as the pass left it.
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t digits = candidateMask(table, r, c);
      if (std::popcount(digits) != 1) continue;
      value(table, r, c) = candidate(table, r, c, highestDigit(digits));
      ++solver.state.placedCount;
    }
  }
}

}  // namespace sudoku
