// Naked pairs: which cells a search marks, from the texts alone.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "solver/solver_fixtures.hpp"

namespace sudoku::testing {
namespace {

using UnitTexts = std::array<const char*, 9>;  // the texts of cells 1..9 of the unit

constexpr int kUnit = 5;  // the fixture's unit; every other unit keeps empty texts

void runSearch(UnitKind kind, SolverProbe& probe) {
  searchEveryUnit(kind, probe, nakedPairsInRows, nakedPairsInColumns, nakedPairsInBox);
}

// One expectation serves every kind listed in kinds. Lines and boxes need separate cases where
// they treat several pairs differently.
struct PairCase {
  const char* name;
  UnitTexts texts;
  std::vector<UnitKind> kinds;
  UnitTexts marks;  // the digits marked in cells 1..9 afterwards
};

// The pair 27 is in cells 1 and 4, the pair 39 in cells 5 and 8. In a line both act, so cell 1
// gets 39, cell 5 gets 27 and cells with neither text get all four digits. In a box only 39 acts,
// since its first cell, 5, comes after cell 1.
const UnitTexts kPairs27And39 = {"27", "2379", "5", "27", "39", "", "1456", "39", "3"};

// The expected marks do not depend on what a cell could hold: empty cells and cells with a single
// digit are marked as well.
const PairCase kCases[] = {
    {"every pair of a row or column is marked",
     kPairs27And39,
     {UnitKind::Row, UnitKind::Column},
     {"39", "2379", "2379", "39", "27", "2379", "2379", "27", "2379"}},
    {"a box marks only the pair whose first cell comes last",
     kPairs27And39,
     {UnitKind::Box},
     {"39", "39", "39", "39", "", "39", "39", "", "39"}},
    {"three equal pair texts mark only the other cells",
     {"68", "124", "68", "", "7", "68", "1368", "6", "8"},
     {UnitKind::Row, UnitKind::Column, UnitKind::Box},
     {"", "68", "", "68", "68", "", "68", "68", "68"}},
    {"empty, one- and three-character texts never pair",
     {"", "", "5", "5", "123", "123", "4", "", "4"},
     {UnitKind::Row, UnitKind::Column, UnitKind::Box},
     {"", "", "", "", "", "", "", "", ""}},
};

TEST(NakedPairs, MarkTheCellsWhoseTextDiffersFromAPairText) {
  for (const PairCase& pairCase : kCases) {
    for (UnitKind kind : pairCase.kinds) {
      SCOPED_TRACE(std::string(pairCase.name) + " (" + nameOf(kind) + ")");
      // Marks add up in the table, so each case and kind needs a solver of its own.
      auto solver = freshSolver();
      SolverProbe probe(*solver);
      for (int k = 1; k <= 9; ++k) {
        const Cell cell = cellOfUnit(kind, kUnit, k);
        // Only texts are set, with no matching candidates or values, so a search that read the
        // table instead would find no pairs.
        setText(probe, cell.r, cell.c, pairCase.texts[static_cast<std::size_t>(k - 1)]);
      }
      runSearch(kind, probe);
      for (int k = 1; k <= 9; ++k) {
        const Cell cell = cellOfUnit(kind, kUnit, k);
        EXPECT_EQ(marksOf(probe.cells(), cell.r, cell.c),
                  pairCase.marks[static_cast<std::size_t>(k - 1)])
            << "cell " << k;
      }
      // Counts marked digits outside the unit, which would reveal swapped rows and columns or a
      // pair carried over into the next unit.
      int marksElsewhere = 0;
      for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
          bool inUnit = false;
          for (int k = 1; k <= 9; ++k) {
            const Cell cell = cellOfUnit(kind, kUnit, k);
            inUnit = inUnit || (cell.r == r && cell.c == c);
          }
          if (!inUnit) marksElsewhere += static_cast<int>(marksOf(probe.cells(), r, c).size());
        }
      }
      EXPECT_EQ(marksElsewhere, 0);
    }
  }
}

TEST(NakedPairs, BoxWithTwoPairsMarksTheLaterOneAndTheRowSearchTheOther) {
  // Box 1: cells 1 and 2 (row 1) share 45, cells 7 and 9 (row 3) share 18.
  auto solver = freshSolver();
  SolverProbe probe(*solver);
  const char* box[9] = {"45", "45", "2369", "2367", "236789", "12", "18", "2379", "18"};
  for (int k = 1; k <= 9; ++k) setText(probe, 1 + (k - 1) / 3, 1 + (k - 1) % 3, box[k - 1]);
  // Seven-character texts cannot form a pair, so the row's only pair is the 45 in its first two
  // cells.
  for (int c = 4; c <= 9; ++c) setText(probe, 1, c, "3456789");

  nakedPairsInBox(probe, 1, 3, 1, 3);
  // The pair 18 starts at cell 7 and 45 at cell 1, so 18 is kept. Even the cells holding 45 are
  // marked with it, while cells 7 and 9 stay unmarked.
  const char* afterBox[9] = {"18", "18", "18", "18", "18", "18", "", "18", ""};
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(marksOf(probe.cells(), 1 + (k - 1) / 3, 1 + (k - 1) % 3), afterBox[k - 1])
        << "box cell " << k;
  }

  // Runs on the same tables, so the row's marks join those of the box: (1,3) goes from 18 to 1458,
  // while (1,1) holds 45 itself and gains nothing.
  nakedPairsInRows(probe);
  EXPECT_EQ(marksOf(probe.cells(), 1, 1), "18");
  EXPECT_EQ(marksOf(probe.cells(), 1, 3), "1458") << "the row carries the pair 45";
  EXPECT_EQ(marksOf(probe.cells(), 1, 6), "45");
  for (int c = 1; c <= 3; ++c) {
    for (int r = 2; r <= 3; ++r) {
      EXPECT_EQ(marksOf(probe.cells(), r, c).find_first_of("45"), std::string::npos)
          << "no 4 or 5 in the other rows of the box, cell " << r << c;
    }
  }
}

TEST(ApplyPairMarks, RemovesExactlyTheMarkedCandidates) {
  auto solver = freshSolver();
  SolverProbe probe(*solver);
  CellTable& table = probe.editCells();
  setCandidates(table, 4, 4, "12789");
  setCandidates(table, 4, 5, "36");
  pairMark(table, 4, 4, 2) = 2;
  pairMark(table, 4, 4, 7) = 7;
  // A mark for a digit that is no candidate here: applying it must neither add the 5 nor disturb
  // the others.
  pairMark(table, 4, 4, 5) = 5;
  applyPairMarks(table);
  EXPECT_EQ(candidatesOf(table, 4, 4), "189");
  EXPECT_EQ(candidatesOf(table, 4, 5), "36");
  // The marks outlive their use, since candidates are recomputed in each pass and the marked ones
  // have to be removed again.
  EXPECT_EQ(marksOf(table, 4, 4), "257");
}

}  // namespace
}  // namespace sudoku::testing
