#include "reduce/solve_log.hpp"

#include <cmath>

#include "driver/grid_file.hpp"
#include "driver/number_format.hpp"

namespace sudoku {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

LoadedPuzzle loadPuzzle(Platform& platform, Solver& solver, const GridLines& lines, int passLimit) {
  solver.state.checkFailed = 0;
  solver.state.filledCount = 0;
  solver.state.passLimit = passLimit;
  LoadedPuzzle loaded;
  loaded.startTime = platform.clock.timeOfDay();
  const Grid grid = gridFromLines(lines);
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

void appendSolveLogText(std::string& text, const Solver& solver, const LoadedPuzzle& loaded,
                        double elapsed, CreditLayout layout) {
  const SolverState& state = solver.state;
  text += "\r\nSOLVED by    JOSTAVRIN ";
  if (layout == CreditLayout::TwoLines) text += "\r\n";
  text += "VARNOKEL in ";
  text += consoleNumber15(elapsed).view();
  text += " s\r\n\r\n\r\n";
  appendGridNumberRows(text, gridOf(solver.cells));
  text += "\r\nknown cells ";
  text += consoleNumber(loaded.knownCount).view();
  text += "  actual cells ";
  text += consoleNumber(state.filledCount).view();
  text += "  amount loops ";
  text += consoleNumber(state.passCount).view();
  text += "  gues ";
  text += consoleNumber(loaded.guessCount).view();
  text += "\r\n\r\n";
}

void appendSolveLog(Platform& platform, GridFileBuffers& buffers, std::string_view file,
                    const Solver& solver, const LoadedPuzzle& loaded, CreditLayout layout) {
  const double elapsed = elapsedSeconds(loaded.startTime, platform.clock.timeOfDay());
  buffers.text.clear();
  appendSolveLogText(buffers.text, solver, loaded, elapsed, layout);
  platform.files.append(file, buffers.text);
}

}  // namespace sudoku
