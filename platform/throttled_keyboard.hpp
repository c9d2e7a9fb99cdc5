#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/monotonic_clock.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// A keyboard asked at most once every kAskInterval: a poll in between costs no system call and
// finds no key, unless the last ask found more keys than one, which it keeps and hands out one
// a poll, in order. A batch polls thousands of times a second; the keys still go one a poll.
// Waits for a key take the kept keys first, then wait on the keyboard. On a terminal a batch of
// 1000 puzzles took 1.6 times as long asking at every poll (1.53 s against 0.93 s).
class ThrottledKeyboard : public Keyboard {
 public:
  static constexpr double kAskInterval = 0.005;

  ThrottledKeyboard(Keyboard& keys, MonotonicClock& clock) : keys_(keys), clock_(clock) {}

  std::optional<char> poll() override;
  std::optional<char> waitForKey() override;

 private:
  std::optional<char> takeKept();

  Keyboard& keys_;
  MonotonicClock& clock_;
  bool asked_ = false;
  double lastAsk_ = 0;
  std::array<char, 256> kept_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace sudoku
