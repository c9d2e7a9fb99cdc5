#pragma once

// Phase C's steps, as the phase loop runs them; benchmarks run them one at a time.

#include <string>

#include "formats/grid_file.hpp"
#include "formats/number_format.hpp"
#include "phase/phase.hpp"
#include "phase/solve_log.hpp"
#include "platform/platform.hpp"
#include "solver/solver.hpp"

namespace sudoku {

inline constexpr int kOptimizationPassLimit = 20;
inline constexpr int kSweepEnd = 10;  // a sweep row or column past the grid

struct OptimizationState {
  int sweepColumn = 1;
  int sweepRow = 1;
  bool initialRecorded = false;
  int initialGivens = 0;
  LoadedPuzzle loaded;  // the last reload
  int attemptRow = 0;
  int attemptColumn = 0;
  GridFileBuffers buffers;
  SolveLogText log;
  // The progress row is written at each counted pass of an attempt, with the knownCount of
  // the reload, and nothing else writes to the console in between: once is enough.
  bool progressShown = false;
};

// Phase C: the sweep over best.txt, then the completion and, after the last puzzle, the end of
// the batch.
Phase runOptimization(Platform& platform);

// Writes the row-5 line; the solve's progress hook.
void showOptimizationProgress(Console& console, OptimizationState& state);

// Copies best.txt to savbest.txt and loads it.
void reloadPuzzle(Platform& platform, Solver& solver, OptimizationState& state);
// Moves to the next cell that holds a given; false when the sweep has passed the last cell.
bool advanceSweep(const Solver& solver, OptimizationState& state);
// Empties the attempt cell, writes best.txt and solves.
SolveOutcome attemptRemoval(Platform& platform, Solver& solver, OptimizationState& state,
                            ProgressHook showProgress);
void keepRemoval(Platform& platform, const Solver& solver, OptimizationState& state);
void undoRemoval(Platform& platform, Solver& solver, OptimizationState& state);

}  // namespace sudoku
