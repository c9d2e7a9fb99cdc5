// The logic solver as the drivers call it: load, solve, read the values back. Each case checks
// what it timed and reports solves and counted passes per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <span>

#include "bench/bench_puzzles.hpp"
#include "solver/solver.hpp"

namespace {

using sudoku::Grid;
using sudoku::kReductionPassLimit;
using sudoku::PassBudget;
using sudoku::SolveOutcome;
using sudoku::Solver;
using sudoku::bench::puzzles;

// Solves the puzzles in turn, again and again, each with a budget of `passLimit`;
// valid(outcome, solver, budget) judges the result.
template <class Valid>
void runSolves(benchmark::State& state, std::span<const Grid> puzzles, int passLimit, Valid valid) {
  auto solver = std::make_unique<Solver>();
  auto noProgress = [] {};
  std::int64_t passes = 0;
  std::size_t next = 0;
  PassBudget budget{passLimit};
  for (auto _ : state) {
    sudoku::prepareSolve(*solver, puzzles[next]);
    budget.passCount = 0;
    const SolveOutcome outcome = sudoku::solve(*solver, budget, noProgress);
    benchmark::DoNotOptimize(outcome);
    passes += budget.passCount;
    if (!valid(outcome, *solver, budget)) {
      state.SkipWithError("the solver gave a wrong result");
      break;
    }
    next = (next + 1) % puzzles.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["passes_per_solve"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["time_per_pass"] = benchmark::Counter(
      static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The puzzle with its first empty cell given back, from the solution.
Grid withOneMoreGiven(const Grid& puzzle, const Grid& solution) {
  Grid more = puzzle;
  for (std::size_t k = 0; k < 81; ++k) {
    std::int16_t& cell = more[k / 9 + 1][k % 9 + 1];
    if (cell != 0) continue;
    cell = solution[k / 9 + 1][k % 9 + 1];
    break;
  }
  return more;
}

// Counted passes and nothing else: a grid on which no technique places anything, so no naked
// single restarts a pass, loaded and solved with a limit of 1 or 3 passes. The first is the load
// and one counted pass; the second is that pass, the look at the other two kinds that finds that
// neither would place anything either, and two passes that only count.
void BM_SolveCountedPasses(benchmark::State& state) {
  const auto passLimit = static_cast<int>(state.range(0));
  runSolves(state, std::span(&puzzles().stuckAsFarAsItGoes, 1), passLimit,
            [passLimit](SolveOutcome outcome, const Solver& solver, const PassBudget& budget) {
              return outcome == SolveOutcome::Failed && budget.passCount == passLimit &&
                     sudoku::gridOf(solver) == puzzles().stuckAsFarAsItGoes;
            });
}
BENCHMARK(BM_SolveCountedPasses)->Arg(1)->Arg(3)->MinWarmUpTime(0.2);

// A typical step of a trial, and the step before it, which had one given more, in turn: as in a
// trial, each load differs from the last in one cell, and a solve of the puzzle solved just
// before, which would be told from that solve, does not come.
void BM_SolveTypicalReductionStep(benchmark::State& state) {
  const Grid steps[] = {puzzles().typicalStep,
                        withOneMoreGiven(puzzles().typicalStep, puzzles().solution)};
  runSolves(state, steps, kReductionPassLimit,
            [](SolveOutcome outcome, const Solver& solver, const PassBudget&) {
              return outcome == SolveOutcome::Solved &&
                     sudoku::gridOf(solver) == puzzles().solution;
            });
}
BENCHMARK(BM_SolveTypicalReductionStep)->MinWarmUpTime(0.2);

void BM_SolveToPassLimit(benchmark::State& state) {
  runSolves(state, std::span(&puzzles().stuck, 1), kReductionPassLimit,
            [](SolveOutcome outcome, const Solver& solver, const PassBudget& budget) {
              return outcome == SolveOutcome::Failed && budget.passCount == kReductionPassLimit &&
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
  PassBudget budget{kReductionPassLimit};
  for (auto _ : state) {
    for (const sudoku::bench::DriverStep& step : steps) {
      sudoku::prepareSolve(*solver, step.loaded);
      sudoku::emptyCell(*solver, step.r, step.c);
      budget.passCount = 0;
      const SolveOutcome outcome = sudoku::solve(*solver, budget, noProgress);
      passes += budget.passCount;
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
