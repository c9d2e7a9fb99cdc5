#include "platform/system_services.hpp"

#include <cstring>
#include <ctime>

namespace sudoku {

double SystemClock::timeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec != second_) {
    tm local{};
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    second_ = now.tv_sec;
    secondOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }
  return static_cast<double>(secondOfDay_) + static_cast<double>(now.tv_nsec) / 1e9;
}

void SystemRandom::seed(double timeOfDay) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof timeOfDay);
  std::memcpy(&bits, &timeOfDay, sizeof bits);
  engine_.seed(bits);
}

double SystemRandom::next() {
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace sudoku
