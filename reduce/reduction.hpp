#pragma once

// Phase B's steps, as the phase loop runs them; benchmarks run them one at a time.

#include <optional>
#include <string>

#include "formats/number_format.hpp"
#include "grid/grid.hpp"
#include "phase/batch_state.hpp"
#include "phase/phase.hpp"
#include "phase/solve_step.hpp"
#include "platform/platform.hpp"
#include "solver/solver.hpp"

namespace sudoku {

inline constexpr int kTrialLimit = 20;

// The numbers the progress screen shows.
struct ProgressValues {
  float runNumber = 0;
  float runTotal = 0;
  float targetGivens = 0;
  int trialLimit = 0;
  int endedTrials = 0;
  int knownCount = 0;
  int lowestKnown = 0;
  bool operator==(const ProgressValues&) const = default;
};

// What the progress screen shows, kept from one update to the next. Nothing but the progress
// screen writes to the console during the phase: an update that shows what the last one showed
// finds the screen, cursor and all, as it would leave it, a row whose numbers did not change
// shows them already, and every label stands where the first update wrote it. Writing only the
// numbers that changed saves 60% of a whole batch's instructions (an update comes at every
// counted pass, and nearly every one shows the known cells of another step), and skipping an
// update that changes nothing a further 25% (callgrind, a batch of 200 in memory).
struct ProgressRows {
  std::string text;
  std::optional<ProgressValues> shown;
};

struct ReductionState {
  float runTotal = 0;
  float runNumber = 0;
  float targetGivens = 0;
  int trialLimit = kTrialLimit;
  int lowestKnown = 81;
  int endedTrials = 0;
  // Shared by the solves of a trial: its counted passes run on until a step fails.
  PassBudget budget{kReductionPassLimit};
  Grid trial{};        // savthis.txt: the last puzzle the solver solved in this trial
  LoadedPuzzle step;   // the load of the current step
  int emptiedRow = 0;  // the cell the step emptied
  int emptiedColumn = 0;
  ProgressRows progress;
};

// Phase B: trials until one reaches targetGivens (on to phase C, with its result in
// state.best) or more than kTrialLimit fail (back to phase A).
Phase runReduction(Platform& platform, BatchState& state);

// The start of phase B: the settings it shows and aims for.
ReductionState startReduction(Platform& platform, BatchState& state);
// The trials of the phase, from its start to its end.
Phase runTrials(Platform& platform, ReductionState& reduction, BatchState& state);
// Every trial starts again from the full grid.
void startTrial(ReductionState& reduction, BatchState& state);

// Redraws the progress screen; the solve's progress hook.
void showReductionProgress(Console& console, ReductionState& state);

// Saves the trial's puzzle to savthis.txt, loads it, empties one random cell, writes qsolv.txt
// again and solves.
SolveOutcome reductionStep(Platform& platform, Solver& solver, ReductionState& reduction,
                           BatchState& state, ProgressHook showProgress);
// Appends the solve log and takes a waiting key.
void afterSolved(Platform& platform, const Solver& solver, ReductionState& reduction,
                 BatchState& state);
// The phase to go on at, or nothing when a new trial starts.
std::optional<Phase> afterFailed(Platform& platform, ReductionState& reduction, BatchState& state);

}  // namespace sudoku
