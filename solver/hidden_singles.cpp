// Hidden singles: a digit with exactly one possible cell in a unit is placed there.

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// One unit, its nine cells in the order the search takes them. Places at most one digit: the
// highest whose count is exactly 1. Counts are not updated after the placement.
void searchUnit(CellTable& table, CandidateMasks& masks, const CellAt (&cells)[9]) {
  unsigned once = 0;
  unsigned twice = 0;
  for (const CellAt& cell : cells) {
    const unsigned digits = masks.of[cell.r][cell.c];
    twice |= once & digits;
    once |= digits;
  }
  const auto single = static_cast<std::uint16_t>(once & ~twice);
  if (single == 0) return;
  const int singleDigit = highestDigit(single);
  for (const CellAt& cell : cells) {
    if ((masks.of[cell.r][cell.c] & digitBit(singleDigit)) != 0) {
      value(table, cell.r, cell.c) = static_cast<std::int16_t>(singleDigit);
      clearCellCandidates(table, cell.r, cell.c);
      masks.of[cell.r][cell.c] = 0;
      return;
    }
  }
}

}  // namespace

void hiddenSinglesInRows(CellTable& table, CandidateMasks& masks) {
  for (int r = 1; r <= 9; ++r) {
    CellAt cells[9];
    for (int k = 0; k < 9; ++k) cells[k] = {r, k + 1};
    searchUnit(table, masks, cells);
  }
}

void hiddenSinglesInColumns(CellTable& table, CandidateMasks& masks) {
  for (int c = 1; c <= 9; ++c) {
    CellAt cells[9];
    for (int k = 0; k < 9; ++k) cells[k] = {k + 1, c};
    searchUnit(table, masks, cells);
  }
}

void hiddenSinglesInBox(CellTable& table, CandidateMasks& masks, int rowFirst, int rowLast,
                        int colFirst, int colLast) {
  CellAt cells[9];
  int k = 0;
  for (int r = rowFirst; r <= rowLast; ++r) {
    for (int c = colFirst; c <= colLast; ++c) cells[k++] = {r, c};
  }
  searchUnit(table, masks, cells);
}

void hiddenSinglesInRows(CellTable& table) {
  CandidateMasks masks = candidateMasks(table);
  hiddenSinglesInRows(table, masks);
}

void hiddenSinglesInColumns(CellTable& table) {
  CandidateMasks masks = candidateMasks(table);
  hiddenSinglesInColumns(table, masks);
}

void hiddenSinglesInBox(CellTable& table, int rowFirst, int rowLast, int colFirst, int colLast) {
  CandidateMasks masks = candidateMasks(table);
  hiddenSinglesInBox(table, masks, rowFirst, rowLast, colFirst, colLast);
}

}  // namespace sudoku
