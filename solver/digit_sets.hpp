#pragma once

// Sets of digits as 9-bit masks, bit d-1 for digit d.

#include <bit>
#include <cstdint>

namespace sudoku {

inline constexpr std::uint16_t kAllDigits = 0x1ff;

inline constexpr std::uint16_t digitBit(int d) {
  return static_cast<std::uint16_t>(1u << (d - 1));
}
inline constexpr bool isDigit(int d) {
  return d >= 1 && d <= 9;
}
// The highest digit of a non-empty mask.
inline int highestDigit(unsigned mask) {
  return std::bit_width(mask);
}
// The digit of a set that holds exactly one; with no digit to look for, no test for none.
inline int onlyDigit(unsigned oneDigit) {
  return __builtin_ctz(oneDigit) + 1;
}
// The bit of a cell value, none for a value that is not a digit.
inline std::uint16_t valueBit(std::int16_t v) {
  return isDigit(v) ? digitBit(v) : std::uint16_t{0};
}

inline bool exactlyOneDigit(unsigned mask) {
  return mask != 0 && (mask & (mask - 1)) == 0;
}
inline bool exactlyTwoDigits(unsigned mask) {
  const unsigned rest = mask & (mask - 1);
  return rest != 0 && (rest & (rest - 1)) == 0;
}

// The digits with one possible cell in a unit, and with two or more, as its cells are added.
struct DigitCounts {
  unsigned once = 0;
  unsigned twice = 0;
  void add(unsigned digits) {
    twice |= once & digits;
    once |= digits;
  }
  void add(DigitCounts more) {
    twice |= more.twice | (once & more.once);
    once |= more.once;
  }
  unsigned single() const { return once & ~twice; }
};

}  // namespace sudoku
