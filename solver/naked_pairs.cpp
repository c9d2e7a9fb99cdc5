// Naked pairs: two cells of a unit with the same two-character text exclude both digits from
// every other cell of the unit. The searches only set marks; applyPairMarks makes them act.

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// A two-character text as one number, so equal pair texts give equal keys. Any other text gets
// 0: it can never be a pair, and it always differs from a pair text.
using PairKey = std::uint16_t;

PairKey pairKey(const CandidateText& text) {
  if (text.length != 2) return 0;
  return static_cast<PairKey>(static_cast<unsigned char>(text.chars[0]) << 8 |
                              static_cast<unsigned char>(text.chars[1]));
}

void markDigit(CellTable& table, const CellAt& cell, int d) {
  if (isDigit(d)) pairMark(table, cell.r, cell.c, d) = static_cast<std::int16_t>(d);
}

// Marks the pair's two digits in every cell of the unit whose text differs from the pair's.
void markPair(Solver& solver, const CellAt (&cells)[9], const PairKey (&keys)[9], PairKey pair) {
  const int pairFirst = (pair >> 8) - '0';
  const int pairSecond = (pair & 0xff) - '0';
  for (int k = 0; k < 9; ++k) {
    if (keys[k] == pair) continue;
    markDigit(solver.cells, cells[k], pairFirst);
    markDigit(solver.cells, cells[k], pairSecond);
  }
}

struct UnitKeys {
  CellAt cells[9];
  PairKey keys[9];
};

// Rows and columns mark every pair they hold: marks only accumulate, so the order in which the
// search meets its pairs does not matter, only which pairs there are.
void markEveryPair(Solver& solver, const UnitKeys& unit) {
  for (int i = 0; i < 8; ++i) {
    const PairKey key = unit.keys[i];
    if (key == 0) continue;
    bool seenBefore = false;
    for (int j = 0; j < i && !seenBefore; ++j) seenBefore = unit.keys[j] == key;
    bool seenAfter = false;
    for (int j = i + 1; j < 9 && !seenAfter; ++j) seenAfter = unit.keys[j] == key;
    if (seenAfter && !seenBefore) markPair(solver, unit.cells, unit.keys, key);
  }
}

}  // namespace

std::uint16_t applyCellPairMarks(CellTable& table, int r, int c, std::uint16_t candidates) {
  if (candidates == 0) return 0;  // marks on a cell without candidates change nothing
  const unsigned removed = candidates & pairMarkMask(table, r, c);
  for (unsigned digits = removed; digits != 0; digits &= digits - 1) {
    candidate(table, r, c, 1 + std::countr_zero(digits)) = 0;
  }
  return static_cast<std::uint16_t>(candidates & ~removed);
}

void applyPairMarks(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) applyCellPairMarks(table, r, c, candidateMask(table, r, c));
  }
}

void nakedPairsInRows(Solver& solver) {
  for (int r = 1; r <= 9; ++r) {
    UnitKeys unit;
    for (int k = 0; k < 9; ++k) {
      unit.cells[k] = {r, k + 1};
      unit.keys[k] = pairKey(solver.texts[r][k + 1]);
    }
    markEveryPair(solver, unit);
  }
}

void nakedPairsInColumns(Solver& solver) {
  for (int c = 1; c <= 9; ++c) {
    UnitKeys unit;
    for (int k = 0; k < 9; ++k) {
      unit.cells[k] = {k + 1, c};
      unit.keys[k] = pairKey(solver.texts[k + 1][c]);
    }
    markEveryPair(solver, unit);
  }
}

void nakedPairsInBox(Solver& solver, int rowFirst, int rowLast, int colFirst, int colLast) {
  UnitKeys unit;
  int k = 0;
  for (int r = rowFirst; r <= rowLast; ++r) {
    for (int c = colFirst; c <= colLast; ++c, ++k) {
      unit.cells[k] = {r, c};
      unit.keys[k] = pairKey(solver.texts[r][c]);
    }
  }
  // A box marks one pair only: the last match of its i < j search, which is the pair whose
  // first cell comes latest.
  for (int i = 7; i >= 0; --i) {
    if (unit.keys[i] == 0) continue;
    for (int j = i + 1; j < 9; ++j) {
      if (unit.keys[j] == unit.keys[i]) {
        markPair(solver, unit.cells, unit.keys, unit.keys[i]);
        return;
      }
    }
  }
}

}  // namespace sudoku
