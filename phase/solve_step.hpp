#pragma once

// What phases B and C share around a solve: loading a grid into the solver, and the log of a
// solve that succeeded.

#include "formats/solve_log.hpp"
#include "grid/grid.hpp"
#include "platform/platform.hpp"
#include "solver/solver.hpp"

namespace sudoku {

// What a load leaves for the solve log, and the values it put in the solver.
struct LoadedPuzzle {
  int knownCount = 0;    // givens as loaded, before anything is emptied
  double startTime = 0;  // time of day just before the load
  int guessCount = 0;    // the solver never guesses
  Grid grid{};           // the solver's values until the solve; a driver that empties a cell
                         // empties it in both
};

// Loads the grid into the solver with the pass limit, and counts its givens into `loaded`.
// passCount and techniqueStep are left alone: they carry from one solve to the next.
void loadPuzzle(Platform& platform, Solver& solver, LoadedPuzzle& loaded, const Grid& grid,
                int passLimit);

// The log of the solve that has just succeeded, while the solver still holds the solved grid;
// reads the time of day.
SolveLog solveLogOf(Platform& platform, const Solver& solver, const LoadedPuzzle& loaded,
                    CreditLayout layout);

}  // namespace sudoku
