/*
 * Turns two monotonic system clocks into fractional seconds, keeping no state between calls.
 */
#include "platform/monotonic_clock.hpp"

#include <chrono>
#include <ctime>

namespace sudoku {

double SteadyClock::seconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

double CoarseClock::seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  // The nanoseconds supply the fraction: 2 s and 500000000 ns give 2.5.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace sudoku
