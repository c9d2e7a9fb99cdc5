// The logic solver as the drivers call it: load, solve, read the values back. Each case checks
// what it timed and reports solves and counted passes per second.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_puzzles.hpp"
#include "solver/solver.hpp"

namespace {

using sudoku::Grid;
using sudoku::SolveOutcome;
using sudoku::Solver;
using sudoku::bench::kReductionLimit;
using sudoku::bench::puzzles;

// Solves `puzzle` again and again with `passLimit`; `valid` judges each result.
template <class Valid>
void runSolves(benchmark::State& state, const Grid& puzzle, int passLimit, Valid valid) {
  auto solver = std::make_unique<Solver>();
  auto noProgress = [] {};
  std::int64_t passes = 0;
  for (auto _ : state) {
    sudoku::prepareSolve(*solver, puzzle);
    solver->state.passLimit = passLimit;
    sudoku::resetPassCount(solver->state);
    const SolveOutcome outcome = sudoku::solve(*solver, noProgress);
    benchmark::DoNotOptimize(outcome);
    passes += solver->state.passCount;
    if (!valid(outcome, *solver)) {
      state.SkipWithError("the solver gave a wrong result");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["passes_per_solve"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["time_per_pass"] = benchmark::Counter(
      static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One counted pass and nothing else: a grid on which no technique places anything, so no
// naked single restarts the pass, loaded and solved with a limit of one pass.
void BM_SolveOneCountedPass(benchmark::State& state) {
  runSolves(state, puzzles().stuckAsFarAsItGoes, 1,
            [](SolveOutcome outcome, const Solver& solver) {
              return outcome == SolveOutcome::Failed && solver.state.passCount == 1 &&
                     solver.state.placedCount == 0 &&
                     sudoku::gridOf(solver.cells) == puzzles().stuckAsFarAsItGoes;
            });
}
BENCHMARK(BM_SolveOneCountedPass)->MinWarmUpTime(0.2);

void BM_SolveTypicalReductionStep(benchmark::State& state) {
  runSolves(state, puzzles().typicalStep, kReductionLimit,
            [](SolveOutcome outcome, const Solver& solver) {
              return outcome == SolveOutcome::Solved &&
                     sudoku::gridOf(solver.cells) == puzzles().solution;
            });
}
BENCHMARK(BM_SolveTypicalReductionStep)->MinWarmUpTime(0.2);

void BM_SolveToPassLimit(benchmark::State& state) {
  runSolves(state, puzzles().stuck, kReductionLimit, [](SolveOutcome outcome, const Solver& solver) {
    return outcome == SolveOutcome::Failed && solver.state.passCount == kReductionLimit &&
           solver.state.filledCount < 81;
  });
}
BENCHMARK(BM_SolveToPassLimit)->MinWarmUpTime(0.2);

}  // namespace
