#pragma once

// Puzzles for the benchmarks, made from fixed seeds by the solver itself.

#include <memory>
#include <random>
#include <vector>

#include "solver/solver.hpp"
#include "tests/solver/solver_fixtures.hpp"

namespace sudoku::bench {

inline constexpr int kTypicalEmptied = 30;  // mid-trial: a trial solves from 80 givens down to ~35

// One solve as the drivers make it: the puzzle loaded, one cell emptied, the solve.
struct DriverStep {
  Grid loaded{};
  int r = 0;
  int c = 0;
  SolveOutcome outcome = SolveOutcome::Failed;
};

struct Puzzles {
  Grid solution{};
  Grid typicalStep{};         // solvable, kTypicalEmptied cells emptied
  Grid stuck{};               // the first removal the solver cannot finish
  Grid stuckAsFarAsItGoes{};  // where the solve of `stuck` ends: no technique places anything
  Grid fewGivens{};  // solvable, every cell emptied that the solver allows: a sweep's puzzle
  // The removals that made these, as steps: a removal kept loads the next step without the
  // cell, one undone loads it with the cell again.
  std::vector<DriverStep> steps;
};

// Cells emptied one at a time from a fixed seed, each solve with the whole limit to itself; a
// removal the solver cannot finish is undone and the next cell tried.
inline Puzzles makePuzzles() {
  std::mt19937 rng(19770);
  Puzzles puzzles;
  puzzles.solution = testing::randomSolution(rng);
  auto solver = std::make_unique<Solver>();
  Grid puzzle = puzzles.solution;
  int emptied = 0;
  bool foundStuck = false;
  for (const auto& [r, c] : testing::shuffledCells(rng)) {
    DriverStep& step = puzzles.steps.emplace_back();
    step.loaded = puzzle;
    step.r = r;
    step.c = c;
    puzzle[r][c] = 0;
    PassBudget budget{kReductionPassLimit};
    step.outcome = testing::solveGrid(*solver, puzzle, budget);
    if (step.outcome == SolveOutcome::Failed) {
      if (!foundStuck) {
        puzzles.stuck = puzzle;
        puzzles.stuckAsFarAsItGoes = gridOf(*solver);
      }
      foundStuck = true;
      puzzle[r][c] = puzzles.solution[r][c];  // go on with the other cells, as the sweep does
      continue;
    }
    if (++emptied == kTypicalEmptied) puzzles.typicalStep = puzzle;
  }
  puzzles.fewGivens = puzzle;
  return puzzles;
}

inline const Puzzles& puzzles() {
  static const Puzzles made = makePuzzles();
  return made;
}

}  // namespace sudoku::bench
