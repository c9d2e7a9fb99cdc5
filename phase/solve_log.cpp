#include "phase/solve_log.hpp"

#include <cmath>
#include <cstring>
#include <string_view>

#include "formats/collection_file.hpp"
#include "formats/grid_file.hpp"
#include "formats/number_format.hpp"

namespace sudoku {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

void loadPuzzle(Platform& platform, Solver& solver, LoadedPuzzle& loaded, const Grid& grid,
                int passLimit) {
  loaded.startTime = platform.clock.timeOfDay();
  loaded.guessCount = 0;
  loaded.grid = grid;
  loaded.knownCount = prepareSolve(solver, loaded.grid, passLimit);
}

double elapsedSeconds(double startTime, double now) {
  double seconds = now - startTime;
  if (seconds < 0) seconds += kSecondsPerDay;
  return std::floor(seconds * 100) / 100;
}

namespace {

bool sameRows(const Grid& a, const Grid& b) {
  for (std::size_t r = 1; r <= 9; ++r)
    if (a[r] != b[r]) return false;
  return true;
}

void makeHeadAndRows(SolveLogText& log, const Grid& solved, double elapsed, CreditLayout layout) {
  std::string& text = log.text;
  text.clear();
  char head[128];  // numbers are at most 48 characters
  TextWriter out{head};
  out.put("\r\n");
  out.put(kSolveLogCreditFirstName);
  if (layout == CreditLayout::TwoLines) out.put("\r\n");
  out.put(kSolveLogCreditLastName);
  out.put(consoleNumber15(elapsed).view());
  out.put(" s\r\n\r\n\r\n");
  text += out.text();
  appendGridNumberRows(text, solved);
  log.known = true;
  log.layout = layout;
  log.elapsed = elapsed;
  log.solved = solved;
  log.countsStart = text.size();
}

}  // namespace

void makeSolveLogText(SolveLogText& log, const Solver& solver, const LoadedPuzzle& loaded,
                      double elapsed, CreditLayout layout) {
  const Grid solved = gridOf(solver);
  if (!log.known || log.layout != layout || log.elapsed != elapsed || !sameRows(log.solved, solved))
    makeHeadAndRows(log, solved, elapsed, layout);
  char counts[256];  // four numbers of at most 48 characters and the labels
  TextWriter out{counts};
  out.put("\r\nknown cells ");
  out.putNumber(loaded.knownCount);
  out.put("  actual cells ");
  out.putNumber(filledCount(solver));
  out.put("  amount loops ");
  out.putNumber(passCount(solver));
  out.put("  gues ");
  out.putNumber(loaded.guessCount);
  out.put("\r\n\r\n");
  log.text.resize(log.countsStart);
  log.text += out.text();
}

void appendSolveLog(Platform& platform, SolveLogText& log, std::string_view file,
                    const Solver& solver, const LoadedPuzzle& loaded, CreditLayout layout) {
  const double elapsed = elapsedSeconds(loaded.startTime, platform.clock.timeOfDay());
  makeSolveLogText(log, solver, loaded, elapsed, layout);
  platform.files.append(file, log.text);
}

}  // namespace sudoku
