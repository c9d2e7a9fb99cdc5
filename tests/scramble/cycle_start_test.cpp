// Phase A through runCycleStart: the pick, the scramble and the check of a user's source grid.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "formats/grid_file.hpp"
#include "platform/fatal_error.hpp"
#include "scramble/scramble.hpp"
#include "support/fakes.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

using testing::FakePlatform;

using testing::kSolutionGrid;
using testing::startControl;

TEST(CycleStart, RoundsMaxGivensHalvesToEven) {
  for (const auto& [written, expected] :
       {std::pair{"24.5", " 24 "}, std::pair{"25.5", " 26 "}, std::pair{"26.4", " 26 "}}) {
    FakePlatform fake;
    fake.dir.write("control.txt", startControl("sud", "10", "1", written));
    EXPECT_EQ(runCycleStart(fake.platform), Phase::Reduction);
    const std::string control = fake.dir.read("control.txt");
    EXPECT_NE(control.find(std::string("\r\n") + expected + "\r\nnote 4"), std::string::npos)
        << written << " gave " << control;
  }
}

TEST(CycleStart, SeedsBeforeTheFirstDrawAndWritesAScrambledSolution) {
  FakePlatform fake;
  fake.dir.write("control.txt", startControl("sud", "10", "1"));
  runCycleStart(fake.platform);
  EXPECT_EQ(fake.random.seeds.size(), 1U);
  const std::string origine = fake.dir.read("origine.txt");
  EXPECT_EQ(origine.size(), 99U);
  EXPECT_FALSE(findSolutionFault(readGridFile(fake.files, "origine.txt")).has_value());
  EXPECT_EQ(fake.console.model().row(1).substr(0, 17), "determine; array ");
  EXPECT_EQ(fake.console.model().row(2).substr(0, 8), "source: ");
}

TEST(CycleStart, SinglePuzzleModeScramblesTheGridOnDisk) {
  FakePlatform fake;
  fake.dir.write("control.txt", startControl("sud", "10", "0"));
  fake.dir.write("origine.txt", kSolutionGrid);
  runCycleStart(fake.platform);
  const std::string scrambled = fake.dir.read("origine.txt");
  EXPECT_EQ(scrambled.size(), 99U);
  EXPECT_FALSE(findSolutionFault(readGridFile(fake.files, "origine.txt")).has_value());
}

TEST(CycleStart, SinglePuzzleModeRefusesAGridThatIsNotASolutionAndSaysWhy) {
  struct Case {
    std::string grid;
    std::string unit;
  };
  std::string rowRepeat = kSolutionGrid;
  rowRepeat[1] = '4';  // row 1 now holds 4 twice
  // Each row is the one above shifted by one: rows and columns are fine, box 1 is not.
  std::string boxRepeat;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) boxRepeat += static_cast<char>('1' + (r + c) % 9);
    boxRepeat += "\r\n";
  }
  // An empty cell that logic fills is allowed.
  std::string withEmptyCell = kSolutionGrid;
  withEmptyCell[15] = '.';
  // Rows 1 and 2 hold 3 and 2 in columns 5 and 8, crosswise: emptied, either way round fits, so
  // no logic resolves them and the cycle would start over forever.
  std::string twoWays = kSolutionGrid;
  for (const std::size_t at : {4, 7, 15, 18}) twoWays[at] = '0';
  for (const Case& c : {Case{rowRepeat, "row 1"}, Case{boxRepeat, "box 1"},
                        Case{twoWays, "its empty cells cannot all be filled by logic alone"},
                        Case{withEmptyCell, ""}, Case{kSolutionGrid, ""}}) {
    FakePlatform fake;
    fake.dir.write("control.txt", startControl("sud", "10", "0"));
    fake.dir.write("origine.txt", c.grid);
    if (c.unit.empty()) {
      EXPECT_EQ(runCycleStart(fake.platform), Phase::Reduction);
      continue;
    }
    try {
      runCycleStart(fake.platform);
      FAIL() << "no error for " << c.unit;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.file(), "origine.txt");
      EXPECT_NE(error.message().find(c.unit), std::string::npos) << error.message();
    }
    EXPECT_EQ(fake.dir.read("origine.txt"), c.grid);
  }
}

}  // namespace
}  // namespace sudoku
