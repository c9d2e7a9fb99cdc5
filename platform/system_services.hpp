#pragma once

#include <cstdint>
#include <random>

#include "platform/platform.hpp"

namespace sudoku {

// Local time of day from the system clock.
class SystemClock : public Clock {
 public:
  double timeOfDay() override;

 private:
  // The local time of day depends on the whole seconds alone: worked out once for each.
  std::int64_t second_ = -1;
  int secondOfDay_ = 0;
};

// A 64-bit Mersenne Twister; each draw keeps its top 53 bits.
class SystemRandom : public Random {
 public:
  void seed(double timeOfDay) override;
  double next() override;

 private:
  std::mt19937_64 engine_{0x5eed};
};

}  // namespace sudoku
