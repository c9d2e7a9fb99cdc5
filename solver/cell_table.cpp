// Loading a puzzle into the solver's tables and reading the values back.

#include <cstring>

#include "solver/solver.hpp"

namespace sudoku {

void prepareSolve(Solver& solver, const Grid& grid) {
  for (int r = 1; r <= 9; ++r) {
    // Cells 1..9 of a row lie side by side in the table.
    std::memset(&solver.cells.entry[r][1], 0, 9 * sizeof(solver.cells.entry[r][1]));
    for (int c = 1; c <= 9; ++c) {
      solver.texts[r][c] = CandidateText{};
      value(solver.cells, r, c) = grid[r][c];
    }
  }
  setBoxBounds(solver.cells);
}

Grid gridOf(const CellTable& table) {
  Grid grid{};
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) grid[r][c] = value(table, r, c);
  }
  return grid;
}

void setBoxBounds(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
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

}  // namespace sudoku
