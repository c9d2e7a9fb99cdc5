// The solve log that phases B and C keep from one solve to the next.

#include "phase/solve_log.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "solver/solver_testing.hpp"
#include "support/phase_fixtures.hpp"

namespace sudoku {
namespace {

// The grid is used from index 1, so row 0 and column 0 keep the zeros of the initialiser, while
// the text rows count from 0: grid[1][1] comes from kSolutionRows[0][0], and a character '7'
// becomes the number 7.
Grid solutionGrid() {
  Grid grid{};
  for (std::size_t r = 1; r <= 9; ++r)
    for (std::size_t c = 1; c <= 9; ++c)
      grid[r][c] = static_cast<std::int16_t>(testing::kSolutionRows[r - 1][c - 1] - '0');
  return grid;
}

// Each log made over the one kept must be the log made from nothing.
TEST(SolveLog, AKeptLogMadeAgainIsTheLogMadeAfresh) {
  auto solver = std::make_unique<Solver>();
  Grid solved = solutionGrid();
  LoadedPuzzle loaded;
  loaded.knownCount = 80;
  double elapsed = 0;
  CreditLayout layout = CreditLayout::TwoLines;
  SolveLogText kept;
  // Captured by reference, so a change made between two calls reaches the next log, while kept
  // still holds the text of the call before.
  auto expectFresh = [&](const char* what) {
    SCOPED_TRACE(what);
    prepareSolve(*solver, solved, 100);
    SolverProbe(*solver).state().filledCount = 81;
    makeSolveLogText(kept, *solver, loaded, elapsed, layout);
    SolveLogText fresh;
    makeSolveLogText(fresh, *solver, loaded, elapsed, layout);
    EXPECT_EQ(kept.text, fresh.text);
  };
  expectFresh("the first log");
  SolverProbe(*solver).state().passCount = 3;
  loaded.knownCount = 79;
  expectFresh("other counts");
  elapsed = 0.05;
  expectFresh("another time");
  elapsed = 1234.5;
  loaded.knownCount = 300;
  expectFresh("a longer time and a count beyond the table");
  // Both rows cross the same three boxes, so each row, column and box keeps its digits.
  std::swap(solved[1], solved[2]);
  expectFresh("another solved grid");
  layout = CreditLayout::OneLine;
  expectFresh("the credit on one line");
  solved[5][5] = 12;
  expectFresh("a value beyond a digit");
  // The layout stays OneLine here, so the 16 lines counted below are those of a log with the
  // one-line credit.
  solved = solutionGrid();
  elapsed = 0;
  loaded.knownCount = 80;
  expectFresh("all as at first");
  EXPECT_EQ(testing::linesOf(kept.text).size(), 16U);
}

}  // namespace
}  // namespace sudoku
