// The pass loop: uncounted restarts, the stop test, the limit rule and the state that carries
// from one solve to the next.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "solver/literal_solver.hpp"
#include "solver/solver_fixtures.hpp"
#include "support/grid_checks.hpp"

namespace sudoku::testing {
namespace {

const Grid kSolution = gridOfLine(kSolvedGridLine);

Grid withRowEmptied(Grid grid, int r) {
  for (int c = 1; c <= 9; ++c) grid[r][c] = 0;
  return grid;
}

// Row 1 emptied: a hidden single places one digit, naked singles the other eight, and the
// pass restarts; the next pass finds the grid full.
const Grid kRowOneEmpty = withRowEmptied(kSolution, 1);

Grid withCellsSwapped(Grid grid) {
  std::swap(grid[1][1], grid[1][2]);
  return grid;
}

struct SolveRun {
  SolveOutcome outcome;
  int progressCalls = 0;
  std::vector<int> filledAtProgress;
};

SolveRun solveOnce(Solver& solver, const Grid& grid, PassBudget& budget) {
  prepareSolve(solver, grid);
  SolveRun run{};
  auto hook = [&] {
    ++run.progressCalls;
    run.filledAtProgress.push_back(filledCount(solver));
  };
  run.outcome = solve(solver, budget, hook);
  return run;
}

int checkFailed(const Solver& solver) {
  return workOf(solver).counts.checkFailed;
}

struct StopCase {
  const char* name;
  const Grid* grid;
  int passCountBefore;
  SolveOutcome outcome;
  int checkFailed;
  int techniqueStepAfter;  // from 0: one pass per step
};

const Grid kSwapped = withCellsSwapped(kSolution);

const StopCase kStopCases[] = {
    {"full valid grid on entry", &kSolution, 0, SolveOutcome::Solved, 0, 1},
    {"full valid grid at the limit", &kSolution, 99, SolveOutcome::Failed, 0, 1},
    {"full grid with a repeated digit", &kSwapped, 0, SolveOutcome::Failed, 1, 1},
    {"finished by naked singles", &kRowOneEmpty, 0, SolveOutcome::Solved, 0, 2},
    {"finished by naked singles one pass before the limit", &kRowOneEmpty, 98, SolveOutcome::Solved,
     0, 2},
    {"finished by naked singles in the pass that reaches the limit", &kRowOneEmpty, 99,
     SolveOutcome::Failed, 0, 2},
};

TEST(Solve, GridThatFillsGetsOneCountedPassThenTheCheckAndTheLimitRule) {
  for (const StopCase& stopCase : kStopCases) {
    SCOPED_TRACE(stopCase.name);
    auto solver = freshSolver();
    PassBudget budget{100, stopCase.passCountBefore};
    const SolveRun run = solveOnce(*solver, *stopCase.grid, budget);
    EXPECT_EQ(run.outcome, stopCase.outcome);
    EXPECT_EQ(budget.passCount, stopCase.passCountBefore + 1);
    EXPECT_EQ(run.progressCalls, 1);
    EXPECT_EQ(run.filledAtProgress, std::vector<int>{81});
    EXPECT_EQ(checkFailed(*solver), stopCase.checkFailed);
    EXPECT_EQ(budget.techniqueStep, stopCase.techniqueStepAfter)
        << "restarts advance the rotation without being counted";
    const Grid expected = stopCase.grid == &kSwapped ? kSwapped : kSolution;
    EXPECT_EQ(gridOf(*solver), expected);
  }
}

TEST(Solve, PassCountRunsOnAcrossSolvesUntilResetAndBoundsTheirTotal) {
  auto solver = freshSolver();
  PassBudget budget{100};
  EXPECT_EQ(solveOnce(*solver, kSolution, budget).outcome, SolveOutcome::Solved);
  EXPECT_EQ(solveOnce(*solver, kRowOneEmpty, budget).outcome, SolveOutcome::Solved);
  EXPECT_EQ(budget.passCount, 2);

  // An empty grid offers no technique anything: it runs on to the limit left to it.
  const SolveRun stuck = solveOnce(*solver, Grid{}, budget);
  EXPECT_EQ(stuck.outcome, SolveOutcome::Failed);
  EXPECT_EQ(stuck.progressCalls, 98);
  EXPECT_EQ(budget.passCount, 100);
  EXPECT_EQ(filledCount(*solver), 0);
  EXPECT_EQ(checkFailed(*solver), 1);

  budget = {20, 0, budget.techniqueStep};  // the next trial's budget, the rotation going on
  EXPECT_EQ(solveOnce(*solver, kSolution, budget).outcome, SolveOutcome::Solved);
  EXPECT_EQ(budget.passCount, 1);
}

// Box 1 holds digit 1 only at (1,1), while row 1 and column 1 each hold it in four cells.
const Grid kBoxSingleAtOneOne = gridOfLine(
    "023000000"
    "406000000"
    "780010000"
    "000000000"
    "010000000"
    "000000000"
    "000000000"
    "000000000"
    "000000000");

TEST(Solve, FirstPassContinuesTheRotationOfThePreviousSolve) {
  struct RotationCase {
    int techniqueStepBefore;
    int techniqueStepAfter;
    int valueAtOneOne;  // 1 only when the first pass searches boxes
  };
  const RotationCase cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 1}, {3, 1, 0}};
  for (const RotationCase& rotation : cases) {
    SCOPED_TRACE("techniqueStep " + std::to_string(rotation.techniqueStepBefore));
    auto solver = freshSolver();
    PassBudget budget{1, 0, rotation.techniqueStepBefore};
    EXPECT_EQ(solveOnce(*solver, kBoxSingleAtOneOne, budget).outcome, SolveOutcome::Failed);
    EXPECT_EQ(budget.passCount, 1);
    EXPECT_EQ(budget.techniqueStep, rotation.techniqueStepAfter);
    EXPECT_EQ(value(*solver, 1, 1), rotation.valueAtOneOne);
  }
}

// Row 1 misses 2, 5 and 7; columns 1 and 2 hold a 5, so (1,1) and (1,2) are the pair 27 and
// (1,3) keeps 257 until the pair's marks act.
const Grid kPairCutsToSingle = gridOfLine(
    "000134689"
    "000000000"
    "000000000"
    "500000000"
    "000000000"
    "000000000"
    "050000000"
    "000000000"
    "000000000");

TEST(Solve, PairFoundInOnePassActsFromTheNextPassOn) {
  auto solver = freshSolver();
  PassBudget budget{2, 0, 1};  // the first pass searches columns: no single at (1,3)
  prepareSolve(*solver, kPairCutsToSingle);
  const PassGrid& grid = workOf(*solver).grid;
  std::vector<int> valueAtOneThree;
  std::vector<std::string> marksAtOneThree;
  std::vector<std::string> textAtOneThree;
  auto hook = [&] {
    valueAtOneThree.push_back(value(*solver, 1, 3));
    marksAtOneThree.push_back(marksOf(grid, 1, 3));
    textAtOneThree.push_back(textOf(grid, cellIndex(1, 3)));
  };
  EXPECT_EQ(solve(*solver, budget, hook), SolveOutcome::Failed);
  EXPECT_EQ(valueAtOneThree, (std::vector<int>{0, 5}));
  EXPECT_EQ(textAtOneThree.front(), "257") << "marks of pass 1 are not applied in pass 1";
  EXPECT_EQ(marksAtOneThree.front(), "27");
  EXPECT_EQ(marksAtOneThree.back(), "27") << "marks stay for the whole solve";
  EXPECT_EQ(marksOf(grid, 2, 1), "27") << "the box marks the pair too";

  prepareSolve(*solver, kPairCutsToSingle);
  EXPECT_EQ(marksOf(grid, 1, 3), "") << "the next load clears the marks";
}

// Row 1 and column 1 emptied, and (5,5).
Grid withCrossEmptied(Grid grid) {
  for (int k = 1; k <= 9; ++k) grid[1][k] = grid[k][1] = 0;
  grid[5][5] = 0;
  return grid;
}
const Grid kCrossEmpty = withCrossEmptied(kSolution);

// A second solve with no load, or emptyCell after a solve: solve must start from the grid the
// solve before left, marks included, as the literal loop does.
TEST(Solve, StartsFromTheGridTheSolveBeforeLeftWithoutALoad) {
  struct ChangeCase {
    const char* name;
    bool emptyCells;
  };
  for (const ChangeCase& changeCase : {ChangeCase{"a second solve with no load", false},
                                       ChangeCase{"emptyCell after a solve, with no load", true}}) {
    SCOPED_TRACE(changeCase.name);
    auto solver = freshSolver();
    auto literal = std::make_unique<LiteralSolver>();
    PassBudget budget{100};
    prepareSolve(*solver, kCrossEmpty);
    literal::prepare(*literal, kCrossEmpty);
    literal->state.passLimit = 100;
    auto noProgress = [] {};
    ASSERT_EQ(solve(*solver, budget, noProgress), SolveOutcome::Solved);
    ASSERT_EQ(literal::solve(*literal, noProgress), SolveOutcome::Solved);
    if (changeCase.emptyCells) {
      for (const auto& [r, c] : {std::pair{1, 1}, std::pair{3, 7}, std::pair{8, 2}}) {
        emptyCell(*solver, r, c);
        value(literal->cells, r, c) = 0;
      }
    }
    const SolveOutcome outcome = solve(*solver, budget, noProgress);
    EXPECT_EQ(outcome, literal::solve(*literal, noProgress));
    const LiteralSolver view = viewOf(*solver, budget);
    EXPECT_EQ(view.state, literal->state);
    EXPECT_EQ(std::memcmp(&view.cells, &literal->cells, sizeof(CellTable)), 0);
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c) EXPECT_EQ(view.texts[r][c], literal->texts[r][c]);
    }
  }
}

// Loads one after another through one solver, as a driver's, of grids that repeat a digit in a
// unit: emptying one of the copies, or a load that takes one away, leaves the digit placed in
// the units that still hold the other. Every solve must be the literal loop's.
TEST(Solve, ADigitTakenFromOneOfTwoCellsOfAUnitStaysPlacedInIt) {
  Grid repeated = withRowEmptied(kSolution, 2);
  repeated[1][1] = repeated[1][2];  // twice in row 1, and in column 1 with (9,1)
  Grid oneCopyLeft = repeated;
  oneCopyLeft[1][1] = 0;
  struct Step {
    const char* name;
    const Grid* grid;
    int r;
    int c;
  };
  const Step steps[] = {{"one copy emptied", &repeated, 1, 2},
                        {"a load that takes a copy away", &oneCopyLeft, 9, 1},
                        {"a load that brings it back", &repeated, 5, 5},
                        {"a load of a grid that repeats nothing", &kSolution, 1, 1}};
  auto solver = freshSolver();
  auto literal = std::make_unique<LiteralSolver>();
  PassBudget budget{100};
  auto noProgress = [] {};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    prepareSolve(*solver, *step.grid);
    emptyCell(*solver, step.r, step.c);
    Grid emptied = *step.grid;
    emptied[step.r][step.c] = 0;
    literal::prepare(*literal, emptied);
    literal->state.passLimit = 100;
    literal->state.filledCount = literal->state.checkFailed = 0;
    EXPECT_EQ(solve(*solver, budget, noProgress), literal::solve(*literal, noProgress));
    const LiteralSolver view = viewOf(*solver, budget);
    EXPECT_EQ(view.state.passCount, literal->state.passCount);
    EXPECT_EQ(view.state.filledCount, literal->state.filledCount);
    EXPECT_EQ(view.state.checkFailed, literal->state.checkFailed);
    EXPECT_EQ(std::memcmp(&view.cells, &literal->cells, sizeof(CellTable)), 0);
    budget.passCount = 0;
    literal->state.passCount = 0;
  }
}

}  // namespace
}  // namespace sudoku::testing
