// The log a solve leaves behind its working file.

#include "formats/solve_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/grid_file.hpp"
#include "support/phase_fixtures.hpp"

namespace sudoku {
namespace {

TEST(SolveLog, CreditTimeGridAndCountsInBothLayouts) {
  GridLines rows;
  for (std::size_t r = 0; r < 9; ++r) rows[r] = testing::kSolutionRows[r];
  SolveLog log;
  log.solved = gridFromLines(rows);
  log.elapsed = 0.05;
  log.knownCount = 80;
  log.filledCount = 81;
  log.passCount = 300;  // beyond any table of small numbers
  std::vector<std::string> expected = {"", "SOLVED by    JOSTAVRIN ", "VARNOKEL in  .05  s", "",
                                       ""};
  for (const std::string& row : testing::kSolutionRows) expected.push_back(testing::numberRow(row));
  expected.insert(expected.end(),
                  {"", "known cells  80   actual cells  81   amount loops  300   gues  0 ", ""});
  std::string text;
  appendSolveLogText(text, log);
  EXPECT_EQ(testing::linesOf(text), expected);

  log.layout = CreditLayout::OneLine;
  log.elapsed = 1234.5;
  expected.erase(expected.begin() + 2);
  expected[1] = "SOLVED by    JOSTAVRIN VARNOKEL in  1234.5  s";
  text.clear();
  appendSolveLogText(text, log);
  EXPECT_EQ(testing::linesOf(text), expected);
}

TEST(SolveLog, ElapsedTimesAreTruncatedToHundredthsAndCountOnPastMidnight) {
  EXPECT_EQ(elapsedSeconds(36000.0, 36000.999), 0.99);
  EXPECT_EQ(elapsedSeconds(36000.5, 36002.5), 2);
  EXPECT_EQ(elapsedSeconds(86399.75, 0.0546875), 0.3);
}

}  // namespace
}  // namespace sudoku
