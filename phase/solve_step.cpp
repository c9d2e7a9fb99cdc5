#include "phase/solve_step.hpp"

namespace sudoku {

void loadPuzzle(Platform& platform, Solver& solver, LoadedPuzzle& loaded, const Grid& grid) {
  loaded.startTime = platform.clock.timeOfDay();
  loaded.guessCount = 0;
  loaded.knownCount = prepareSolve(solver, grid);
}

SolveLog solveLogOf(Platform& platform, const Solver& solver, const PassBudget& budget,
                    const LoadedPuzzle& loaded, CreditLayout layout) {
  SolveLog log;
  log.elapsed = elapsedSeconds(loaded.startTime, platform.clock.timeOfDay());
  log.solved = gridOf(solver);
  log.knownCount = loaded.knownCount;
  log.filledCount = filledCount(solver);
  log.passCount = budget.passCount;
  log.guessCount = loaded.guessCount;
  log.layout = layout;
  return log;
}

}  // namespace sudoku
