/*
 * Loads a puzzle into the solver and later turns the solved state into log text. The record
 * returned by the load must be kept until solving ends: the log takes its start time, known cells
 * and guesses from it, but the grid, filled cells and passes from the solver.
 */
#include "reduce/solve_log.hpp"

#include <cmath>
#include <cstring>
#include <string_view>

#include "driver/grid_file.hpp"
#include "driver/number_format.hpp"

namespace sudoku {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

LoadedPuzzle loadPuzzle(Platform& platform, Solver& solver, const Grid& grid, int passLimit) {
  solver.state.checkFailed = 0;
  solver.state.filledCount = 0;
  solver.state.passLimit = passLimit;
  LoadedPuzzle loaded;
  // Read before the preparation, so the logged seconds include it.
  loaded.startTime = platform.clock.timeOfDay();
  loaded.grid = grid;
  prepareSolve(solver, loaded.grid);
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) loaded.knownCount += loaded.grid[r][c] != 0;
  return loaded;
}

// A negative difference means that midnight passed: from 86399.5 to 1.25 gives -86398.25, then
// 1.75. Hundredths are cut off, not rounded.
double elapsedSeconds(double startTime, double now) {
  double seconds = now - startTime;
  if (seconds < 0) seconds += kSecondsPerDay;
  return std::floor(seconds * 100) / 100;
}

void appendSolveLogText(GridFileBuffers& buffers, const Solver& solver, const LoadedPuzzle& loaded,
                        double elapsed, CreditLayout layout) {
  const SolverState& state = solver.state;
  std::string& text = buffers.text;
  // Built in one buffer and added at once: numbers are at most 48 characters.
  char head[128];
  char* at = head;
  // Moves `at` on without knowing the array's end, so the sizes must cover the longest text: at 48
  // characters a number, the head takes up to 95 of 128 bytes and the tail 247 of 256.
  auto put = [&at](std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  };
  put(layout == CreditLayout::TwoLines ? std::string_view("\r\nSOLVED by    JOSTAVRIN \r\n")
                                       : std::string_view("\r\nSOLVED by    JOSTAVRIN "));
  put("VARNOKEL in ");
  put(consoleNumber15(elapsed).view());
  put(" s\r\n\r\n\r\n");
  text.append(head, static_cast<std::size_t>(at - head));
  appendGridNumberRows(text, gridOf(solver.cells), buffers.solvedRows);
  char tail[256];
  at = tail;
  put("\r\nknown cells ");
  put(consoleNumber(loaded.knownCount).view());
  put("  actual cells ");
  put(consoleNumber(state.filledCount).view());
  put("  amount loops ");
  put(consoleNumber(state.passCount).view());
  put("  gues ");
  put(consoleNumber(loaded.guessCount).view());
  put("\r\n\r\n");
  text.append(tail, static_cast<std::size_t>(at - tail));
}

void appendSolveLog(Platform& platform, GridFileBuffers& buffers, std::string_view file,
                    const Solver& solver, const LoadedPuzzle& loaded, CreditLayout layout) {
  const double elapsed = elapsedSeconds(loaded.startTime, platform.clock.timeOfDay());
  // The buffer is reused; text left in it would be appended again.
  buffers.text.clear();
  appendSolveLogText(buffers, solver, loaded, elapsed, layout);
  platform.files.append(file, buffers.text);
}

}  // namespace sudoku
