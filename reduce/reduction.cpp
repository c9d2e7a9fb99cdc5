// Phase B: trials that empty one random cell per step while the solver still solves the puzzle.

#include "reduce/reduction.hpp"

#include <cmath>
#include <memory>

#include "driver/control_file.hpp"
#include "scramble/scramble.hpp"

namespace sudoku {
namespace {

// Writes `label` and the numbers' texts at column 1 of `row`.
template <class... Texts>
void writeRow(Console& console, std::string& text, int row, Texts... texts) {
  text.clear();
  (text.append(texts), ...);
  writeAt(console, row, text);
}

void showReductionReady(Console& console) {
  writeAt(console, 15, "reduction is ready; hit some key to stop the program");
  console.endLine();
}

// A row or column 1..9, drawn as floor(10 r) with 0 drawn again.
int drawCoordinate(Random& random) {
  int drawn = 0;
  while (drawn == 0) drawn = static_cast<int>(std::floor(10 * random.next()));
  return drawn;
}

void removeRandomCell(Random& random, Solver& solver, Grid& loaded) {
  const int r = drawCoordinate(random);
  const int c = drawCoordinate(random);
  emptyCell(solver, r, c);
  loaded[r][c] = 0;
}

void loadWorkingPuzzle(Platform& platform, Solver& solver, ReductionState& state,
                       const Grid& grid) {
  state.step = loadPuzzle(platform, solver, grid, kReductionPassLimit);
}

void writeWorkingFile(Files& files, ReductionState& state) {
  writeGridFileWithTrailer(state.buffers, files, kWorkingFile, state.step.grid);
}

void appendSolvedLog(Platform& platform, const Solver& solver, ReductionState& state) {
  appendSolveLog(platform, state.log, kWorkingFile, solver, state.step, CreditLayout::TwoLines);
}

}  // namespace

void showReductionProgress(Console& console, ReductionState& state) {
  ProgressRows& rows = state.progress;
  const ProgressValues values{state.runNumber,  state.runTotal,    state.targetGivens,
                              state.trialLimit, state.endedTrials, state.step.knownCount,
                              state.lowestKnown};
  if (rows.shown == values) return;
  // A row that would show what it shows is left alone; the last row is always written, so the
  // cursor ends where a whole update leaves it.
  const bool first = !rows.shown.has_value();
  const ProgressValues before = rows.shown.value_or(values);
  rows.shown = values;
  std::string& text = rows.text;
  if (first || values.runNumber != before.runNumber || values.runTotal != before.runTotal)
    writeRow(console, text, 1,
             "reduce number of known cells    nr: ", consoleNumber(rows.runNumber, state.runNumber),
             "  of  ", consoleNumber(rows.runTotal, state.runTotal), "      ");
  if (first || values.targetGivens != before.targetGivens)
    writeRow(console, text, 3, "desired known cells       ",
             consoleNumber(rows.targetGivens, state.targetGivens));
  if (first || values.trialLimit != before.trialLimit)
    writeRow(console, text, 5, "defined number of trials  ",
             consoleNumber(rows.trialLimit, state.trialLimit));
  if (first || values.endedTrials != before.endedTrials)
    writeRow(console, text, 7, "actual number of trials   ",
             consoleNumber(rows.endedTrials, state.endedTrials));
  if (first || values.knownCount != before.knownCount)
    writeRow(console, text, 9, "known cells               ",
             consoleNumber(rows.knownCount, state.step.knownCount));
  writeRow(console, text, 11, "lowest number known cells ",
           consoleNumber(rows.lowestKnown, state.lowestKnown));
}

SolveOutcome reductionStep(Platform& platform, Solver& solver, ReductionState& state,
                           ProgressHook showProgress) {
  // One read serves the copy to savthis.txt and the load: nothing writes qsolv.txt between.
  const Grid grid = readGridHead(state.buffers, platform.files, kWorkingFile);
  platform.files.replace(kSavedStepFile, state.buffers.lines, Durability::Working);
  loadWorkingPuzzle(platform, solver, state, grid);
  removeRandomCell(platform.random, solver, state.step.grid);
  writeWorkingFile(platform.files, state);
  return solve(solver, showProgress);
}

void afterSolved(Platform& platform, const Solver& solver, ReductionState& state) {
  appendSolvedLog(platform, solver, state);
  static_cast<void>(platform.keyboard.poll());  // a waiting key is taken and dropped
}

std::optional<Phase> afterFailed(Platform& platform, Solver& solver, ReductionState& state) {
  resetPassCount(solver.state);
  ++state.endedTrials;
  const int knownCount = state.step.knownCount;
  if (knownCount < state.lowestKnown) {
    copyGridLines(state.buffers, platform.files, kSavedStepFile, kBestFile, Durability::Working);
    state.lowestKnown = knownCount;
  }
  // Tested first: the 21st failed step gives the grid up even when it reached the target.
  if (state.endedTrials > state.trialLimit) return Phase::CycleStart;
  if (static_cast<float>(knownCount) <= state.targetGivens) {
    showReductionReady(platform.console);
    return Phase::Optimization;
  }
  return std::nullopt;
}

Phase runReduction(Platform& platform) {
  auto solver = std::make_unique<Solver>();  // ~30 KB, too much for the stack
  platform.random.seed(platform.clock.timeOfDay());
  const ControlSettings settings = readControlSettings(platform.files);
  ReductionState state;
  state.runTotal = settings.runTotal;
  state.runNumber = settings.runNumber;
  state.targetGivens = settings.targetGivens;

  auto showProgress = [&] { showReductionProgress(platform.console, state); };
  for (;;) {
    // Every trial starts again from the full grid.
    copyGridLines(state.buffers, platform.files, kOrigineFile, kWorkingFile, Durability::Working);
    while (reductionStep(platform, *solver, state, showProgress) == SolveOutcome::Solved)
      afterSolved(platform, *solver, state);
    if (const std::optional<Phase> next = afterFailed(platform, *solver, state)) return *next;
  }
}

}  // namespace sudoku
