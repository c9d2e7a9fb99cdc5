// Phase C: one column-major sweep that tries to remove every remaining given once more.

#include "optimize/optimization.hpp"

#include <memory>

#include "formats/control_file.hpp"
#include "formats/file_names.hpp"
#include "optimize/completion.hpp"

namespace sudoku {
namespace {

// A screen line: `before`, the attempt cell's row and column as numbers, `after`.
template <std::size_t Before, std::size_t After>
void writeAttemptLine(Console& console, int row, const char (&before)[Before],
                      const OptimizationState& state, const char (&after)[After]) {
  char line[Before + After + 2 * sizeof(NumberText)];
  TextWriter out{line};
  out.put(before);
  out.putNumber(state.attemptRow);
  out.putNumber(state.attemptColumn);
  out.put(after);
  writeAt(console, row, out.text());
}

void appendAttemptLog(Platform& platform, const Solver& solver, OptimizationState& state) {
  appendSolveLog(platform, state.log, kBestFile, solver, state.loaded, CreditLayout::OneLine);
}

}  // namespace

void showOptimizationProgress(Console& console, OptimizationState& state) {
  if (state.progressShown) return;
  state.progressShown = true;
  char line[64];
  TextWriter out{line};
  out.put("actual number of known cells ");
  out.putNumber(state.loaded.knownCount);
  writeAt(console, 5, out.text());
}

void reloadPuzzle(Platform& platform, Solver& solver, OptimizationState& state) {
  // One read serves the copy to savbest.txt and the load: nothing writes best.txt between.
  const Grid grid = readGridHead(state.buffers, platform.files, kBestFile);
  platform.files.replace(kSavedBestFile, state.buffers.lines, Durability::Working);
  loadPuzzle(platform, solver, state.loaded, grid, kOptimizationPassLimit);
  state.progressShown = false;
  if (!state.initialRecorded) {
    state.initialGivens = state.loaded.knownCount;
    state.initialRecorded = true;
  }
  char line[64];
  TextWriter out{line};
  out.put("initial number of known cells ");
  out.putNumber(state.initialGivens);
  writeAt(platform.console, 3, out.text());
  platform.console.endLine();
}

bool advanceSweep(const Solver& solver, OptimizationState& state) {
  for (;;) {
    if (state.sweepRow == kSweepEnd) {
      ++state.sweepColumn;
      state.sweepRow = 1;
    }
    if (state.sweepColumn == kSweepEnd) return false;
    const int r = state.sweepRow++;
    if (value(solver, r, state.sweepColumn) != 0) {
      state.attemptRow = r;
      state.attemptColumn = state.sweepColumn;
      return true;
    }
  }
}

SolveOutcome attemptRemoval(Platform& platform, Solver& solver, OptimizationState& state,
                            ProgressHook showProgress) {
  emptyCell(solver, state.attemptRow, state.attemptColumn);
  state.loaded.grid[state.attemptRow][state.attemptColumn] = 0;
  writeGridFileWithTrailer(state.buffers, platform.files, kBestFile, state.loaded.grid);
  return solve(solver, showProgress);
}

void keepRemoval(Platform& platform, const Solver& solver, OptimizationState& state) {
  appendAttemptLog(platform, solver, state);
  static_cast<void>(platform.keyboard.poll());  // a waiting key is taken and dropped
  writeAttemptLine(platform.console, 7, "", state, "  could be solved");
}

void undoRemoval(Platform& platform, Solver& solver, OptimizationState& state) {
  resetPassCount(solver);
  static_cast<void>(platform.keyboard.poll());  // a waiting key is taken and dropped
  copyGridLines(state.buffers, platform.files, kSavedBestFile, kBestFile, Durability::Working);
  writeAttemptLine(platform.console, 7, "", state, "  file restored  ");
  writeAttemptLine(platform.console, 9, "progress ", state, "");
  platform.console.endLine();
}

Phase runOptimization(Platform& platform) {
  auto solver = std::make_unique<Solver>();  // ~30 KB, too much for the stack
  platform.random.seed(platform.clock.timeOfDay());
  platform.console.clear();
  const ControlSettings settings = readControlSettings(platform.files);
  writeAt(platform.console, 1,
          "optimization of the sudoku" + std::string("  nr: ") +
              formatConsoleNumber(settings.runNumber) + "  of   " +
              formatConsoleNumber(settings.runTotal) + "     ");
  platform.console.endLine();

  Tallies tallies = readTallies(platform.files);
  tallies.trialCounter += 1;
  writeTallies(platform.files, tallies.trialCounter, tallies.givensHistogram);

  OptimizationState state;
  auto showProgress = [&] { showOptimizationProgress(platform.console, state); };
  for (;;) {
    reloadPuzzle(platform, *solver, state);
    if (!advanceSweep(*solver, state))
      return completePuzzle(platform, state.loaded.knownCount, tallies);
    if (attemptRemoval(platform, *solver, state, showProgress) == SolveOutcome::Solved)
      keepRemoval(platform, *solver, state);
    else
      undoRemoval(platform, *solver, state);
  }
}

}  // namespace sudoku
