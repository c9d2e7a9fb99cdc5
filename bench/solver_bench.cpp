// The logic solver as the drivers call it: load, solve, read the values back. Each case checks
// what it timed and reports solves and counted passes per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "solver/solver.hpp"
#include "tests/solver/solver_fixtures.hpp"

namespace {

using sudoku::Grid;
using sudoku::SolveOutcome;
using sudoku::Solver;

constexpr int kReductionLimit = 100;
constexpr int kTypicalEmptied = 30;  // mid-trial: a trial solves from 80 givens down to about 35

struct Puzzles {
  Grid solution{};
  Grid typicalStep{};  // solvable, kTypicalEmptied cells emptied
  Grid stuck{};        // the first removal the solver cannot finish
};

// Cells emptied one at a time from a fixed seed, each solve with the whole limit to itself; a
// removal the solver cannot finish is undone and the next cell tried.
Puzzles makePuzzles() {
  std::mt19937 rng(19770);
  Puzzles puzzles;
  puzzles.solution = sudoku::testing::randomSolution(rng);
  auto solver = std::make_unique<Solver>();
  Grid puzzle = puzzles.solution;
  int emptied = 0;
  bool foundStuck = false;
  for (const auto& [r, c] : sudoku::testing::shuffledCells(rng)) {
    puzzle[r][c] = 0;
    sudoku::resetPassCount(solver->state);
    if (sudoku::testing::solveGrid(*solver, puzzle, kReductionLimit) == SolveOutcome::Failed) {
      if (!foundStuck) puzzles.stuck = puzzle;
      foundStuck = true;
      puzzle[r][c] = puzzles.solution[r][c];  // go on with the other cells, as the sweep does
      continue;
    }
    if (++emptied == kTypicalEmptied) puzzles.typicalStep = puzzle;
  }
  return puzzles;
}

const Puzzles& puzzles() {
  static const Puzzles made = makePuzzles();
  return made;
}

// Solves `puzzle` again and again; `valid` judges each result.
template <class Valid>
void runSolves(benchmark::State& state, const Grid& puzzle, Valid valid) {
  auto solver = std::make_unique<Solver>();
  auto noProgress = [] {};
  std::int64_t passes = 0;
  for (auto _ : state) {
    sudoku::prepareSolve(*solver, puzzle);
    solver->state.passLimit = kReductionLimit;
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

void BM_SolveTypicalReductionStep(benchmark::State& state) {
  const Puzzles& made = puzzles();
  runSolves(state, made.typicalStep, [&](SolveOutcome outcome, const Solver& solver) {
    return outcome == SolveOutcome::Solved && sudoku::gridOf(solver.cells) == made.solution;
  });
}
BENCHMARK(BM_SolveTypicalReductionStep)->MinWarmUpTime(0.2);

void BM_SolveToPassLimit(benchmark::State& state) {
  runSolves(state, puzzles().stuck, [](SolveOutcome outcome, const Solver& solver) {
    return outcome == SolveOutcome::Failed && solver.state.passCount == kReductionLimit &&
           solver.state.filledCount < 81;
  });
}
BENCHMARK(BM_SolveToPassLimit)->MinWarmUpTime(0.2);

}  // namespace
