/*
 * Spreads one drain of the keyboard over later polls; next_ and end_ bound the part of kept_ still
 * to hand out.
 */
#include "platform/throttled_keyboard.hpp"

namespace sudoku {

std::optional<char> ThrottledKeyboard::takeKept() {
  if (next_ == end_) return std::nullopt;
  return kept_[next_++];
}

std::optional<char> ThrottledKeyboard::poll() {
  if (const std::optional<char> key = takeKept()) return key;
  const double now = clock_.seconds();
  // After an ask at 2.000, a poll at 2.004 finds nothing.
  if (asked_ && now - lastAsk_ < kAskInterval) return std::nullopt;
  asked_ = true;
  lastAsk_ = now;
  const std::optional<char> key = keys_.poll();
  if (!key) return std::nullopt;
  // Whatever else is waiting now is kept for the polls that follow.
  next_ = 0;
  end_ = 0;
  // When kept_ is full, further keys stay unread in keys_.
  while (end_ < kept_.size()) {
    const std::optional<char> more = keys_.poll();
    if (!more) break;
    kept_[end_++] = *more;
  }
  return key;
}

std::optional<char> ThrottledKeyboard::waitForKey() {
  if (const std::optional<char> key = takeKept()) return key;
  return keys_.waitForKey();
}

}  // namespace sudoku
