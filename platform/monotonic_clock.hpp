#pragma once

// Clocks that never go back, for the platform's own timing (the frame throttle, the key-poll
// throttle, the write-behind interval). The program's clock is the time of day (Clock).

namespace sudoku {

// Seconds from an arbitrary start.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual double seconds() = 0;
};

class SteadyClock : public MonotonicClock {
 public:
  double seconds() override;
};

// At the resolution of the system tick (a few milliseconds), read without going to the
// hardware clock: cheap enough for a check at every console write or key poll.
class CoarseClock : public MonotonicClock {
 public:
  double seconds() override;
};

}  // namespace sudoku
