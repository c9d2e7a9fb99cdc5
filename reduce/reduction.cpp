// Phase B: trials that empty one random cell per step while the solver still solves the puzzle.

#include "reduce/reduction.hpp"

#include <cmath>

#include "formats/control_file.hpp"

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

void removeRandomCell(Random& random, Solver& solver, ReductionState& reduction) {
  reduction.emptiedRow = drawCoordinate(random);
  reduction.emptiedColumn = drawCoordinate(random);
  emptyCell(solver, reduction.emptiedRow, reduction.emptiedColumn);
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
           "reduce number of known cells    nr: ", consoleNumber(state.runNumber).view(), "  of  ",
           consoleNumber(state.runTotal).view(), "      ");
  writeRow(console, text, 3, "desired known cells       ",
           consoleNumber(state.targetGivens).view());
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
             "reduce number of known cells    nr: ", consoleNumber(state.runNumber).view(),
             "  of  ", consoleNumber(state.runTotal).view(), "      ");
  if (values.targetGivens != before.targetGivens)
    writeProgressNumber(console, 3, consoleNumber(state.targetGivens).view());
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

ReductionState startReduction(Platform& platform, BatchState& state) {
  platform.random.seed(platform.clock.timeOfDay());
  const ControlSettings& settings = readControlSettings(platform.files, state.control);
  ReductionState reduction;
  reduction.runTotal = settings.runTotal;
  reduction.runNumber = settings.runNumber;
  reduction.targetGivens = settings.targetGivens;
  return reduction;
}

void startTrial(ReductionState& reduction, BatchState& state) {
  reduction.trial = state.solution;
  state.working.showGrid(WorkingFile::Trial, reduction.trial);
}

SolveOutcome reductionStep(Platform& platform, Solver& solver, ReductionState& reduction,
                           BatchState& state, ProgressHook showProgress) {
  state.working.showGrid(WorkingFile::SavedStep, reduction.trial);
  loadPuzzle(platform, solver, reduction.step, reduction.trial);
  removeRandomCell(platform.random, solver, reduction);
  state.working.showGridWithTrailer(WorkingFile::Trial, reduction.trial);
  state.working.emptyShownCell(WorkingFile::Trial, reduction.emptiedRow, reduction.emptiedColumn);
  return solve(solver, reduction.budget, showProgress);
}

void afterSolved(Platform& platform, const Solver& solver, ReductionState& reduction,
                 BatchState& state) {
  state.working.appendLog(WorkingFile::Trial, solveLogOf(platform, solver, reduction.budget,
                                                         reduction.step, CreditLayout::TwoLines));
  // The next step empties a further cell of the puzzle just solved.
  reduction.trial[reduction.emptiedRow][reduction.emptiedColumn] = 0;
  state.working.settle(platform.files);
  static_cast<void>(platform.keyboard.poll());  // a waiting key is taken and dropped
}

std::optional<Phase> afterFailed(Platform& platform, ReductionState& reduction, BatchState& state) {
  reduction.budget.passCount = 0;  // the next trial has the whole budget
  ++reduction.endedTrials;
  const int knownCount = reduction.step.knownCount;
  if (knownCount < reduction.lowestKnown) {
    // The last puzzle the solver solved: the one this step started from.
    state.best = reduction.trial;
    state.working.showGrid(WorkingFile::Best, state.best);
    reduction.lowestKnown = knownCount;
  }
  state.working.settle(platform.files);
  // Tested first: the 21st failed step gives the grid up even when it reached the target.
  if (reduction.endedTrials > reduction.trialLimit) return Phase::CycleStart;
  if (static_cast<float>(knownCount) <= reduction.targetGivens) {
    showReductionReady(platform.console);
    return Phase::Optimization;
  }
  return std::nullopt;
}

Phase runReduction(Platform& platform, BatchState& state) {
  ReductionState reduction = startReduction(platform, state);
  return runTrials(platform, reduction, state);
}

Phase runTrials(Platform& platform, ReductionState& reduction, BatchState& state) {
  Solver solver;
  auto showProgress = [&] { showReductionProgress(platform.console, reduction); };
  for (;;) {
    startTrial(reduction, state);
    while (reductionStep(platform, solver, reduction, state, showProgress) == SolveOutcome::Solved)
      afterSolved(platform, solver, reduction, state);
    if (const std::optional<Phase> next = afterFailed(platform, reduction, state)) return *next;
  }
}

}  // namespace sudoku
