#include "print/grade.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace sudoku {
namespace {

// Singles of either kind, placed in any order until none is left: the digits they place do not
// depend on the order, so a puzzle singles solve is solved whatever order they are found in.
bool singlesSolve(const std::string& line) {
  std::array<int, 81> cell{};
  for (std::size_t k = 0; k < 81; ++k)
    cell[k] = line[k] >= '1' && line[k] <= '9' ? line[k] - '0' : 0;
  auto allowed = [&](int k, int d) {
    const int r = k / 9;
    const int c = k % 9;
    for (int i = 0; i < 9; ++i) {
      if (cell[static_cast<std::size_t>(r * 9 + i)] == d) return false;
      if (cell[static_cast<std::size_t>(i * 9 + c)] == d) return false;
      const int br = r / 3 * 3 + i / 3;
      const int bc = c / 3 * 3 + i % 3;
      if (cell[static_cast<std::size_t>(br * 9 + bc)] == d) return false;
    }
    return true;
  };
  auto unitCell = [](int kind, int unit, int i) {
    if (kind == 0) return unit * 9 + i;
    if (kind == 1) return i * 9 + unit;
    return (unit / 3 * 3 + i / 3) * 9 + unit % 3 * 3 + i % 3;
  };
  for (bool placed = true; placed;) {
    placed = false;
    for (int k = 0; k < 81; ++k) {  // naked singles
      if (cell[static_cast<std::size_t>(k)] != 0) continue;
      int only = 0;
      int count = 0;
      for (int d = 1; d <= 9; ++d)
        if (allowed(k, d)) ++count, only = d;
      if (count == 1) cell[static_cast<std::size_t>(k)] = only, placed = true;
    }
    for (int kind = 0; kind < 3; ++kind)  // hidden singles
      for (int unit = 0; unit < 9; ++unit)
        for (int d = 1; d <= 9; ++d) {
          int where = -1;
          int count = 0;
          for (int i = 0; i < 9; ++i) {
            const int k = unitCell(kind, unit, i);
            if (cell[static_cast<std::size_t>(k)] == d) count = 2;
            if (cell[static_cast<std::size_t>(k)] == 0 && allowed(k, d)) ++count, where = k;
          }
          if (count == 1) cell[static_cast<std::size_t>(where)] = d, placed = true;
        }
  }
  for (const int value : cell)
    if (value == 0) return false;
  return true;
}

// Puzzles of a batch with the shipped settings, with what the solver needs for each.
TEST(Grade, FollowsWhatTheSolverNeedsAndHowManyPassesItTakes) {
  struct Case {
    const char* puzzle;
    bool needsPairs;
    int passes;
    int grade;
  };
  const Case cases[] = {
      {"004000900857002400002000060010000008000010205520043006000030500089000000000000120", false,
       1, 1},
      {"040000050010000000700350000009008603030004000000010592000000008082700000500080200", false,
       3, 1},
      {"400062003000000001000000800003598000006000084090000000001007600970050000080001390", false,
       4, 2},
      {"390000000000002000006000724000500019000300000039408000000000208004010600000050030", false,
       17, 2},
      {"609000201050000000040070090004003010000600000020094050000000038003702006010000502", true, 2,
       3},
      {"000100205000570041004000080000008004000063000060000709401000000800017000002009003", true,
       18, 3},
  };
  Solver solver;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.puzzle);
    const PuzzleDifficulty difficulty = assessDifficulty(solver, puzzleOfLine(c.puzzle));
    EXPECT_TRUE(difficulty.solved);
    EXPECT_EQ(difficulty.needsPairs, c.needsPairs);
    EXPECT_EQ(difficulty.needsPairs, !singlesSolve(c.puzzle));
    EXPECT_EQ(difficulty.passes, c.passes);
    EXPECT_EQ(gradeOfLine(solver, std::string(c.puzzle) + "   25s"), c.grade);
  }
}

// Over a whole collection, the grade's use of pairs is exactly where singles alone fall short,
// and every grade is there.
TEST(Grade, NeedsPairsExactlyWhereSinglesAloneCannotSolve) {
  std::ifstream file(SUDOKU_SOURCE_DIR "/tests/print/fixtures/collection24.txt");
  Solver solver;
  std::array<int, kGradeCount + 1> seen{};
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.back() != 's') continue;
    SCOPED_TRACE(line);
    const PuzzleDifficulty difficulty = assessDifficulty(solver, puzzleOfLine(line));
    EXPECT_TRUE(difficulty.solved);
    EXPECT_EQ(difficulty.needsPairs, !singlesSolve(line));
    ++seen[static_cast<std::size_t>(gradeOf(difficulty))];
  }
  EXPECT_EQ(seen, (std::array<int, kGradeCount + 1>{0, 5, 11, 8}));
}

TEST(Grade, APuzzleTheSolverCannotSolveIsGradeThreeAndStarsCountTheGrade) {
  Solver solver;
  const std::string empty(81, '0');
  const PuzzleDifficulty difficulty = assessDifficulty(solver, puzzleOfLine(empty));
  EXPECT_FALSE(difficulty.solved);
  EXPECT_EQ(gradeOf(difficulty), 3);
  EXPECT_EQ(gradeStars(1), "★");
  EXPECT_EQ(gradeStars(3), "★★★");
}

}  // namespace
}  // namespace sudoku
