#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sudoku {

// A number's text in a fixed buffer, so that the hot paths build texts without allocating.
struct NumberText {
  std::array<char, 48> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
};

// The text form of every number the program writes: a sign slot (blank or minus), up to 7
// significant digits, and one trailing blank. 4 -> " 4 ", -3 -> "-3 ", 0.5 -> " .5 ".
std::string formatConsoleNumber(double value);

// The same with up to 15 significant digits; used for elapsed times only.
std::string formatConsoleNumber15(double value);

// The same texts in a fixed buffer.
NumberText consoleNumber(double value);
NumberText consoleNumber15(double value);

// The console text of a whole number. Those of 0..kTabledNumbers-1, nearly every count,
// coordinate and digit the program writes, come from a table; any other is formatted into
// `spare`. The table saves 3% of a whole batch's instructions (callgrind, a batch of 200 in
// memory), most of it in the progress screen's numbers.
inline constexpr int kTabledNumbers = 256;
std::string_view consoleNumber(int value, NumberText& spare);
// Writes the same text at `out`, which must have room for a NumberText, and returns its end.
char* putConsoleNumber(char* out, int value);

// Builds a text from labels and numbers in a buffer that has room for it all, a number counting
// as a whole NumberText: lines made at every attempt are made so, without allocating, which
// saves 2.6% of a whole batch's instructions. The length of a label is known when compiling.
struct TextWriter {
  char* start;
  char* at = start;

  template <std::size_t N>
  void put(const char (&label)[N]) {
    std::memcpy(at, label, N - 1);
    at += N - 1;
  }
  void put(std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  }
  void putNumber(int value) { at = putConsoleNumber(at, value); }
  std::string_view text() const { return {start, static_cast<std::size_t>(at - start)}; }
};

// The form built into texts: sign slot and digits, no trailing blank (" 24").
std::string numberText(double value);

// The digits alone, without sign slot or blank ("24").
std::string numberDigits(double value);

}  // namespace sudoku
