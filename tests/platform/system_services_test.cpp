#include "platform/system_services.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sudoku {
namespace {

std::vector<double> draws(double seed, int count) {
  SystemRandom random;
  random.seed(seed);
  std::vector<double> out;
  for (int i = 0; i < count; ++i) out.push_back(random.next());
  return out;
}

TEST(SystemRandom, DrawsAreInTheUnitIntervalWithFiftyThreeBitsAndEvenlySpread) {
  bool finerThan32Bits = false;
  int tenths[10]{};  // rows and columns are drawn as floor(10 u)
  for (const double draw : draws(43210.25, 10000)) {
    ASSERT_GE(draw, 0.0);
    ASSERT_LT(draw, 1.0);
    const double scaled = std::ldexp(draw, 32);
    if (scaled != std::floor(scaled)) finerThan32Bits = true;
    ++tenths[static_cast<int>(draw * 10)];
  }
  EXPECT_TRUE(finerThan32Bits);
  for (const int count : tenths) {
    EXPECT_GT(count, 880);
    EXPECT_LT(count, 1120);
  }
}

TEST(SystemRandom, ASeedGivesTheSameDrawsAgain) {
  EXPECT_EQ(draws(43210.25, 100), draws(43210.25, 100));
  // Times of day a few milliseconds apart are different seeds.
  EXPECT_NE(draws(43210.25, 100), draws(43210.251, 100));
}

TEST(SystemClock, GivesATimeOfDay) {
  SystemClock clock;
  const double now = clock.timeOfDay();
  EXPECT_GE(now, 0.0);
  EXPECT_LT(now, 86401.0);
}

}  // namespace
}  // namespace sudoku
