#pragma once

// Digit sets as 9-bit masks, bit d-1 for digit d, and the cell fields read or written as masks.
// Inside the solver only: the table stays the record, masks are how the passes go through it.

#include <bit>
#include <cstdint>

#include "solver/solver.hpp"

namespace sudoku {

// One cell of a unit, as the searches list a unit's nine cells in their order.
struct CellAt {
  int r;
  int c;
};

inline constexpr std::uint16_t kAllDigits = 0x1ff;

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

inline void clearCellCandidates(CellTable& table, int r, int c) {
  auto& layers = table.entry[r][c];
  for (int d = 1; d <= 9; ++d) layers[d][0] = 0;
}

}  // namespace sudoku
