/*
 * Checks startUp and runCycleStart through a fake platform that works on real files in a temporary
 * directory. The first group covers the start of a run: which files it replaces, how it reads the
 * prefix, and that a refusal changes nothing. The second group calls runCycleStart directly on a
 * control.txt, without startUp before it, and looks at the phase it returns, the rewritten
 * control.txt, the grid in origine.txt and the screen rows. In both groups a refusal arrives as a
 * FatalError that names the file at fault.
 */
#include "driver/program.hpp"

#include <gtest/gtest.h>

#include <string>

#include "driver/control_file.hpp"
#include "driver/grid_file.hpp"
#include "platform/fatal_error.hpp"
#include "support/fakes.hpp"

namespace sudoku {
namespace {

using testing::FakePlatform;

// Builds a control.txt of nine values, each followed by a note line, 18 lines in all. The order of
// the calls is the file format, so a line moved here would change the meaning of the ones after
// it. The defaults of 28 and 34 pass the checks of a start.
std::string controlText(const std::string& prefix, const std::string& runTotal,
                        const std::string& runNumber, const std::string& maxGivens = "28") {
  std::string text;
  auto line = [&](const std::string& value) { text += value + "\r\n"; };
  line(prefix);
  line("prefix note");
  line(runTotal);
  line("total note");
  line(runNumber);
  line("number note");
  line(maxGivens);
  line("max note");
  line("34");
  line("target note");
  line("src");
  line("source note");
  line("0");
  line("count note");
  line("1000");
  line("print note");
  line("0");
  line("file note");
  return text;
}

// Nine rows of nine digits, each with CR LF, make 99 characters. The cell in row r and column c,
// both from 0, is at index 11 * r + c.
const std::string kSolution =
    "468931527\r\n751624839\r\n392578461\r\n134756298\r\n289413675\r\n675289314\r\n"
    "846192753\r\n513867942\r\n927345186\r\n";

TEST(StartUp, ReplacesCollectionAndTalliesAndRewritesControl) {
  FakePlatform fake;
  fake.dir.write("control.txt", controlText("sud", "10", "3"));
  fake.dir.write("verzam.txt", "old collection\r\n");
  fake.dir.write("count.txt", "7\r\n1\r\n");

  startUp(fake.platform);

  EXPECT_EQ(fake.dir.read("verzam.txt"), "made by Jostavrin Varnokel\r\n\r\n\r\n");
  // One zero per tally line, eleven in all, without the spaces that surround the numbers in the
  // rewritten control.txt.
  std::string zeros;
  for (int i = 0; i < 11; ++i) zeros += "0\r\n";
  EXPECT_EQ(fake.dir.read("count.txt"), zeros);
  const ControlSettings settings = readControlSettings(fake.files);
  EXPECT_EQ(settings.runTotal, 10);
  EXPECT_EQ(settings.runNumber, 3);
  EXPECT_NE(fake.dir.read("control.txt").find("\r\n 10 \r\n"), std::string::npos);
}

TEST(StartUp, PrefixJResetsTheBatchOnlyWhenExactlyJ) {
  struct Case {
    std::string prefixLine;
    bool resets;
  };
  // Only leading blanks are dropped from the prefix line. With " j" the total 9 becomes 4 and the
  // number 7 becomes 1; with "J" or "j " both stay.
  for (const Case& c : {Case{"j", true}, Case{" j", true}, Case{"J", false}, Case{"j ", false}}) {
    FakePlatform fake;
    fake.dir.write("control.txt", controlText(c.prefixLine, "9", "7"));
    startUp(fake.platform);
    const ControlSettings settings = readControlSettings(fake.files);
    EXPECT_EQ(settings.runTotal, c.resets ? 4 : 9) << "[" << c.prefixLine << "]";
    EXPECT_EQ(settings.runNumber, c.resets ? 1 : 7) << "[" << c.prefixLine << "]";
  }
}

// Each case fails a different check, and each expects the files byte for byte as before. That
// holds only while startUp finishes all its checks before it writes. With prefix j the run number
// 0 is reset to 1, so the maximum of 0 counts after all and is refused.
TEST(StartUp, AFailedStartChangesNoFile) {
  struct Case {
    std::string name;
    std::string control;  // empty: no control.txt at all
  };
  const std::string shortControl = "sud\r\nnote\r\n 10 \r\n";
  std::string targetTooLow = controlText("sud", "10", "1");
  // The first "34" in the text is the target line, since prefix, total, number and maximum hold no
  // such digits. 16.9 must fail as it stands, without being rounded up to 17.
  targetTooLow.replace(targetTooLow.find("34"), 2, "16.9");
  // Single-puzzle mode needs its source grid, and no maximum, from the start.
  for (const Case& c :
       {Case{"missing", ""}, Case{"too short", shortControl},
        Case{"prefix with a slash", controlText("../sud", "10", "1")},
        Case{"target below 17", targetTooLow},
        Case{"maximum rounding below 17", controlText("sud", "10", "1", "16.5")},
        Case{"single puzzle without origine.txt", controlText("sud", "1", "0", "0")},
        Case{"prefix j is a batch, so its maximum counts", controlText("j", "10", "0", "0")}}) {
    FakePlatform fake;
    if (!c.control.empty()) fake.dir.write("control.txt", c.control);
    fake.dir.write("verzam.txt", "kept collection\r\n");
    fake.dir.write("count.txt", "5\r\n");
    EXPECT_THROW(startUp(fake.platform), FatalError) << c.name;
    EXPECT_EQ(fake.dir.read("verzam.txt"), "kept collection\r\n") << c.name;
    EXPECT_EQ(fake.dir.read("count.txt"), "5\r\n") << c.name;
    if (!c.control.empty()) {
      EXPECT_EQ(fake.dir.read("control.txt"), c.control) << c.name;
    }
  }
}

TEST(StartUp, SinglePuzzleModeIgnoresTheMaximum) {
  FakePlatform fake;
  // The run number 0 is what selects single-puzzle mode; the maximum of 0 would stop a batch.
  fake.dir.write("control.txt", controlText("sud", "1", "0", "0"));
  fake.dir.write("origine.txt", kSolution);
  startUp(fake.platform);
  EXPECT_EQ(readControlSettings(fake.files).maxGivens, 0);
}

TEST(StartUp, RefusesAPrefixWithANulCharacter) {
  FakePlatform fake;
  // The length is passed because the literal would otherwise end at the NUL and give the harmless
  // prefix "a".
  fake.dir.write("control.txt", controlText(std::string("a\0b", 3), "10", "1"));
  try {
    startUp(fake.platform);
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.file(), "control.txt");
  }
}

TEST(CycleStart, RoundsMaxGivensHalvesToEven) {
  // Halves go to the even neighbour, so 24.5 falls to 24 while 25.5 rises to 26; 26.4 simply
  // rounds down. The rounded value is written back to control.txt between spaces.
  for (const auto& [written, expected] :
       {std::pair{"24.5", " 24 "}, std::pair{"25.5", " 26 "}, std::pair{"26.4", " 26 "}}) {
    FakePlatform fake;
    fake.dir.write("control.txt", controlText("sud", "10", "1", written));
    EXPECT_EQ(runCycleStart(fake.platform), Phase::Reduction);
    const std::string control = fake.dir.read("control.txt");
    // Searching for the value together with its note pins it to the maximum's own line, so an
    // equal number elsewhere cannot satisfy the check.
    EXPECT_NE(control.find(std::string("\r\n") + expected + "\r\nmax note"), std::string::npos)
        << written << " gave " << control;
  }
}

TEST(CycleStart, SeedsBeforeTheFirstDrawAndWritesAScrambledSolution) {
  FakePlatform fake;
  fake.dir.write("control.txt", controlText("sud", "10", "1"));
  runCycleStart(fake.platform);
  EXPECT_EQ(fake.random.seeds.size(), 1U);
  const std::string origine = fake.dir.read("origine.txt");
  // Nine rows of eleven characters, line ends included. The next check makes sure that scrambling
  // kept the grid a valid solution.
  EXPECT_EQ(origine.size(), 99U);
  EXPECT_FALSE(findSolutionFault(readGridFile(fake.files, "origine.txt")).has_value());
  EXPECT_EQ(fake.console.model().row(1).substr(0, 17), "determine; array ");
  EXPECT_EQ(fake.console.model().row(2).substr(0, 8), "source: ");
}

TEST(CycleStart, SinglePuzzleModeScramblesTheGridOnDisk) {
  FakePlatform fake;
  // With run number 0 the grid comes from origine.txt, and the scrambled result goes back to the
  // same file.
  fake.dir.write("control.txt", controlText("sud", "10", "0"));
  fake.dir.write("origine.txt", kSolution);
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
  std::string rowRepeat = kSolution;
  // Row 1 becomes 448931527. The new 4 also repeats in column 2 and in box 1, so expecting "row 1"
  // fixes that rows are reported before the other units.
  rowRepeat[1] = '4';  // row 1 now holds 4 twice
  // Each row is the one above shifted by one: rows and columns are fine, box 1 is not.
  std::string boxRepeat;
  // The rows run 123456789, 234567891 and so on, which puts 123, 234 and 345 into box 1.
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) boxRepeat += static_cast<char>('1' + (r + c) % 9);
    boxRepeat += "\r\n";
  }
  // An empty cell that logic fills is allowed.
  std::string withEmptyCell = kSolution;
  // Index 15 is 11 + 4, the fifth cell of row 2. Its row already holds the other eight digits, so
  // 2 is the only one left.
  withEmptyCell[15] = '.';
  // Rows 1 and 2 hold 3 and 2 in columns 5 and 8, crosswise: emptied, either way round fits, so
  // no logic resolves them and the cycle would start over forever.
  std::string twoWays = kSolution;
  // Indexes 4 and 7 lie in row 1, and 15 and 18 are the same columns one row of eleven characters
  // further on. Here the empty cells are written as 0 and above as a dot; both are read as empty.
  for (const std::size_t at : {4, 7, 15, 18}) twoWays[at] = '0';
  for (const Case& c : {Case{rowRepeat, "row 1"}, Case{boxRepeat, "box 1"},
                        Case{twoWays, "its empty cells cannot all be filled by logic alone"},
                        Case{withEmptyCell, ""}, Case{kSolution, ""}}) {
    FakePlatform fake;
    fake.dir.write("control.txt", controlText("sud", "10", "0"));
    fake.dir.write("origine.txt", c.grid);
    // A case that names no fault expects the grid to be accepted and the cycle to go on to the
    // reduction.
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
    // A refused grid stays on disk exactly as the user wrote it, so it can be corrected there.
    EXPECT_EQ(fake.dir.read("origine.txt"), c.grid);
  }
}

}  // namespace
}  // namespace sudoku
