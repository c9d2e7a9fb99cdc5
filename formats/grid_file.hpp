#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/fields.hpp"
#include "grid/grid.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// The first nine lines of a grid file, each read as one text field, unchanged.
using GridLines = std::array<std::string, 9>;

// The last file written with a trailer, kept so that the next write of that file changes only
// the cells that differ: between two writes a phase empties one cell or two.
struct TrailerText {
  std::string name;
  Grid grid{};
  std::string text;
  bool patchable = false;  // `text` is that of `name` and `grid`, and every cell is 0..9
};

// What a phase keeps for the grid files it reads and writes at every solve, so that a solve's
// file work allocates nothing: the functions that take it work as those that do not. A grid file
// that begins as the last one written or read is not decoded again.
struct GridFileBuffers {
  FieldReader reader;
  GridLines fields;   // the lines of a file not as the program writes it
  std::string lines;  // the nine lines of the last grid file read, as a copy writes them
  Grid linesGrid{};   // their grid, when they are nine lines of nine digits
  bool linesDecoded = false;
  TrailerText trailer;
};

GridLines readGridLines(Files& files, std::string_view name);
// Character c of line r gives cell (r, c); anything but 1..9, or a missing character, is 0.
Grid gridFromLines(const GridLines& lines);
Grid readGridFile(Files& files, std::string_view name);
// Reads a grid file's first nine lines once for both uses: returns the grid readGridFile gives
// and leaves in `buffers.lines` the text that copyGridLines writes for them.
Grid readGridHead(GridFileBuffers& buffers, Files& files, std::string_view name);

// The nine-line form: nine lines of nine digits, CR LF after each.
std::string gridFileText(const Grid& grid);
void appendGridFileText(std::string& text, const Grid& grid);
// The nine rows as numbers in the console format, CR LF after each (27 characters a row).
std::string gridNumberRows(const Grid& grid);
void appendGridNumberRows(std::string& text, const Grid& grid);

void writeGridFile(Files& files, std::string_view name, const Grid& grid, Durability durability);
// The nine-line form, an empty line, the file's own name, the grid again as numbers.
void writeGridFileWithTrailer(Files& files, std::string_view name, const Grid& grid);
void writeGridFileWithTrailer(GridFileBuffers& buffers, Files& files, std::string_view name,
                              const Grid& grid);
// Replaces `destination` with the first nine lines of `source`, each written unchanged.
void copyGridLines(Files& files, std::string_view source, std::string_view destination,
                   Durability durability);
void copyGridLines(GridFileBuffers& buffers, Files& files, std::string_view source,
                   std::string_view destination, Durability durability);

// The nine lines joined, row 1 first.
std::string oneLineGrid(const GridLines& lines);

}  // namespace sudoku
