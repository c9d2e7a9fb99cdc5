// Loading the tables, candidates from the placed values, and the candidate texts.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "solver/literal_solver.hpp"
#include "solver/solver_fixtures.hpp"
#include "support/grid_checks.hpp"

namespace sudoku::testing {
namespace {

const Grid kSolution = gridOfLine(kSolvedGridLine);

TEST(PrepareSolve, ClearsEveryEntryOfThePreviousSolveAndSetsValuesAndBoxBounds) {
  auto solver = freshSolver();
  SolverProbe probe(*solver);
  // The fill leaves each 16-bit entry at 0x5a5a, which is not zero, so an entry that the load
  // fails to write shows up in the count of non-zero entries below.
  std::memset(&probe.editCells(), 0x5a, sizeof(CellTable));  // leftovers: marks, candidates...
  for (auto& row : probe.editTexts()) {
    for (auto& text : row) text = {{'1', '2'}, 2};
  }
  Grid puzzle = kSolution;
  // One emptied cell gives the count both of its outcomes: 4 non-zero entries at (2,7), 5 in each
  // cell with a value.
  puzzle[2][7] = 0;
  prepareSolve(*solver, puzzle, 100);

  EXPECT_EQ(gridOf(*solver), puzzle);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      SCOPED_TRACE("cell " + std::to_string(10 * r + c));
      const auto& layers = probe.cells().entry[r][c];
      EXPECT_EQ(textOf(probe.text(r, c)), "");
      // The bounds are worked out by comparison rather than by the solver's kind of arithmetic:
      // row 5 gives first row 4 and last row 6.
      const int rowFirst = r <= 3 ? 1 : r <= 6 ? 4 : 7;
      const int colFirst = c <= 3 ? 1 : c <= 6 ? 4 : 7;
      EXPECT_EQ(layers[kBoxRowFirstLayer][0], rowFirst);
      EXPECT_EQ(layers[kBoxRowLastLayer][0], rowFirst + 2);
      EXPECT_EQ(layers[kBoxColFirstLayer][0], colFirst);
      EXPECT_EQ(layers[kBoxColLastLayer][0], colFirst + 2);
      int nonZero = 0;
      for (int layer = 0; layer < 15; ++layer) {
        for (int d = 0; d < 10; ++d) nonZero += layers[layer][d] != 0;
      }
      EXPECT_EQ(nonZero, 4 + (puzzle[r][c] != 0)) << "only value and bounds remain";
    }
  }
}

// Partly filled grids, some with repeated digits, and half of them with box bounds that do
// not describe the cell's own box: the candidates must be those of the literal 27-cell scan.
TEST(ComputeCandidates, EqualsScanningRowColumnAndBoundedBoxForEveryDigit) {
  // A fixed seed repeats the same random sequence on each run, so the round number in a failure
  // message is enough to find the grid again.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    auto solver = freshSolver();
    SolverProbe probe(*solver);
    LiteralSolver literal;
    Grid grid = randomSolution(rng);
    // The share of cells kept differs from round to round, from 0 to 99 percent, so nearly empty
    // and nearly full grids both occur.
    const auto keep = static_cast<unsigned>(rng() % 100);
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c) {
        if (static_cast<unsigned>(rng() % 100) >= keep) grid[r][c] = 0;
        // About one cell in forty is overwritten with 0 to 9 whatever it held, which is where
        // repeated digits come from.
        if (rng() % 40 == 0) grid[r][c] = static_cast<std::int16_t>(rng() % 10);
      }
    }
    prepareSolve(*solver, grid, 100);
    CellTable& table = probe.editCells();
    // This has to follow the load, which would otherwise put the regular bounds back. Even rounds
    // keep those.
    if (round % 2 == 1) {
      for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
          auto& layers = table.entry[r][c];
          for (int layer : {kBoxRowFirstLayer, kBoxColFirstLayer}) {
            layers[layer][0] = static_cast<std::int16_t>(1 + rng() % 9);
            // The last bound lies between one below the first and two above it. With first 4 it is
            // 3, 4, 5 or 6, and 3 makes an empty range in which the box rules out nothing. First 9
            // could give 11, so the next line cuts it to 9 to stay inside the grid.
            layers[layer + 1][0] = static_cast<std::int16_t>(layers[layer][0] + rng() % 4 - 1);
            if (layers[layer + 1][0] > 9) layers[layer + 1][0] = 9;
          }
        }
      }
    }
    // The copy is taken after the bounds change and before either computation, so both start from
    // identical tables.
    literal.cells = table;
    computeCandidates(table);
    literal::computeCandidates(literal.cells);
    // Comparing whole tables also catches a write outside the candidate layers, such as a changed
    // value or mark.
    ASSERT_EQ(std::memcmp(&table, &literal.cells, sizeof(CellTable)), 0) << "round " << round;
  }
}

TEST(ComputeCandidates, CellSeeingAllNineDigitsHasNoCandidateAndAnEmptyText) {
  // (1,1) sees 2..5 in its row, 6..8 in its column and 9 and 1 in its box.
  const Grid grid = gridOfLine(
      "023450000"
      "091000000"
      "000000000"
      "600000000"
      "700000000"
      "800000000"
      "000000000"
      "000000000"
      "000000000");
  auto solver = freshSolver();
  SolverProbe probe(*solver);
  prepareSolve(*solver, grid, 100);
  computeCandidates(probe.editCells());
  // Texts are built from the candidates, so this must come after the computation.
  rebuildCandidateTexts(probe);
  EXPECT_EQ(candidatesOf(probe.cells(), 1, 1), "");
  EXPECT_EQ(textOf(probe.text(1, 1)), "");
  // Row 1 rules out 2 to 5, while column 6 and the box add no further digit, so 1 and 6 to 9
  // remain.
  EXPECT_EQ(textOf(probe.text(1, 6)), "16789");
  EXPECT_EQ(textOf(probe.text(1, 2)), "2") << "a value's text is its digit";
  EXPECT_EQ(candidatesOf(probe.cells(), 1, 2), "") << "cells with a value are skipped";
}

TEST(CandidatePass, PairMarkedDigitReturnsAtEveryComputeAndGoesAtApplyPairMarks) {
  auto solver = freshSolver();
  SolverProbe probe(*solver);
  Grid grid{};
  grid[1][1] = 5;
  prepareSolve(*solver, grid, 100);
  CellTable& table = probe.editCells();
  computeCandidates(table);
  pairMark(table, 1, 9, 2) = 2;
  pairMark(table, 1, 9, 7) = 7;
  pairMark(table, 1, 1, 3) = 3;  // a valued cell can carry marks; harmless

  // The second round starts with marks that have already been applied once, so it fails if
  // clearing or applying uses them up.
  for (int pass = 0; pass < 2; ++pass) {
    clearCandidates(table);
    EXPECT_EQ(candidatesOf(table, 1, 9), "");
    computeCandidates(table);
    // Only the 5 in row 1 is ruled out. The marked 2 and 7 are back, because computing candidates
    // does not look at marks.
    EXPECT_EQ(candidatesOf(table, 1, 9), "12346789");
    applyPairMarks(table);
    rebuildCandidateTexts(probe);
    EXPECT_EQ(candidatesOf(table, 1, 9), "134689");
    EXPECT_EQ(textOf(probe.text(1, 9)), "134689");
    EXPECT_EQ(marksOf(table, 1, 9), "27") << "clearing and applying keep the marks";
    EXPECT_EQ(value(table, 1, 1), 5);
    EXPECT_EQ(textOf(probe.text(1, 1)), "5");
  }
}

TEST(RebuildCandidateTexts, FullGridGivesEachCellItsValueAsOneCharacter) {
  auto solver = freshSolver();
  SolverProbe probe(*solver);
  prepareSolve(*solver, kSolution, 100);
  // With every cell valued, no candidates are computed, so each text can come only from the value.
  clearCandidates(probe.editCells());
  computeCandidates(probe.editCells());
  rebuildCandidateTexts(probe);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      EXPECT_EQ(textOf(probe.text(r, c)), std::string(1, static_cast<char>('0' + kSolution[r][c])));
    }
  }
}

}  // namespace
}  // namespace sudoku::testing
