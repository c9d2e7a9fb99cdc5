// Phase B: trials that empty one random cell per step while the solver still solves the puzzle.

#include "reduce/reduction.hpp"

#include <cmath>
#include <memory>

#include "formats/control_file.hpp"
#include "formats/file_names.hpp"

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
  loadPuzzle(platform, solver, state.step, grid, kReductionPassLimit);
}

void writeWorkingFile(Files& files, ReductionState& state) {
  writeGridFileWithTrailer(state.buffers, files, kTrialFile, state.step.grid);
}

void appendSolvedLog(Platform& platform, const Solver& solver, ReductionState& state) {
  appendSolveLog(platform, state.log, kTrialFile, solver, state.step, CreditLayout::TwoLines);
}

}  // namespace

namespace {

// The labels of rows 3 to 11 are 26 characters: their numbers begin in column 27.
constexpr int kNumberColumn = 27;

void writeAllProgressRows(Console& console, ReductionState& state) {
  ProgressRows& rows = state.progress;
  std::string& text = rows.text;
  NumberText spare;
  writeRow(console, text, 1,
           "reduce number of known cells    nr: ", consoleNumber(rows.runNumber, state.runNumber),
           "  of  ", consoleNumber(rows.runTotal, state.runTotal), "      ");
  writeRow(console, text, 3, "desired known cells       ",
           consoleNumber(rows.targetGivens, state.targetGivens));
  writeRow(console, text, 5, "defined number of trials  ", consoleNumber(state.trialLimit, spare));
  writeRow(console, text, 7, "actual number of trials   ", consoleNumber(state.endedTrials, spare));
  writeRow(console, text, 9, "known cells               ",
           consoleNumber(state.step.knownCount, spare));
  writeRow(console, text, 11, "lowest number known cells ",
           consoleNumber(state.lowestKnown, spare));
}

// Writes a row's number over the one shown, behind the label the row holds already: the
// screen is as a write of the whole row from column 1 leaves it.
void writeProgressNumber(Console& console, int row, std::string_view number) {
  console.moveTo(row, kNumberColumn);
  console.write(number);
}

}  // namespace

void showReductionProgress(Console& console, ReductionState& state) {
  ProgressRows& rows = state.progress;
  const ProgressValues values{state.runNumber,  state.runTotal,    state.targetGivens,
                              state.trialLimit, state.endedTrials, state.step.knownCount,
                              state.lowestKnown};
  if (rows.shown == values) return;
  if (!rows.shown.has_value()) {
    rows.shown = values;
    writeAllProgressRows(console, state);
    return;
  }
  const ProgressValues before = *rows.shown;
  rows.shown = values;
  NumberText spare;
  if (values.runNumber != before.runNumber || values.runTotal != before.runTotal)
    writeRow(console, rows.text, 1,
             "reduce number of known cells    nr: ", consoleNumber(rows.runNumber, state.runNumber),
             "  of  ", consoleNumber(rows.runTotal, state.runTotal), "      ");
  if (values.targetGivens != before.targetGivens)
    writeProgressNumber(console, 3, consoleNumber(rows.targetGivens, state.targetGivens));
  if (values.trialLimit != before.trialLimit)
    writeProgressNumber(console, 5, consoleNumber(state.trialLimit, spare));
  if (values.endedTrials != before.endedTrials)
    writeProgressNumber(console, 7, consoleNumber(state.endedTrials, spare));
  if (values.knownCount != before.knownCount)
    writeProgressNumber(console, 9, consoleNumber(state.step.knownCount, spare));
  // The cursor ends behind row 11's number, where a whole update leaves it.
  const std::string_view lowest = consoleNumber(state.lowestKnown, spare);
  if (values.lowestKnown != before.lowestKnown) {
    writeProgressNumber(console, 11, lowest);
  } else {
    console.moveTo(11, kNumberColumn + static_cast<int>(lowest.size()));
  }
}

SolveOutcome reductionStep(Platform& platform, Solver& solver, ReductionState& state,
                           ProgressHook showProgress) {
  // One read serves the copy to savthis.txt and the load: nothing writes qsolv.txt between.
  const Grid grid = readGridHead(state.buffers, platform.files, kTrialFile);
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
  resetPassCount(solver);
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
    copyGridLines(state.buffers, platform.files, kOrigineFile, kTrialFile, Durability::Working);
    while (reductionStep(platform, *solver, state, showProgress) == SolveOutcome::Solved)
      afterSolved(platform, *solver, state);
    if (const std::optional<Phase> next = afterFailed(platform, *solver, state)) return *next;
  }
}

}  // namespace sudoku
