// Hidden singles: at most one digit per unit, the highest of count exactly 1, marks unseen.

#include <gtest/gtest.h>

#include <cstring>

#include "solver/solver_fixtures.hpp"

namespace sudoku::testing {
namespace {

// Candidates of cells 1..9 of a unit. Digits 3 (cell 2) and 8 (cell 6) have one cell each; 9
// would have one too if the pair marks on cells 5 and 6 counted. Cell 8 has no candidate and
// cell 9 holds a value.
constexpr const char* kUnitCandidates[9] = {"1245", "1234", "1256", "2456", "5679",
                                            "6789", "79",   "",     ""};
constexpr int kValuedCell = 9;

void runSearch(UnitKind kind, PassGrid& grid) {
  searchEveryUnit(kind, grid, hiddenSinglesInRows, hiddenSinglesInColumns, hiddenSinglesInBoxes);
}

bool sameCells(const PassGrid& a, const PassGrid& b) {
  return std::memcmp(a.value, b.value, sizeof a.value) == 0 &&
         std::memcmp(a.candidates, b.candidates, sizeof a.candidates) == 0 &&
         std::memcmp(a.marks, b.marks, sizeof a.marks) == 0;
}

class HiddenSingles : public ::testing::TestWithParam<UnitKind> {};

// Every unit of the kind holds the same fixture, so one search places in all nine units.
TEST_P(HiddenSingles, PlacesOnlyTheHighestSingleDigitInEachUnitThenTheNextOnALaterSearch) {
  const UnitKind kind = GetParam();
  PassGrid grid = passGridOf(Grid{});
  for (int u = 1; u <= 9; ++u) {
    for (int k = 1; k <= 9; ++k) {
      const Cell cell = cellOfUnit(kind, u, k);
      setCandidates(grid, cell.r, cell.c, kUnitCandidates[k - 1]);
      if (k == kValuedCell) grid.value[cellIndex(cell.r, cell.c)] = 4;
      if (k == 5 || k == 6) grid.marks[cellIndex(cell.r, cell.c)] = digitBit(9);
    }
  }

  PassGrid expected = grid;
  for (int u = 1; u <= 9; ++u) {
    const Cell cell = cellOfUnit(kind, u, 6);
    expected.value[cellIndex(cell.r, cell.c)] = 8;
    setCandidates(expected, cell.r, cell.c, "");
  }
  EXPECT_TRUE(anyHiddenSingle(grid, static_cast<int>(kind) + 1));
  runSearch(kind, grid);
  EXPECT_TRUE(sameCells(grid, expected)) << "8 placed in cell 6 of every unit, nothing else";

  for (int u = 1; u <= 9; ++u) {
    const Cell cell = cellOfUnit(kind, u, 2);
    expected.value[cellIndex(cell.r, cell.c)] = 3;
    setCandidates(expected, cell.r, cell.c, "");
  }
  runSearch(kind, grid);
  EXPECT_TRUE(sameCells(grid, expected)) << "then 3 in cell 2";

  EXPECT_FALSE(anyHiddenSingle(grid, static_cast<int>(kind) + 1));
  runSearch(kind, grid);
  EXPECT_TRUE(sameCells(grid, expected)) << "no digit of count 1 is left: nothing changes";
}

INSTANTIATE_TEST_SUITE_P(EachKind, HiddenSingles,
                         ::testing::Values(UnitKind::Row, UnitKind::Column, UnitKind::Box),
                         [](const auto& kindInfo) { return nameOf(kindInfo.param); });

}  // namespace
}  // namespace sudoku::testing
