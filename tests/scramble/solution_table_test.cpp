#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "formats/grid_file.hpp"
#include "scramble/scramble.hpp"
#include "support/fakes.hpp"
#include "support/grid_checks.hpp"

namespace sudoku {
namespace {

TEST(SolutionTable, FixedEntriesStandAsGiven) {
  const struct {
    int k;
    std::string_view text;
  } cases[] = {
      {1, "468931527751624839392578461134756298289413675675289314846192753513867942927345186"},
      {2, "317849265245736891869512473456398712732164958981257634174925386693481527528673149"},
      {101, "927315864384276591615498372798631425143952687562847913856124739431789256279563148"},
      {102, "573291486694583721281674395439126857712845963865739142327458619158967234946312578"},
  };
  for (const auto& c : cases) EXPECT_EQ(solutionEntry(c.k), c.text) << "entry " << c.k;
}

TEST(SolutionTable, EveryEntryIsADistinctValidSolution) {
  std::set<std::string_view> seen;
  for (int k = 1; k <= kSolutionCount; ++k) {
    const std::string_view entry = solutionEntry(k);
    ASSERT_EQ(entry.size(), 81u) << "entry " << k;
    EXPECT_EQ(entry.find_first_not_of("123456789"), std::string_view::npos) << "entry " << k;
    EXPECT_TRUE(isValidSolution(gridOfLine(entry))) << "entry " << k;
    EXPECT_TRUE(seen.insert(entry).second) << "entry " << k << " repeats an earlier one";
  }
}

TEST(PickSolution, OneDrawChoosesAnEntryFromTheFirstHundred) {
  const struct {
    double draw;
    int k;
  } cases[] = {
      {0.0, 1},
      {0.00999, 1},
      {0.01, 2},
      {0.5, 51},
      {0.995, 100},
      {std::nextafter(1.0, 0.0), 100},  // the largest draw still never reaches 101 or 102
  };
  for (const auto& c : cases) {
    testing::FakePlatform fake;
    fake.random.push(c.draw);
    const Grid picked = pickSolution(fake.platform);
    EXPECT_EQ(fake.random.drawsMade(), 1) << "draw " << c.draw;
    EXPECT_EQ(gridFileText(picked), nineLineForm(solutionEntry(c.k))) << "draw " << c.draw;
  }
}

}  // namespace
}  // namespace sudoku
