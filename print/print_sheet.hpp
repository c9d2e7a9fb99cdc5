#pragma once

#include <string>

#include "platform/platform.hpp"
#include "print/paper.hpp"

namespace sudoku {

inline constexpr int kPuzzlesPerPage = 6;     // two columns of three
inline constexpr int kSolutionsPerPage = 12;  // three columns of four

// What the drawn sheet needs to know before its first page: the footer of every page shows the
// credit line and the number of pages.
struct CollectionCount {
  int puzzles = 0;
  std::string creditLine;
};

// The puzzle pages, then the solution pages; one page, saying there are none, for no puzzle.
int printSheetPages(int puzzles);

// Draws zamprint.pdf from verzam.txt on `paper`, page by page: the puzzles in collection order,
// then their solutions, each grid under its number in the collection. Reads the collection
// twice, a piece at a time, so that memory does not grow with it.
void writePrintSheet(Files& files, const PaperSize& paper, const CollectionCount& count);

}  // namespace sudoku
