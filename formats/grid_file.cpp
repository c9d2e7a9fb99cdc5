#include "formats/grid_file.hpp"

#include "formats/fields.hpp"
#include "formats/number_format.hpp"

namespace sudoku {

GridLines readGridLines(std::string text, std::string_view name) {
  FieldReader reader{std::string(name), std::move(text), 0};
  skipByteOrderMark(reader);  // a user's grid from an editor that writes one
  GridLines lines;
  for (std::string& line : lines) readTextField(reader, line);
  return lines;
}

Grid gridFromLines(const GridLines& lines) {
  Grid grid{};
  for (std::size_t r = 1; r <= 9; ++r) {
    const std::string& line = lines[r - 1];
    const std::size_t count = line.size() < 9 ? line.size() : 9;
    for (std::size_t c = 1; c <= count; ++c) {
      const unsigned digit = static_cast<unsigned char>(line[c - 1] - '0');
      grid[r][c] = static_cast<std::int16_t>(digit <= 9 ? digit : 0);
    }
  }
  return grid;
}

Grid readGridFile(Files& files, std::string_view name) {
  return gridFromLines(readGridLines(files.read(name), name));
}

void appendGridFileText(std::string& text, const Grid& grid) {
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) text += static_cast<char>('0' + grid[r][c]);
    text += kLineEnd;
  }
}

std::string gridFileText(const Grid& grid) {
  std::string text;
  appendGridFileText(text, grid);
  return text;
}

void appendGridNumberRows(std::string& text, const Grid& grid) {
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) text += consoleNumber(grid[r][c]).view();
    text += kLineEnd;
  }
}

void appendGridFileWithTrailer(std::string& text, std::string_view name, const Grid& grid) {
  appendGridFileText(text, grid);
  appendLine(text, "");
  appendLine(text, name);
  appendGridNumberRows(text, grid);
}

void writeGridFile(Files& files, std::string_view name, const Grid& grid, Durability durability) {
  files.replace(name, gridFileText(grid), durability);
}

std::string oneLineGrid(const Grid& grid) {
  std::string line;
  for (std::size_t r = 1; r <= 9; ++r)
    for (std::size_t c = 1; c <= 9; ++c) line += static_cast<char>('0' + grid[r][c]);
  return line;
}

}  // namespace sudoku
