#include "reduce/solve_log.hpp"

#include <cmath>

#include "driver/grid_file.hpp"
#include "driver/number_format.hpp"

namespace sudoku {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

LoadedPuzzle loadPuzzle(Platform& platform, Solver& solver, std::string_view file, int passLimit) {
  solver.state.checkFailed = 0;
  solver.state.filledCount = 0;
  solver.state.passLimit = passLimit;
  LoadedPuzzle loaded;
  loaded.startTime = platform.clock.timeOfDay();
  const Grid grid = readGridFile(platform.files, file);
  prepareSolve(solver, grid);
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c)
      if (grid[r][c] != 0) ++loaded.knownCount;
  return loaded;
}

double elapsedSeconds(double startTime, double now) {
  double seconds = now - startTime;
  if (seconds < 0) seconds += kSecondsPerDay;
  return std::floor(seconds * 100) / 100;
}

std::string solveLogText(const Solver& solver, const LoadedPuzzle& loaded, double elapsed,
                         CreditLayout layout) {
  const SolverState& state = solver.state;
  std::string text = "\r\nSOLVED by    JOSTAVRIN ";
  if (layout == CreditLayout::TwoLines) text += "\r\n";
  text += "VARNOKEL in " + formatConsoleNumber15(elapsed) + " s\r\n";
  text += "\r\n\r\n";
  text += gridNumberRows(gridOf(solver.cells));
  text += "\r\n";
  text += "known cells " + formatConsoleNumber(loaded.knownCount) + "  actual cells " +
          formatConsoleNumber(state.filledCount) + "  amount loops " +
          formatConsoleNumber(state.passCount) + "  gues " +
          formatConsoleNumber(loaded.guessCount) + "\r\n";
  text += "\r\n";
  return text;
}

void appendSolveLog(Platform& platform, std::string_view file, const Solver& solver,
                    const LoadedPuzzle& loaded, CreditLayout layout) {
  const double elapsed = elapsedSeconds(loaded.startTime, platform.clock.timeOfDay());
  platform.files.append(file, solveLogText(solver, loaded, elapsed, layout));
}

}  // namespace sudoku
