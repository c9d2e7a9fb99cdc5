#include "formats/fields.hpp"

#include <array>
#include <charconv>
#include <cstdlib>

#include "platform/fatal_error.hpp"

namespace sudoku {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kTab = '\t';

bool isDecimalDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

char current(const FieldReader& reader) {
  return reader.text[reader.position];
}

void requireCharacter(const FieldReader& reader) {
  if (atEndOfFile(reader)) throw FatalError(reader.name, "read past the end of the file");
}

void skipBlanks(FieldReader& reader) {
  while (!atEndOfFile(reader) && current(reader) == ' ') ++reader.position;
}

// Consumes one comma, or one CR with the LF directly after it, when one is next.
void consumeSeparator(FieldReader& reader) {
  if (atEndOfFile(reader)) return;
  if (current(reader) == ',') {
    ++reader.position;
  } else if (current(reader) == kCR) {
    ++reader.position;
    if (!atEndOfFile(reader) && current(reader) == kLF) ++reader.position;
  }
}

// After a number or a quoted text: blanks, TABs and LFs, then one separator.
void finishField(FieldReader& reader) {
  while (!atEndOfFile(reader) &&
         (current(reader) == ' ' || current(reader) == kTab || current(reader) == kLF))
    ++reader.position;
  consumeSeparator(reader);
}

// Collects characters up to one that `ends` the field; LF and TAB on the way are dropped.
template <class Ends>
std::string collectUnquoted(FieldReader& reader, Ends ends) {
  const std::size_t start = reader.position;
  bool dropped = false;
  for (; !atEndOfFile(reader) && !ends(current(reader)); ++reader.position)
    dropped = dropped || current(reader) == kLF || current(reader) == kTab;
  if (!dropped) return reader.text.substr(start, reader.position - start);
  std::string field;
  for (std::size_t i = start; i < reader.position; ++i)
    if (reader.text[i] != kLF && reader.text[i] != kTab) field += reader.text[i];
  return field;
}

// Length of the decimal number at the start of `text`: sign, digits, point, fraction, exponent.
std::size_t numberPrefixLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < text.size() && isDecimalDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && isDecimalDigit(text[i]); ++i) ++digits;
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDecimalDigit(text[j])) {
      for (; j < text.size() && isDecimalDigit(text[j]); ++j) {
      }
      i = j;
    }
  }
  return i;
}

double parseNumber(std::string_view text) {
  const std::size_t length = numberPrefixLength(text);
  if (length == 0) return 0;
  std::string_view number = text.substr(0, length);
  const bool negative = number.front() == '-';
  if (number.front() == '+' || negative) number.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: infinity or zero, as the C library gives them.
    value = std::strtod(std::string(number).c_str(), nullptr);
  }
  return negative ? -value : value;
}

}  // namespace

FieldReader openFieldReader(Files& files, std::string_view name) {
  return FieldReader{std::string(name), files.read(name), 0};
}

void reopenFieldReader(FieldReader& reader, Files& files, std::string_view name) {
  reopenFieldReader(reader, name, files.readView(name, reader.text));
}

void reopenFieldReader(FieldReader& reader, std::string_view name, std::string_view content) {
  reader.name.assign(name);
  if (content.data() != reader.text.data() || content.size() != reader.text.size())
    reader.text.assign(content);
  reader.position = 0;
}

namespace {

// The characters that end a plain text field, or make it not plain.
constexpr std::array<bool, 256> kNotPlain = [] {
  std::array<bool, 256> notPlain{};
  for (const char ch : {kCR, ',', kLF, kTab, '"'}) notPlain[static_cast<unsigned char>(ch)] = true;
  return notPlain;
}();

}  // namespace

void readTextField(FieldReader& reader, std::string& field) {
  requireCharacter(reader);
  // Nearly every field is a plain line: no blank first, no quote, no LF or TAB inside.
  const std::string& text = reader.text;
  const std::size_t from = reader.position;
  std::size_t end = from;
  while (end < text.size() && !kNotPlain[static_cast<unsigned char>(text[end])]) ++end;
  const bool plain = (end == text.size() || text[end] == kCR || text[end] == ',') &&
                     (end == from || text[from] != ' ');
  if (plain) {
    reader.position = end;
    field.assign(text, from, end - from);
    consumeSeparator(reader);
    return;
  }
  skipBlanks(reader);
  if (!atEndOfFile(reader) && current(reader) == '"') {
    const std::size_t start = reader.position + 1;
    std::size_t close = reader.text.find('"', start);
    if (close == std::string::npos) close = reader.text.size();
    reader.position = close < reader.text.size() ? close + 1 : close;
    field.assign(reader.text, start, close - start);
    finishField(reader);
    return;
  }
  field = collectUnquoted(reader, [](char ch) { return ch == ',' || ch == kCR; });
  consumeSeparator(reader);
}

std::string readTextField(FieldReader& reader) {
  std::string field;
  readTextField(reader, field);
  return field;
}

double readNumberField(FieldReader& reader) {
  requireCharacter(reader);
  skipBlanks(reader);
  const std::string field =
      collectUnquoted(reader, [](char ch) { return ch == ' ' || ch == ',' || ch == kCR; });
  finishField(reader);
  return parseNumber(field);
}

bool atEndOfFile(const FieldReader& reader) {
  return reader.position >= reader.text.size();
}

}  // namespace sudoku
