#pragma once

// Digit sets as 9-bit masks, bit d-1 for digit d, and the cell fields read or written as masks.
// Inside the solver only: the table stays the record, masks are how a pass goes through it.

#include <bit>
#include <cstdint>
#include <cstring>

#include "solver/solver.hpp"

namespace sudoku {

// One cell of a unit, as the searches list a unit's nine cells in their order.
struct CellAt {
  int r;
  int c;
};

inline constexpr std::uint16_t kAllDigits = 0x1ff;

// The candidates of every cell as masks by [r][c], kept equal to the table during a pass.
struct CandidateMasks {
  std::uint16_t of[10][10];
};

// The nine boxes as the passes take them: box rows 1-3, 4-6, 7-9 outer, box columns inner.
template <class F>
void forEachBox(F&& visit) {
  for (int rowFirst = 1; rowFirst <= 7; rowFirst += 3) {
    for (int colFirst = 1; colFirst <= 7; colFirst += 3) {
      visit(rowFirst, rowFirst + 2, colFirst, colFirst + 2);
    }
  }
}

inline constexpr std::uint16_t digitBit(int d) {
  return static_cast<std::uint16_t>(1u << (d - 1));
}
inline constexpr bool isDigit(int d) {
  return d >= 1 && d <= 9;
}
// The highest digit of a non-empty mask.
inline int highestDigit(std::uint16_t mask) {
  return std::bit_width(mask);
}

// The digits whose candidate entry is set: a candidate holds 0 or its own digit.
inline std::uint16_t candidateMask(const CellTable& table, int r, int c) {
  const auto& layers = table.entry[r][c];
  unsigned mask = 0;
  for (int d = 1; d <= 9; ++d) {
    mask |= static_cast<unsigned>(layers[d][0] != 0) << (d - 1);
  }
  return static_cast<std::uint16_t>(mask);
}

inline CandidateMasks candidateMasks(const CellTable& table) {
  CandidateMasks masks{};
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) masks.of[r][c] = candidateMask(table, r, c);
  }
  return masks;
}

inline void writeCandidates(CellTable& table, int r, int c, std::uint16_t mask) {
  auto& layers = table.entry[r][c];
  for (int d = 1; d <= 9; ++d) {
    layers[d][0] = (mask & digitBit(d)) != 0 ? static_cast<std::int16_t>(d) : std::int16_t{0};
  }
}

inline void clearCellCandidates(CellTable& table, int r, int c) {
  writeCandidates(table, r, c, 0);
}

// The digits whose pair mark is set.
inline std::uint16_t pairMarkMask(const CellTable& table, int r, int c) {
  const std::int16_t* marks = &table.entry[r][c][kPairMarkLayer][1];
  // Most cells carry no mark: test the nine at once before looking at each.
  std::uint64_t first8[2];
  std::memcpy(first8, marks, sizeof first8);
  if ((first8[0] | first8[1] | static_cast<std::uint16_t>(marks[8])) == 0) return 0;
  unsigned mask = 0;
  for (int d = 1; d <= 9; ++d) mask |= static_cast<unsigned>(marks[d - 1] != 0) << (d - 1);
  return static_cast<std::uint16_t>(mask);
}

// The steps of a pass on the pass's masks. The named operations are these run on masks read
// from the table; solve runs them on masks it keeps through the pass.

// clearCandidates followed by computeCandidates, in one sweep; `masks` receives the result.
void recomputeCandidates(CellTable& table, CandidateMasks& masks);
void hiddenSinglesInRows(CellTable& table, CandidateMasks& masks);
void hiddenSinglesInColumns(CellTable& table, CandidateMasks& masks);
void hiddenSinglesInBox(CellTable& table, CandidateMasks& masks, int rowFirst, int rowLast,
                        int colFirst, int colLast);
// Per cell: applyPairMarks, then its text as rebuildCandidateTexts makes it, then the
// naked-single test of placeNakedSingles. Each touches only its own cell, so running the three
// cell by cell gives what running each over all cells gives.
std::uint16_t applyCellPairMarks(CellTable& table, int r, int c, std::uint16_t candidates);
void writeCellText(CandidateText& text, std::int16_t value, std::uint16_t candidates);
bool placeCellNakedSingle(CellTable& table, int r, int c, std::uint16_t candidates);

}  // namespace sudoku
