// Naked singles: an empty cell left with one candidate takes it.

#include "solver/digit_masks.hpp"

namespace sudoku {

bool placeCellNakedSingle(CellTable& table, int r, int c, std::uint16_t candidates) {
  if (candidates == 0 || (candidates & (candidates - 1)) != 0) return false;  // not exactly one
  value(table, r, c) = candidate(table, r, c, highestDigit(candidates));
  return true;
}

void placeNakedSingles(Solver& solver) {
  solver.state.placedCount = 0;
  // Candidates are not updated during the sweep: each cell is judged as the pass left it.
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t candidates = candidateMask(solver.cells, r, c);
      solver.state.placedCount += placeCellNakedSingle(solver.cells, r, c, candidates);
    }
  }
}

}  // namespace sudoku
