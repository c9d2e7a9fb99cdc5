#include "driver/grid_file.hpp"

#include "driver/fields.hpp"
#include "driver/number_format.hpp"

namespace sudoku {

GridLines readGridLines(Files& files, std::string_view name) {
  FieldReader reader = openFieldReader(files, name);
  GridLines lines;
  for (std::string& line : lines) line = readTextField(reader);
  return lines;
}

Grid gridFromLines(const GridLines& lines) {
  Grid grid{};
  for (std::size_t r = 1; r <= 9; ++r) {
    const std::string& line = lines[r - 1];
    for (std::size_t c = 1; c <= 9 && c <= line.size(); ++c) {
      const char ch = line[c - 1];
      if (ch >= '1' && ch <= '9') grid[r][c] = static_cast<std::int16_t>(ch - '0');
    }
  }
  return grid;
}

Grid readGridFile(Files& files, std::string_view name) {
  return gridFromLines(readGridLines(files, name));
}

std::string gridFileText(const Grid& grid) {
  std::string text;
  text.reserve(9 * 11);
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) text += static_cast<char>('0' + grid[r][c]);
    text += kLineEnd;
  }
  return text;
}

std::string gridNumberRows(const Grid& grid) {
  std::string text;
  text.reserve(9 * 29);
  for (std::size_t r = 1; r <= 9; ++r) {
    for (std::size_t c = 1; c <= 9; ++c) text += formatConsoleNumber(grid[r][c]);
    text += kLineEnd;
  }
  return text;
}

void writeGridFile(Files& files, std::string_view name, const Grid& grid, Durability durability) {
  files.replace(name, gridFileText(grid), durability);
}

void writeGridFileWithTrailer(Files& files, std::string_view name, const Grid& grid) {
  std::string text = gridFileText(grid);
  appendLine(text, "");
  appendLine(text, name);
  text += gridNumberRows(grid);
  // Only the working files qsolv.txt and best.txt carry a trailer.
  files.replace(name, text, Durability::Working);
}

void copyGridLines(Files& files, std::string_view source, std::string_view destination,
                   Durability durability) {
  std::string text;
  for (const std::string& line : readGridLines(files, source)) appendLine(text, line);
  files.replace(destination, text, durability);
}

std::string oneLineGrid(const GridLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace sudoku
