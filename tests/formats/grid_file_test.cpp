#include "formats/grid_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/fields.hpp"
#include "formats/number_format.hpp"
#include "platform/fatal_error.hpp"
#include "support/file_fixture.hpp"

namespace sudoku {
namespace {

using testing::crlfLines;
using GridFileTest = testing::FileTest;

const GridLines kSolutionLines = {"534678912", "672195348", "198342567", "859761423", "426853791",
                                  "713924856", "961537284", "287419635", "345286179"};

const char* const kSolutionText =
    "534678912\r\n672195348\r\n198342567\r\n859761423\r\n426853791\r\n"
    "713924856\r\n961537284\r\n287419635\r\n345286179\r\n";

TEST_F(GridFileTest, OddCharactersAndShortLinesReadAsEmptyAndAreWrittenAsZero) {
  const GridLines lines = {"53..7    ", "6  195",    "x98",       "8...6...3",     "",
                           "7...2...6", ".6....28.", "...419..5", "....8..79extra"};
  const Grid grid = gridFromLines(lines);
  EXPECT_EQ(grid[1][1], 5);
  EXPECT_EQ(grid[1][3], 0);
  EXPECT_EQ(grid[2][6], 5);
  EXPECT_EQ(grid[2][7], 0);  // past the end of a short line
  EXPECT_EQ(grid[9][9], 9);  // the tenth character on is ignored
  EXPECT_EQ(gridFileText(grid),
            "530070000\r\n600195000\r\n098000000\r\n800060003\r\n000000000\r\n"
            "700020006\r\n060000280\r\n000419005\r\n000080079\r\n");
}

// The nine lines are the first nine fields the field reader gives, whatever follows them.
TEST_F(GridFileTest, ReadsTheFirstNineLinesAsTheFieldReaderDoes) {
  const std::string rest = "\r\nqsolv.txt\r\n 5  3 \r\n";
  const std::vector<std::string> texts = {
      kSolutionText + rest,
      std::string(kSolutionText).substr(0, 98),  // the last LF missing
      crlfLines({"53467891", "6721953480", "198342567", "859761423", "426853791", "713924856",
                 "961537284", "287419635", "345286179"}),
      crlfLines({" 34678912", "672,95348", "\"198342567\"", "8597\t61423", "426853791", "713924856",
                 "961537284", "287419635", "345286179"}),
      std::string(kSolutionText).replace(20, 2, "\n\r"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    FieldReader reader{"qsolv.txt", text, 0};
    GridLines fields;
    for (std::string& field : fields) field = readTextField(reader);
    EXPECT_EQ(readGridLines(text, "qsolv.txt"), fields);
  }
}

TEST_F(GridFileTest, LinesEndedByLFAloneOrMixedOrAfterAByteOrderMarkReadAsTheSameGrid) {
  std::string lfOnly = kSolutionText;
  std::erase(lfOnly, '\r');
  std::string mixed = kSolutionText;
  for (const std::size_t row : {8, 5, 2}) mixed.erase(row * 11 + 9, 1);
  for (const std::string& text : {lfOnly, mixed, "\xEF\xBB\xBF" + std::string(kSolutionText)}) {
    SCOPED_TRACE(text);
    dir.write("origine.txt", text);
    EXPECT_EQ(readGridFile(files, "origine.txt"), gridFromLines(kSolutionLines));
  }
}

// The trailer repeats the name and the grid as numbers, for any values a grid may hold.
TEST_F(GridFileTest, TheTrailerIsTheNameAndTheGridAsNumbers) {
  Grid grid = gridFromLines(kSolutionLines);
  auto expectTrailer = [&](std::string_view name, const std::string& what) {
    SCOPED_TRACE(what);
    std::string text;
    appendGridFileWithTrailer(text, name, grid);
    std::string rows;
    for (std::size_t r = 1; r <= 9; ++r) {
      for (std::size_t c = 1; c <= 9; ++c) rows += formatConsoleNumber(grid[r][c]);
      rows += "\r\n";
    }
    EXPECT_EQ(text, gridFileText(grid) + "\r\n" + std::string(name) + "\r\n" + rows);
  };
  expectTrailer("qsolv.txt", "the full grid");
  grid[1][2] = 0;
  grid[5][5] = 0;
  expectTrailer("best.txt", "cells emptied");
  grid[4][7] = 10;
  expectTrailer("best.txt", "a value beyond a digit");
  grid[2][1] = -1;
  expectTrailer("best.txt", "a negative value");
}

TEST_F(GridFileTest, NineLineFormRoundTrips) {
  const Grid grid = gridFromLines(kSolutionLines);
  writeGridFile(files, "origine.txt", grid, Durability::Kept);
  EXPECT_EQ(dir.read("origine.txt"), kSolutionText);
  EXPECT_EQ(readGridFile(files, "origine.txt"), grid);
  ASSERT_EQ(files.replaces.size(), 1U);
  EXPECT_EQ(files.replaces[0].durability, Durability::Kept);
}

TEST_F(GridFileTest, TrailerRepeatsTheNameAndTheGridAsNumbersAndIsIgnoredOnRead) {
  Grid grid = gridFromLines(kSolutionLines);
  grid[1][2] = 0;
  std::string text;
  appendGridFileWithTrailer(text, "qsolv.txt", grid);
  const std::string expectedStart =
      "504678912\r\n672195348\r\n198342567\r\n859761423\r\n426853791\r\n"
      "713924856\r\n961537284\r\n287419635\r\n345286179\r\n"
      "\r\nqsolv.txt\r\n"
      " 5  0  4  6  7  8  9  1  2 \r\n"
      " 6  7  2  1  9  5  3  4  8 \r\n";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(text.size(), 9 * 11 + 2 + 11 + 9 * 29U);
  EXPECT_EQ(gridFromLines(readGridLines(text + "a solve log\r\n 1  2 \r\n", "qsolv.txt")), grid);
}

TEST_F(GridFileTest, FewerThanNineLinesIsFatal) {
  GridLines lines = kSolutionLines;
  const std::string eight = crlfLines(lines).substr(0, 8 * 11);
  dir.write("best.txt", eight);
  try {
    readGridFile(files, "best.txt");
    FAIL() << "eight lines read without an error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.file(), "best.txt");
  }
  EXPECT_THROW(readGridFile(files, "missing.txt"), FatalError);
}

TEST_F(GridFileTest, OneLineGridJoinsTheRowsInOrder) {
  EXPECT_EQ(oneLineGrid(gridFromLines(kSolutionLines)),
            "534678912672195348198342567859761423426853791713924856961537284287419635"
            "345286179");
}

}  // namespace
}  // namespace sudoku
