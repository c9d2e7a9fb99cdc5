#include "formats/grid_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/fields.hpp"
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

// Grid files as the program writes them are read at once; anything else field by field. Both
// must give the nine fields the field reader gives.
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
    dir.write("qsolv.txt", text);
    FieldReader reader = openFieldReader(files, "qsolv.txt");
    GridLines fields;
    for (std::string& field : fields) field = readTextField(reader);
    EXPECT_EQ(readGridLines(files, "qsolv.txt"), fields);
  }
}

TEST_F(GridFileTest, LinesEndedByLFAloneOrMixedReadAsTheSameGrid) {
  std::string lfOnly = kSolutionText;
  std::erase(lfOnly, '\r');
  std::string mixed = kSolutionText;
  for (const std::size_t row : {8, 5, 2}) mixed.erase(row * 11 + 9, 1);
  for (const std::string& text : {lfOnly, mixed}) {
    SCOPED_TRACE(text);
    dir.write("origine.txt", text);
    EXPECT_EQ(readGridLines(files, "origine.txt"), kSolutionLines);
    copyGridLines(files, "origine.txt", "qsolv.txt", Durability::Working);
    EXPECT_EQ(dir.read("qsolv.txt"), kSolutionText);
  }
}

// A phase reads and writes its grid files through buffers that remember the last grid written
// and read: whatever the file holds meanwhile, each read gives what the plain reader and the
// plain copy give.
TEST_F(GridFileTest, BufferedReadsGiveWhatReaderAndCopyGiveWhateverTheFileHolds) {
  GridFileBuffers buffers;
  Grid grid = gridFromLines(kSolutionLines);
  grid[1][2] = 0;
  grid[4][0] = 7;  // column 0 carries nothing: a read gives 0 there
  auto expectAsPlainReads = [&](const std::string& what) {
    SCOPED_TRACE(what);
    const Grid read = readGridHead(buffers, files, "qsolv.txt");
    EXPECT_EQ(read, readGridFile(files, "qsolv.txt"));
    copyGridLines(files, "qsolv.txt", "savthis.txt", Durability::Working);
    EXPECT_EQ(buffers.lines, dir.read("savthis.txt"));
  };
  auto edit = [&](std::size_t at, const std::string& with) {
    std::string text = dir.read("qsolv.txt");
    dir.write("qsolv.txt", text.replace(at, with.size(), with));
  };

  writeGridFileWithTrailer(buffers, files, "qsolv.txt", grid);
  files.append("qsolv.txt", "\r\nSOLVED\r\n");
  expectAsPlainReads("as written, a log behind");
  expectAsPlainReads("the same again");
  edit(40, "0");
  expectAsPlainReads("a digit changed by hand");
  expectAsPlainReads("that again");
  edit(98, "x");
  expectAsPlainReads("the last LF missing");
  edit(98, "\n");
  expectAsPlainReads("the LF back");
  dir.write("qsolv.txt", crlfLines({"53467891", "6721953480", "198342567", "859761423", "426853791",
                                    "713924856", "961537284", "287419635", "345286179"}));
  expectAsPlainReads("lines of eight and ten characters");
  dir.write("qsolv.txt", crlfLines(kSolutionLines));
  expectAsPlainReads("nine digit lines again");
  grid[9][9] = 0;
  writeGridFileWithTrailer(buffers, files, "qsolv.txt", grid);
  edit(0, "\"53\"");
  expectAsPlainReads("a quoted field in the first line");
}

TEST_F(GridFileTest, TrailerWrittenAgainIsTheTrailerOfTheNewGrid) {
  GridFileBuffers buffers;
  Grid grid = gridFromLines(kSolutionLines);
  auto expectTrailer = [&](std::string_view name, const std::string& what) {
    SCOPED_TRACE(what);
    writeGridFileWithTrailer(buffers, files, name, grid);
    EXPECT_EQ(dir.read(std::string(name)),
              gridFileText(grid) + "\r\n" + std::string(name) + "\r\n" + gridNumberRows(grid));
  };
  expectTrailer("qsolv.txt", "the full grid");
  grid[1][2] = 0;
  expectTrailer("qsolv.txt", "one cell emptied");
  grid[5][5] = 0;
  grid[9][9] = 0;
  expectTrailer("qsolv.txt", "two more");
  grid[1][2] = 3;
  expectTrailer("qsolv.txt", "one cell back");
  expectTrailer("best.txt", "another file");
  grid[4][7] = 10;
  expectTrailer("best.txt", "a value beyond a digit");
  grid[4][7] = 0;
  expectTrailer("best.txt", "digits again");
  grid[2][1] = -1;
  grid[2][2] = 0;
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
  writeGridFileWithTrailer(files, "qsolv.txt", grid);
  const std::string text = dir.read("qsolv.txt");
  const std::string expectedStart =
      "504678912\r\n672195348\r\n198342567\r\n859761423\r\n426853791\r\n"
      "713924856\r\n961537284\r\n287419635\r\n345286179\r\n"
      "\r\nqsolv.txt\r\n"
      " 5  0  4  6  7  8  9  1  2 \r\n"
      " 6  7  2  1  9  5  3  4  8 \r\n";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(text.size(), 9 * 11 + 2 + 11 + 9 * 29U);
  ASSERT_EQ(files.replaces.size(), 1U);
  EXPECT_EQ(files.replaces[0].durability, Durability::Working);

  files.append("qsolv.txt", "a solve log\r\n 1  2 \r\n");
  EXPECT_EQ(readGridFile(files, "qsolv.txt"), grid);
}

TEST_F(GridFileTest, CopyKeepsTheNineLinesUnchangedAndDropsTheRest) {
  GridLines lines = kSolutionLines;
  lines[0] = "534678912 and more";
  lines[4] = "42685";
  dir.write("savthis.txt", crlfLines(lines) + "\r\nsavthis.txt\r\n 4  2 \r\n");
  copyGridLines(files, "savthis.txt", "best.txt", Durability::Working);
  EXPECT_EQ(dir.read("best.txt"), crlfLines(lines));
  ASSERT_EQ(files.replaces.size(), 1U);
  EXPECT_EQ(files.replaces[0].durability, Durability::Working);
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

TEST_F(GridFileTest, OneLineGridJoinsTheLinesInOrder) {
  EXPECT_EQ(oneLineGrid(kSolutionLines),
            "534678912672195348198342567859761423426853791713924856961537284287419635"
            "345286179");
}

}  // namespace
}  // namespace sudoku
