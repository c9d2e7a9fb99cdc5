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
    sudoku::prepareSolve(*solver, puzzle, passLimit);
    sudoku::resetPassCount(*solver);
    const SolveOutcome outcome = sudoku::solve(*solver, noProgress);
    benchmark::DoNotOptimize(outcome);
    passes += sudoku::passCount(*solver);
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

// Counted passes and nothing else: a grid on which no technique places anything, so no naked
// single restarts a pass, loaded and solved with a limit of 1 or 3 passes (three quiet passes
// are the fewest after which a solve only counts the rest). Half the difference between the
// two is the cost of one counted pass; the first includes the load and the first write of the
// tables.
void BM_SolveCountedPasses(benchmark::State& state) {
  const auto passLimit = static_cast<int>(state.range(0));
  runSolves(state, puzzles().stuckAsFarAsItGoes, passLimit,
            [passLimit](SolveOutcome outcome, const Solver& solver) {
              return outcome == SolveOutcome::Failed && sudoku::passCount(solver) == passLimit &&
                     sudoku::gridOf(solver) == puzzles().stuckAsFarAsItGoes;
            });
}
BENCHMARK(BM_SolveCountedPasses)->Arg(1)->Arg(3)->MinWarmUpTime(0.2);

void BM_SolveTypicalReductionStep(benchmark::State& state) {
  runSolves(state, puzzles().typicalStep, kReductionLimit,
            [](SolveOutcome outcome, const Solver& solver) {
              return outcome == SolveOutcome::Solved &&
                     sudoku::gridOf(solver) == puzzles().solution;
            });
}
BENCHMARK(BM_SolveTypicalReductionStep)->MinWarmUpTime(0.2);

void BM_SolveToPassLimit(benchmark::State& state) {
  runSolves(
      state, puzzles().stuck, kReductionLimit, [](SolveOutcome outcome, const Solver& solver) {
        return outcome == SolveOutcome::Failed && sudoku::passCount(solver) == kReductionLimit &&
               sudoku::filledCount(solver) < 81;
      });
}
BENCHMARK(BM_SolveToPassLimit)->MinWarmUpTime(0.2);

// The drivers' way through the removals that made the puzzles: load, empty one cell, solve.
// Kept removals load what the step before solved, undone ones differ from it in one cell.
void BM_SolveDriverSteps(benchmark::State& state) {
  auto solver = std::make_unique<Solver>();
  auto noProgress = [] {};
  const auto& steps = puzzles().steps;
  std::int64_t passes = 0;
  for (auto _ : state) {
    for (const sudoku::bench::DriverStep& step : steps) {
      sudoku::prepareSolve(*solver, step.loaded, kReductionLimit);
      sudoku::emptyCell(*solver, step.r, step.c);
      sudoku::resetPassCount(*solver);
      const SolveOutcome outcome = sudoku::solve(*solver, noProgress);
      passes += sudoku::passCount(*solver);
      if (outcome != step.outcome ||
          (outcome == SolveOutcome::Solved && sudoku::gridOf(*solver) != puzzles().solution)) {
        state.SkipWithError("the solver gave a wrong result");
        return;
      }
    }
  }
  const auto solves = static_cast<std::int64_t>(steps.size()) * state.iterations();
  state.SetItemsProcessed(solves);
  state.counters["passes_per_solve"] =
      benchmark::Counter(static_cast<double>(passes) / static_cast<double>(solves));
}
BENCHMARK(BM_SolveDriverSteps)->MinWarmUpTime(0.2);

}  // namespace
