// Loading a puzzle, candidates from the placed values, the pair marks acting on them, and the
// texts the cells show.

#include <gtest/gtest.h>

#include <random>

#include "solver/literal_solver.hpp"
#include "solver/solver_fixtures.hpp"
#include "support/grid_checks.hpp"

namespace sudoku::testing {
namespace {

const Grid kSolution = gridOfLine(kSolvedGridLine);

// A load after a solve that left candidates, marks and counts: only the new values remain.
TEST(PrepareSolve, ClearsEveryEntryOfThePreviousSolveAndSetsTheValues) {
  auto solver = freshSolver();
  Grid crossed = kSolution;
  for (int k = 1; k <= 9; ++k) crossed[1][k] = crossed[k][1] = 0;
  PassBudget budget{100};
  ASSERT_EQ(solveGrid(*solver, Grid{}, budget), SolveOutcome::Failed);
  budget.passCount = 0;
  ASSERT_EQ(solveGrid(*solver, crossed, budget), SolveOutcome::Solved);
  Grid puzzle = kSolution;
  puzzle[2][7] = 0;
  EXPECT_EQ(prepareSolve(*solver, puzzle), 80);

  EXPECT_EQ(gridOf(*solver), puzzle);
  const SolverWork& work = workOf(*solver);
  for (int k = 0; k < kLaneCells; ++k) {
    EXPECT_EQ(work.grid.candidates[k], 0) << "cell " << k;
    EXPECT_EQ(work.grid.marks[k], 0) << "cell " << k;
  }
  EXPECT_EQ(work.counts.filledCount, 0);
  EXPECT_EQ(work.counts.checkFailed, 0);
}

// Partly filled grids, some with repeated digits: the candidates must be those of the literal
// 27-cell scan, for every digit of every empty cell.
TEST(ComputeCandidates, EqualsScanningRowColumnAndBoxForEveryDigit) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    Grid grid = randomSolution(rng);
    const auto keep = static_cast<unsigned>(rng() % 100);
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c) {
        if (static_cast<unsigned>(rng() % 100) >= keep) grid[r][c] = 0;
        if (rng() % 40 == 0) grid[r][c] = static_cast<std::int16_t>(rng() % 10);
      }
    }
    PassGrid passGrid = passGridOf(grid);
    recomputeCandidates(passGrid);
    LiteralSolver literal;
    literal::prepare(literal, grid);
    literal::computeCandidates(literal.cells);
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c) {
        std::string expected;
        for (int d = 1; d <= 9; ++d)
          if (literal.cells.entry[r][c][d][0] == d) expected += static_cast<char>('0' + d);
        ASSERT_EQ(candidatesOf(passGrid, r, c), expected)
            << "round " << round << " cell " << r << c;
      }
    }
  }
}

TEST(ComputeCandidates, CellSeeingAllNineDigitsHasNoCandidateAndAnEmptyText) {
  // (1,1) sees 2..5 in its row, 6..8 in its column and 9 and 1 in its box.
  PassGrid grid =
      passGridOf(gridOfLine("023450000"
                            "091000000"
                            "000000000"
                            "600000000"
                            "700000000"
                            "800000000"
                            "000000000"
                            "000000000"
                            "000000000"));
  recomputeCandidates(grid);
  EXPECT_EQ(candidatesOf(grid, 1, 1), "");
  EXPECT_EQ(textOf(grid, cellIndex(1, 1)), "");
  EXPECT_EQ(textOf(grid, cellIndex(1, 6)), "16789");
  EXPECT_EQ(textOf(grid, cellIndex(1, 2)), "2") << "a value's text is its digit";
  EXPECT_EQ(candidatesOf(grid, 1, 2), "") << "cells with a value have none";
}

TEST(CandidatePass, PairMarkedDigitReturnsAtEveryComputeAndGoesWhenTheMarksAct) {
  Grid values{};
  values[1][1] = 5;
  PassGrid grid = passGridOf(values);
  grid.marks[cellIndex(1, 9)] = digitBit(2) | digitBit(7);
  grid.marks[cellIndex(1, 1)] = digitBit(3);  // a valued cell can carry marks; harmless
  for (int pass = 0; pass < 2; ++pass) {
    recomputeCandidates(grid);
    EXPECT_EQ(candidatesOf(grid, 1, 9), "12346789");
    EXPECT_EQ(settleCells(grid), 0);
    EXPECT_EQ(candidatesOf(grid, 1, 9), "134689");
    EXPECT_EQ(textOf(grid, cellIndex(1, 9)), "134689");
    EXPECT_EQ(marksOf(grid, 1, 9), "27") << "computing and applying keep the marks";
    EXPECT_EQ(grid.value[cellIndex(1, 1)], 5);
    EXPECT_EQ(textOf(grid, cellIndex(1, 1)), "5");
  }
}

// The marks make a naked single of a cell they leave one candidate: placed, and counted.
TEST(CandidatePass, ACellTheMarksLeaveOneCandidateIsFilled) {
  PassGrid grid = passGridOf(Grid{});
  setCandidates(grid, 4, 4, "12789");
  setCandidates(grid, 4, 5, "36");
  setCandidates(grid, 4, 6, "25");
  grid.marks[cellIndex(4, 4)] = digitBit(2) | digitBit(7) | digitBit(5);
  grid.marks[cellIndex(4, 6)] = digitBit(2);
  EXPECT_EQ(settleCells(grid), 1);
  EXPECT_EQ(candidatesOf(grid, 4, 4), "189");
  EXPECT_EQ(candidatesOf(grid, 4, 5), "36");
  EXPECT_EQ(grid.value[cellIndex(4, 6)], 5);
  EXPECT_EQ(marksOf(grid, 4, 4), "257");
}

TEST(RebuildCandidateTexts, FullGridGivesEachCellItsValueAsOneCharacter) {
  PassGrid grid = passGridOf(kSolution);
  recomputeCandidates(grid);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      EXPECT_EQ(textOf(grid, cellIndex(r, c)),
                std::string(1, static_cast<char>('0' + kSolution[r][c])));
    }
  }
}

}  // namespace
}  // namespace sudoku::testing
