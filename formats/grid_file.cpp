#include "formats/grid_file.hpp"

#include <array>
#include <cstring>

#include "formats/number_format.hpp"

namespace sudoku {

namespace {

constexpr std::size_t kGridLineLength = 9 + kLineEnd.size();
constexpr std::size_t kDigitLinesLength = 9 * kGridLineLength;

// What nine lines of nine digits, each ended by CR LF, hold byte by byte: as the program writes
// its grid files. Each such line reads as one plain text field, its digits.
struct DigitLinesForm {
  std::array<unsigned char, kDigitLinesLength> low;
  std::array<unsigned char, kDigitLinesLength> span;  // above low
};
constexpr DigitLinesForm kDigitLinesForm = [] {
  DigitLinesForm form{};
  for (std::size_t i = 0; i < kDigitLinesLength; ++i) {
    const std::size_t column = i % kGridLineLength;
    form.low[i] = static_cast<unsigned char>(column < 9 ? '0' : kLineEnd[column - 9]);
    form.span[i] = column < 9 ? 9 : 0;
  }
  return form;
}();

// Reads the grid when the text begins with nine lines of nine digits; false for any other text.
bool readDigitLines(std::string_view text, Grid& grid) {
  if (text.size() < kDigitLinesLength) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  bool odd = false;
  for (std::size_t i = 0; i < kDigitLinesLength; ++i)
    odd |= static_cast<unsigned char>(bytes[i] - kDigitLinesForm.low[i]) > kDigitLinesForm.span[i];
  if (odd) return false;
  for (std::size_t r = 1; r <= 9; ++r) {
    const unsigned char* line = bytes + (r - 1) * kGridLineLength;
    for (std::size_t c = 1; c <= 9; ++c) grid[r][c] = static_cast<std::int16_t>(line[c - 1] - '0');
  }
  return true;
}

bool beginsWith(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && std::memcmp(text.data(), head.data(), head.size()) == 0;
}

// The first nine lines of `content` as the field reader reads them.
void readLines(FieldReader& reader, std::string_view name, std::string_view content,
               GridLines& lines) {
  Grid grid;
  if (readDigitLines(content, grid)) {
    for (std::size_t r = 0; r < 9; ++r) lines[r].assign(content.data() + r * kGridLineLength, 9);
    return;
  }
  reopenFieldReader(reader, name, content);
  skipByteOrderMark(reader);  // a user's grid from an editor that writes one
  for (std::string& line : lines) readTextField(reader, line);
}

// The lines as a copy writes them, each unchanged and ended by CR LF.
void joinLines(std::string& text, const GridLines& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + kLineEnd.size();
  text.resize(size);
  char* at = text.data();
  for (const std::string& line : lines) {
    std::memcpy(at, line.data(), line.size());
    at += line.size();
    std::memcpy(at, kLineEnd.data(), kLineEnd.size());
    at += kLineEnd.size();
  }
}

}  // namespace

GridLines readGridLines(Files& files, std::string_view name) {
  FieldReader reader;
  GridLines lines;
  readLines(reader, name, files.readView(name, reader.text), lines);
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

Grid readGridHead(GridFileBuffers& buffers, Files& files, std::string_view name) {
  const std::string_view content = files.readView(name, buffers.reader.text);
  const TrailerText& written = buffers.trailer;
  if (written.patchable &&
      beginsWith(content, std::string_view(written.text).substr(0, kDigitLinesLength))) {
    buffers.lines.assign(written.text, 0, kDigitLinesLength);
    buffers.linesGrid = written.grid;
    buffers.linesDecoded = true;
    return written.grid;
  }
  if (buffers.linesDecoded && beginsWith(content, buffers.lines)) return buffers.linesGrid;
  Grid grid{};
  buffers.linesDecoded = readDigitLines(content, grid);
  if (buffers.linesDecoded) {
    buffers.lines.assign(content.data(), kDigitLinesLength);
    buffers.linesGrid = grid;
    return grid;
  }
  readLines(buffers.reader, name, content, buffers.fields);
  joinLines(buffers.lines, buffers.fields);
  return gridFromLines(buffers.fields);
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

std::string gridNumberRows(const Grid& grid) {
  std::string text;
  text.reserve(9 * 29);
  appendGridNumberRows(text, grid);
  return text;
}

void writeGridFile(Files& files, std::string_view name, const Grid& grid, Durability durability) {
  files.replace(name, gridFileText(grid), durability);
}

namespace {

void makeTrailerText(TrailerText& trailer, std::string_view name, const Grid& grid) {
  std::string& text = trailer.text;
  text.clear();
  appendGridFileText(text, grid);
  appendLine(text, "");
  appendLine(text, name);
  appendGridNumberRows(text, grid);
  trailer.name.assign(name);
  trailer.grid = grid;
  // Row 0 and column 0 carry nothing: the grid is the one a read of the text gives.
  for (std::size_t k = 0; k <= 9; ++k) trailer.grid[0][k] = trailer.grid[k][0] = 0;
  trailer.patchable = digitsOnly(grid);
}

// Rewrites the cells that differ from the grid the text was made for, in the digit lines and in
// the number rows; false, the text no longer patchable, at a value beyond 0..9.
bool patchTrailerText(TrailerText& trailer, const Grid& grid) {
  const std::size_t numberRows =
      kDigitLinesLength + kLineEnd.size() + trailer.name.size() + kLineEnd.size();
  char* const text = trailer.text.data();
  bool patched = true;
  forEachDifferentCell(trailer.grid, grid, [&](int row, int column) {
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    const std::int16_t value = grid[r][c];
    patched = patched && value >= 0 && value <= 9;
    if (!patched) return;
    const char digit = static_cast<char>('0' + value);
    text[(r - 1) * kGridLineLength + (c - 1)] = digit;
    text[numberRows + (r - 1) * kNumberRowLength + 3 * (c - 1) + 1] = digit;
    trailer.grid[r][c] = value;
  });
  trailer.patchable = patched;
  return patched;
}

}  // namespace

void writeGridFileWithTrailer(GridFileBuffers& buffers, Files& files, std::string_view name,
                              const Grid& grid) {
  TrailerText& trailer = buffers.trailer;
  if (!trailer.patchable || trailer.name != name || !patchTrailerText(trailer, grid))
    makeTrailerText(trailer, name, grid);
  // Only the working files qsolv.txt and best.txt carry a trailer.
  files.replace(name, trailer.text, Durability::Working);
}

void writeGridFileWithTrailer(Files& files, std::string_view name, const Grid& grid) {
  GridFileBuffers buffers;
  writeGridFileWithTrailer(buffers, files, name, grid);
}

void copyGridLines(GridFileBuffers& buffers, Files& files, std::string_view source,
                   std::string_view destination, Durability durability) {
  readGridHead(buffers, files, source);
  files.replace(destination, buffers.lines, durability);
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
