#include "driver/grid_file.hpp"

#include <array>
#include <cstring>

#include "driver/number_format.hpp"

namespace sudoku {

GridLines readGridLines(Files& files, std::string_view name) {
  GridFileBuffers buffers;
  return readGridLines(buffers, files, name);
}

namespace {

constexpr std::size_t kGridLineLength = 9 + kLineEnd.size();

// True when the text begins with nine lines of nine digits, each ended by CR LF: as the
// program writes its grid files. Each such line reads as one plain text field, its digits.
bool startsWithDigitLines(std::string_view text) {
  if (text.size() < 9 * kGridLineLength) return false;
  unsigned notDigit = 0;
  for (std::size_t r = 0; r < 9; ++r) {
    const char* line = text.data() + r * kGridLineLength;
    for (std::size_t c = 0; c < 9; ++c) notDigit |= static_cast<unsigned char>(line[c] - '0') > 9;
    notDigit |= static_cast<unsigned>(line[9] != kLineEnd[0] || line[10] != kLineEnd[1]);
  }
  return notDigit == 0;
}

}  // namespace

GridLines readGridLines(GridFileBuffers& buffers, Files& files, std::string_view name) {
  reopenFieldReader(buffers.reader, files, name);
  GridLines lines;
  const std::string& text = buffers.reader.text;
  if (startsWithDigitLines(text)) {
    for (std::size_t r = 0; r < 9; ++r) lines[r].assign(text, r * kGridLineLength, 9);
    return lines;
  }
  for (std::string& line : lines) readTextField(buffers.reader, line);
  return lines;
}

Grid gridFromLines(const GridLines& lines) {
  Grid grid{};
  for (std::size_t r = 1; r <= 9; ++r) {
    const std::string& line = lines[r - 1];
    const char* chars = line.data();
    const std::size_t count = line.size() < 9 ? line.size() : 9;
    for (std::size_t c = 1; c <= count; ++c) {
      const unsigned digit = static_cast<unsigned char>(chars[c - 1] - '0');
      grid[r][c] = static_cast<std::int16_t>(digit <= 9 ? digit : 0);
    }
  }
  return grid;
}

Grid readGridFile(Files& files, std::string_view name) {
  return gridFromLines(readGridLines(files, name));
}

void appendGridFileText(std::string& text, const Grid& grid) {
  char lines[9 * 11];
  char* at = lines;
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) *at++ = static_cast<char>('0' + grid[r][c]);
    *at++ = kLineEnd[0];
    *at++ = kLineEnd[1];
  }
  text.append(lines, sizeof lines);
}

std::string gridFileText(const Grid& grid) {
  std::string text;
  text.reserve(9 * 11);
  appendGridFileText(text, grid);
  return text;
}

namespace {

constexpr std::size_t kNumberRowLength = 9 * 3 + 2;

bool digitsOnly(const Grid& grid) {
  unsigned beyond = 0;
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) beyond |= static_cast<std::uint16_t>(grid[r][c]) > 9;
  }
  return beyond == 0;
}

// The number rows of a grid of digits 0..9, each cell " d ": 9 * kNumberRowLength characters
// and one to spare, for each cell is stored as four.
constexpr std::array<std::array<char, 4>, 10> kDigitCells = [] {
  std::array<std::array<char, 4>, 10> cells{};
  for (std::size_t d = 0; d < cells.size(); ++d)
    cells[d] = {' ', static_cast<char>('0' + d), ' ', kLineEnd[0]};
  return cells;
}();

void putDigitNumberRows(char* at, const Grid& grid) {
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c, at += 3) {
      std::memcpy(at, kDigitCells[static_cast<std::size_t>(grid[r][c])].data(), 4);
    }
    at[0] = kLineEnd[0];
    at[1] = kLineEnd[1];
    at += 2;
  }
}

}  // namespace

void appendGridNumberRows(std::string& text, const Grid& grid) {
  // A cell's digit is nearly every number written: its form is known.
  if (digitsOnly(grid)) {
    char rows[9 * kNumberRowLength + 1];
    putDigitNumberRows(rows, grid);
    text.append(rows, 9 * kNumberRowLength);
    return;
  }
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) text += consoleNumber(grid[r][c]).view();
    text += kLineEnd;
  }
}

void appendGridNumberRows(std::string& text, const Grid& grid, GridFileBuffers::NumberRows& rows) {
  if (!rows.known || rows.grid != grid) {
    rows.text.clear();
    appendGridNumberRows(rows.text, grid);
    rows.grid = grid;
    rows.known = true;
  }
  text += rows.text;
}

std::string gridNumberRows(const Grid& grid) {
  std::string text;
  text.reserve(9 * 29);
  appendGridNumberRows(text, grid);
  return text;
}

void writeGridFile(Files& files, std::string_view name, const Grid& grid, Durability durability) {
  files.replace(name, gridFileText(grid), durability);
}

void writeGridFileWithTrailer(GridFileBuffers& buffers, Files& files, std::string_view name,
                              const Grid& grid) {
  std::string& text = buffers.text;
  text.clear();
  appendGridFileText(text, grid);
  appendLine(text, "");
  appendLine(text, name);
  appendGridNumberRows(text, grid);
  // Only the working files qsolv.txt and best.txt carry a trailer.
  files.replace(name, text, Durability::Working);
}

void writeGridFileWithTrailer(Files& files, std::string_view name, const Grid& grid) {
  GridFileBuffers buffers;
  writeGridFileWithTrailer(buffers, files, name, grid);
}

void writeGridLines(GridFileBuffers& buffers, Files& files, std::string_view name,
                    const GridLines& lines, Durability durability) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + kLineEnd.size();
  std::string& text = buffers.text;
  text.resize(size);
  char* at = text.data();
  for (const std::string& line : lines) {
    std::memcpy(at, line.data(), line.size());
    at += line.size();
    std::memcpy(at, kLineEnd.data(), kLineEnd.size());
    at += kLineEnd.size();
  }
  files.replace(name, text, durability);
}

void copyGridLines(GridFileBuffers& buffers, Files& files, std::string_view source,
                   std::string_view destination, Durability durability) {
  writeGridLines(buffers, files, destination, readGridLines(buffers, files, source), durability);
}

void copyGridLines(Files& files, std::string_view source, std::string_view destination,
                   Durability durability) {
  GridFileBuffers buffers;
  copyGridLines(buffers, files, source, destination, durability);
}

std::string oneLineGrid(const GridLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace sudoku
