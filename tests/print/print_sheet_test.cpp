// The drawn print sheet, read back as a reader's tools see it: the text that pdftotext takes out
// of it and the pages that pdfinfo counts.

#include "print/print_sheet.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fatal_error.hpp"
#include "print/collection_print.hpp"
#include "print/paper.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"

namespace sudoku {
namespace {

// The three lines ahead of the first puzzle: the credit line and two empty ones. On its own it is
// a collection without puzzles.
const std::string kHeader = "made by Jostavrin Varnokel\r\n\r\n\r\n";
// Each string is a full grid of 81 digits, row after row, so cell k lies in row k / 9 and column k
// % 9, both from 0.
const std::string kSolutions[] = {
    "468931527751624839392578461134756298289413675675289314846192753513867942927345186",
    "317849265245736891869512473456398712732164958981257634174925386693481527528673149",
    "153246798472398165968517342246185973395472681781963254617834529829751436534629817",
};

// Puzzle n of a test collection: a solution with a pattern of cells emptied that differs from
// puzzle to puzzle, in the collection's form.
struct TestPuzzle {
  // 81 characters in the cell order of `solution`, with '0' for an empty cell.
  std::string grid;
  std::string solution;
  int givens = 0;
  std::string line() const { return grid + "  " + " " + std::to_string(givens) + "s"; }
};

// The result depends on n alone, so a test can call this again to get the expected values of a
// puzzle it put into a collection.
TestPuzzle testPuzzle(int n) {
  TestPuzzle puzzle;
  puzzle.solution = kSolutions[n % 3];
  puzzle.grid = puzzle.solution;
  for (std::size_t k = 0; k < 81; ++k) {
    // Since 7 and 10 share no factor, ten successive cells give ten different remainders, and the
    // three from 7 to 9 are kept. For n = 1, cell 0 gives 5 and is emptied, while cell 2 gives 19
    // % 10 = 9 and stays. The count on the next line must follow this step, because it looks at
    // the cell as it is left.
    if ((k * 7 + static_cast<std::size_t>(n) * 5) % 10 < 7) puzzle.grid[k] = '0';
    if (puzzle.grid[k] != '0') ++puzzle.givens;
  }
  return puzzle;
}

// Puzzles are numbered from 1, as the printed headings are, and each takes two lines: puzzle, then
// solution. Zero puzzles give the header alone.
std::string collectionOf(int puzzles) {
  std::string text = kHeader;
  for (int n = 1; n <= puzzles; ++n) {
    const TestPuzzle puzzle = testPuzzle(n);
    text += puzzle.line() + "\r\n" + puzzle.solution + "\r\n";
  }
  return text;
}

// Returns what the command writes to standard output, or an empty string if the pipe cannot be
// opened. The exit status is not passed on, so callers add `2>&1` where a tool's error message
// should show up in the failed check.
std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    output.append(buffer, got);
  return output;
}

// One grid as pdftotext gives it: its heading, and the digits and words below it.
struct ReadGrid {
  // `digits` gathers every 1 to 9 from all lines below the heading, and `words` holds those same
  // lines, each followed by a blank. A digit inside a note therefore lands in `digits` too.
  std::string heading;
  std::string digits;
  std::string words;
};

struct ReadPage {
  std::vector<ReadGrid> grids;
  std::string footer;  // the credit line and "page P of N", one line or two joined by a blank
  std::string text;
};

// Splits `pdftotext -raw` output at the page breaks, and each page at the grids' headings.
std::vector<ReadPage> readPages(const std::string& text) {
  // Both patterns must match a whole line. The heading takes "5 · 1 given", "1 · 24 givens" and "1
  // · solution"; the footer takes "page 1 of 5" with or without text before it.
  static const std::regex heading(R"(\d+ · (\d+ givens?|solution))");
  static const std::regex footer(R"((.* )?page \d+ of \d+)");
  std::vector<ReadPage> pages;
  std::stringstream byPage(text);
  for (std::string pageText; std::getline(byPage, pageText, '\f');) {
    // A piece with nothing but line ends is no page, so the result counts only pages that carry
    // text.
    if (pageText.find_first_not_of("\n") == std::string::npos) continue;
    ReadPage page;
    page.text = pageText;
    std::stringstream byLine(pageText);
    for (std::string line; std::getline(byLine, line);) {
      // Headings and footers are sorted out before the grid text. Otherwise "page 1 of 5" would
      // add the digits 1 and 5 to the last grid on the page.
      if (std::regex_match(line, heading)) {
        page.grids.push_back({line, "", ""});
      } else if (std::regex_match(line, footer) || line == "made by Jostavrin Varnokel") {
        page.footer += (page.footer.empty() ? "" : " ") + line;
      } else if (!page.grids.empty()) {
        for (const char ch : line)
          if (ch >= '1' && ch <= '9') page.grids.back().digits += ch;
        page.grids.back().words += line + " ";
      }
    }
    pages.push_back(page);
  }
  return pages;
}

// Empty cells leave no text in the PDF, so only the sequence of the givens can be compared, not
// their places. The '0' cells are dropped here to match, and a grid shorter than 81 is read to its
// end.
std::string givenDigits(const std::string& grid) {
  std::string digits;
  for (std::size_t k = 0; k < 81 && k < grid.size(); ++k)
    if (grid[k] >= '1' && grid[k] <= '9') digits += grid[k];
  return digits;
}

// A directory holding a collection, printed on the paper named.
struct PrintedSheet {
  // The paper is chosen through the environment, so PAPERSIZE has to be set before the print and
  // is cleared after it, to keep it out of later tests. The collection must be in the directory
  // before `reprintCollection` reads it.
  PrintedSheet(const std::string& collection, const char* paper) {
    ::setenv("PAPERSIZE", paper, 1);
    fake.dir.write("verzam.txt", collection);
    summary = reprintCollection(fake.files);
    ::unsetenv("PAPERSIZE");
  }
  // `-raw` keeps the order in which the text was drawn. `readPages` depends on that: in layout
  // order, the rows of grids standing side by side would be mixed.
  std::string text() const { return run("pdftotext -raw " + path() + " - 2>&1"); }
  std::string info() const { return run("pdfinfo " + path() + " 2>&1"); }
  std::string path() const { return fake.dir.pathOf("zamprint.pdf"); }

  testing::FakePlatform fake;
  PrintSummary summary;
};

// Thirteen puzzles leave a last page that is only partly filled in both halves: 6, 6 and 1
// puzzles, then 12 and 1 solutions, on five pages.
TEST(PrintSheet, PuzzlesThenSolutionsReadBackDigitForDigitInCollectionOrder) {
  constexpr int kPuzzles = 13;
  const PrintedSheet sheet(collectionOf(kPuzzles), "a4");
  const std::vector<ReadPage> pages = readPages(sheet.text());
  ASSERT_EQ(pages.size(), 5u) << sheet.text();

  std::vector<ReadGrid> grids;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(pages[p].footer,
              "made by Jostavrin Varnokel page " + std::to_string(p + 1) + " of 5");
    const std::size_t perPage = p < 3 ? 6 : 12;
    const std::size_t onPage = p == 2 ? 1 : p == 4 ? 1 : perPage;
    EXPECT_EQ(pages[p].grids.size(), onPage) << "page " << p + 1;
    grids.insert(grids.end(), pages[p].grids.begin(), pages[p].grids.end());
  }
  // The puzzles come first in the joined list, so puzzle n is at n - 1 and its solution at 13 + n
  // - 1. Puzzle 13 is at 12 and its solution at 25.
  ASSERT_EQ(grids.size(), 2u * kPuzzles);
  for (int n = 1; n <= kPuzzles; ++n) {
    const TestPuzzle puzzle = testPuzzle(n);
    const ReadGrid& shown = grids[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(shown.heading, std::to_string(n) + " · " + std::to_string(puzzle.givens) + " givens");
    EXPECT_EQ(shown.digits, givenDigits(puzzle.grid)) << "puzzle " << n;
    const ReadGrid& solved = grids[static_cast<std::size_t>(kPuzzles + n - 1)];
    EXPECT_EQ(solved.heading, std::to_string(n) + " · solution");
    EXPECT_EQ(solved.digits, puzzle.solution) << "solution " << n;
  }
}

// The value of one line of pdfinfo's report.
std::string infoField(const std::string& info, const std::string& field) {
  // The name has to start a line and be followed by a colon, so "Pages" and "Page size" are kept
  // apart. The second group is the value without its leading blanks; a field that is not there
  // gives an empty string.
  std::smatch match;
  if (!std::regex_search(info, match, std::regex("(^|\n)" + field + ":\\s+([^\n]*)"))) return {};
  return match[2];
}

TEST(PrintSheet, PagesAndPaperForEveryCollectionSizeOnA4AndLetter) {
  struct Paper {
    const char* name;
    const char* size;
  };
  const Paper papers[] = {{"a4", "595.276 x 841.89 pts (A4)"},
                          {"Letter", "612 x 792 pts (letter)"}};
  struct Size {
    int puzzles;
    int pages;
  };
  // The sizes sit at the page limits: 6 puzzles still fit on one page plus one of solutions, 7
  // need a second puzzle page, and 13 need 3 + 2. An empty collection still gets one page. The
  // count is checked in the PDF, in the summary and in `printSheetPages`, which must agree.
  const Size sizes[] = {{0, 1}, {1, 2}, {6, 2}, {7, 3}, {13, 5}};
  for (const Paper& paper : papers) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(paper.name) + ", " + std::to_string(size.puzzles) + " puzzles");
      const PrintedSheet sheet(collectionOf(size.puzzles), paper.name);
      const std::string info = sheet.info();
      EXPECT_EQ(infoField(info, "Pages"), std::to_string(size.pages)) << info;
      EXPECT_EQ(infoField(info, "Page size"), paper.size) << info;
      EXPECT_EQ(sheet.summary.puzzles, size.puzzles);
      EXPECT_EQ(sheet.summary.pages, size.pages);
      EXPECT_EQ(printSheetPages(size.puzzles), size.pages);
    }
  }
}

struct Word {
  // y grows downwards, so a smaller `yMin` is higher on the page.
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of each page with their boxes, in points from the top left, as pdftotext finds them.
std::vector<std::vector<Word>> wordsByPage(const std::string& bbox) {
  static const std::regex word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<std::vector<Word>> pages;
  std::stringstream byLine(bbox);
  for (std::string line; std::getline(byLine, line);) {
    std::smatch match;
    // A page line opens a new list, and the words after it go there until the next one. At most
    // one word is taken from a line.
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    if (!pages.empty() && std::regex_search(line, match, word))
      pages.back().push_back({std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                              std::stod(match[4]), match[5]});
  }
  return pages;
}

// The darkest pixel of each page within `band` points of its edge, rendered at 36 dpi in grey.
std::vector<int> darkestAtTheEdges(const std::string& pdf, const testing::TempDir& dir,
                                   double band) {
  run("pdftoppm -gray -r 36 " + pdf + " " + dir.pathOf("edge"));
  std::vector<int> darkest;
  for (const std::string& name : dir.list()) {
    if (!name.starts_with("edge")) continue;
    std::istringstream image(dir.read(name));
    std::string magic;
    int width = 0;
    int height = 0;
    int most = 0;
    image >> magic >> width >> height >> most;
    // In a binary PGM exactly one whitespace byte stands between the header and the pixels. Left
    // unread, it would shift every pixel by one place.
    image.get();
    // A band of 10 mm is 28.35 points, which gives 14 pixels.
    const int edge = static_cast<int>(band / 2);  // 36 dpi: half a pixel a point
    int found = 255;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Every pixel is read, also those inside the band's frame, to keep the stream in step with
        // x and y. If the data ends early, `get` returns -1, which makes the edge darker than any
        // real pixel and fails the check.
        const int value = image.get();
        if (x < edge || y < edge || x >= width - edge || y >= height - edge)
          found = std::min(found, value);
      }
    darkest.push_back(found);
  }
  return darkest;
}

// On both papers: nothing drawn within 10 mm of the edge, and the puzzles' cells at least 8 mm,
// measured from digit to digit across a full row.
TEST(PrintSheet, PagesKeepTheirMarginsAndPuzzleCellsAreAtLeast8mm) {
  constexpr double kMillimetre = 72.0 / 25.4;
  // Full solutions serve as puzzles here, so each row has nine givens and can be measured from its
  // first cell to its last.
  std::string collection = kHeader;
  for (int n = 0; n < 6; ++n)
    collection += kSolutions[n % 3] + "   81s\r\n" + kSolutions[n % 3] + "\r\n";
  for (const char* paper : {"a4", "letter"}) {
    SCOPED_TRACE(paper);
    const PrintedSheet sheet(collection, paper);
    testing::TempDir pictures;
    const std::vector<int> darkest = darkestAtTheEdges(sheet.path(), pictures, 10 * kMillimetre);
    // 255 is white. The two entries also confirm that there is one page of puzzles and one of
    // solutions.
    EXPECT_EQ(darkest, (std::vector<int>{255, 255}));

    const auto pages = wordsByPage(run("pdftotext -bbox " + sheet.path() + " -"));
    ASSERT_EQ(pages.size(), 2u);
    // The givens are the tallest words; each text line holds a row of two grids side by side.
    std::vector<Word> digits;
    // The height limit of 14 points leaves out the headings and the footer, and the count of 6 *
    // 81 = 486 digits confirms it.
    for (const Word& word : pages[0])
      if (word.yMax - word.yMin > 14) digits.push_back(word);
    ASSERT_EQ(digits.size(), 6u * 81);
    // Tops that differ by no more than 2 points count as one line. The rows themselves lie much
    // further apart, 8 mm being about 22.7 points.
    std::stable_sort(digits.begin(), digits.end(),
                     [](const Word& a, const Word& b) { return a.yMin < b.yMin - 2; });
    auto centre = [](const Word& word) { return (word.xMin + word.xMax) / 2; };
    // Three rows of grids with nine lines each make 27 lines, and two grids side by side put 18
    // digits on each.
    for (std::size_t row = 0; row < 27; ++row) {
      std::vector<Word> line(digits.begin() + static_cast<std::ptrdiff_t>(18 * row),
                             digits.begin() + static_cast<std::ptrdiff_t>(18 * row + 18));
      std::sort(line.begin(), line.end(),
                [&](const Word& a, const Word& b) { return centre(a) < centre(b); });
      for (const std::size_t first : {0u, 9u}) {
        // From the first centre to the ninth is eight cells, hence the division by 8. `first`
        // picks the left grid at 0 and the right one at 9.
        const double cell = (centre(line[first + 8]) - centre(line[first])) / 8;
        EXPECT_GE(cell, 8 * kMillimetre) << "row " << row + 1;
        EXPECT_LE(cell, 11 * kMillimetre) << "row " << row + 1;
      }
    }
  }
}

TEST(PrintSheet, AnEmptyCollectionIsOnePageThatSaysSo) {
  const PrintedSheet sheet(kHeader, "a4");
  const std::vector<ReadPage> pages = readPages(sheet.text());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].text.find("There are no puzzles in this collection."), std::string::npos);
  EXPECT_TRUE(pages[0].grids.empty());
  EXPECT_EQ(pages[0].footer, "made by Jostavrin Varnokel page 1 of 1");
  // The text print of an empty collection has no such sentence; it is an empty file.
  EXPECT_EQ(sheet.fake.dir.read("zamprint.txt"), "");
}

// As the text layout does: a short puzzle line leaves its missing cells empty. A solution line
// that is not 81 digits (short, with a 0, another puzzle line, the end of the file) is left out
// with a note in its place.
TEST(PrintSheet, ShortPuzzleLinesAndSolutionsThatAreNotWhole) {
  const TestPuzzle whole = testPuzzle(1);
  std::string withZero = whole.solution;
  withZero[40] = '0';
  // The eight lines make five puzzles. "123" is taken as the first one's solution, but a puzzle
  // line is not: the third puzzle is followed directly by the fourth, which has the whole
  // solution. "0050s" is the fifth, cut off by the end of the file.
  const std::string collection = kHeader + "12345678s\r\n" + "123\r\n" + whole.line() + "\r\n" +
                                 withZero + "\r\n" + whole.line() + "\r\n" + whole.line() + "\r\n" +
                                 whole.solution + "\r\n" + "0050s\r\n";
  const PrintedSheet sheet(collection, "a4");
  std::vector<ReadGrid> grids;
  for (const ReadPage& page : readPages(sheet.text()))
    grids.insert(grids.end(), page.grids.begin(), page.grids.end());
  ASSERT_EQ(grids.size(), 10u) << sheet.text();
  EXPECT_EQ(grids[0].heading, "1 · 8 givens");
  EXPECT_EQ(grids[0].digits, "12345678");
  EXPECT_EQ(grids[4].heading, "5 · 1 given");
  EXPECT_EQ(grids[4].digits, "5");
  const bool noted[] = {true, true, true, false, true};
  for (std::size_t n = 0; n < 5; ++n) {
    const ReadGrid& solution = grids[5 + n];
    EXPECT_EQ(solution.heading, std::to_string(n + 1) + " · solution");
    EXPECT_EQ(solution.words.find("no solution shown") != std::string::npos, noted[n])
        << "solution " << n + 1 << ": " << solution.words;
    // The note mentions 81 digits, and `readPages` collects that number like any digits below a
    // heading, so "81" stands for a solution left out.
    EXPECT_EQ(solution.digits, noted[n] ? "81" : whole.solution) << "solution " << n + 1;
  }
}

TEST(PrintSheet, ThePaperIsTheSystemDefaultAndA4WhereNoneIsSet) {
  testing::TempDir dir;
  dir.write("papersize", "letter\n");
  struct Case {
    // PAPERSIZE names the paper itself, while `paperconf` is the path of a file that holds the
    // name. An empty `paperconf` leaves PAPERCONF as it is.
    const char* papersize;  // null: not set
    std::string paperconf;
    const char* name;
    double width;
    double height;
  };
  const Case cases[] = {
      {"letter", "", "letter", 612, 792},
      {"A4", "", "a4", 595.276, 841.89},
      {nullptr, dir.pathOf("papersize"), "letter", 612, 792},
      {nullptr, dir.pathOf("missing"), "a4", 595.276, 841.89},  // libpaper's own is Letter
      {"no such paper", "", "a4", 595.276, 841.89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.papersize != nullptr ? c.papersize : c.paperconf);
    // A null entry has to remove the variable, since one inherited from the surrounding shell
    // would decide the result.
    if (c.papersize != nullptr) {
      ::setenv("PAPERSIZE", c.papersize, 1);
    } else {
      ::unsetenv("PAPERSIZE");
    }
    if (!c.paperconf.empty()) ::setenv("PAPERCONF", c.paperconf.c_str(), 1);
    // The paper is looked up while the variables are set, and the checks work on the copy after
    // both are cleared.
    const PaperSize paper = systemPaper();
    ::unsetenv("PAPERSIZE");
    ::unsetenv("PAPERCONF");
    EXPECT_EQ(paper.name, c.name);
    EXPECT_NEAR(paper.width, c.width, 0.01);
    EXPECT_NEAR(paper.height, c.height, 0.01);
  }
}

// A writer that fails once some bytes are through, as a full disk does.
class FailingFiles : public testing::MemoryFiles {
 public:
  std::unique_ptr<FileWriter> openWriter(std::string_view name) override {
    // Only the PDF fails. Every other name gets the ordinary writer in memory, so the print gets
    // as far as the drawn sheet.
    if (name != "zamprint.pdf") return MemoryFiles::openWriter(name);
    struct Failing : FileWriter {
      std::size_t written = 0;
      void write(std::string_view bytes) override {
        // The bytes are counted before the test, so the write that crosses the limit is the one
        // that throws: 1500 bytes pass, and 600 more make 2100 and fail.
        written += bytes.size();
        if (written > 2000)
          throw FatalError("zamprint.pdf", "cannot write: No space left on device");
      }
      // Reaching this after the error would put a broken PDF in place, so the call itself fails
      // the test.
      void commit() override { ADD_FAILURE() << "committed after a failed write"; }
    };
    return std::make_unique<Failing>();
  }
};

// Twenty puzzles make a PDF well past the 2000 bytes that the writer lets through.
TEST(PrintSheet, AFailedWriteEndsThePrintWithTheFileAndTheReason) {
  FailingFiles files;
  files.replace("verzam.txt", collectionOf(20), Durability::Kept);
  try {
    reprintCollection(files);
    // Reached only if the print returns normally, which would mean that the write error was
    // swallowed.
    ADD_FAILURE() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.file(), "zamprint.pdf");
    EXPECT_EQ(error.message(), "cannot write: No space left on device");
  }
  EXPECT_FALSE(files.exists("zamprint.pdf"));
}

}  // namespace
}  // namespace sudoku
