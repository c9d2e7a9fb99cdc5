#pragma once

// The 81 cells and the 27 units. Cells are numbered k = 9 (r-1) + (c-1), 0..80, row by row.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sudoku {

inline constexpr int kCells = 81;

inline constexpr int cellIndex(int r, int c) {
  return 9 * (r - 1) + (c - 1);
}

// One unit: its nine cells in the order the searches take them.
using UnitCells = std::array<std::uint8_t, 9>;

// The 27 units: rows 1..9, columns 1..9, then the boxes with box rows 1-3, 4-6, 7-9 outer and
// box columns inner, each box's cells row by row.
struct Units {
  UnitCells row[9];
  UnitCells column[9];
  UnitCells box[9];
  // The units of each cell, 0..8 in the orders above.
  std::uint8_t rowOf[kCells];
  std::uint8_t columnOf[kCells];
  std::uint8_t boxOf[kCells];
};

inline constexpr Units kUnits = [] {
  Units units{};
  for (int k = 0; k < kCells; ++k) {
    const int r = k / 9;
    const int c = k % 9;
    const int b = 3 * (r / 3) + c / 3;
    units.row[r][static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(k);
    units.column[c][static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(k);
    units.box[b][static_cast<std::size_t>(3 * (r % 3) + c % 3)] = static_cast<std::uint8_t>(k);
    units.rowOf[k] = static_cast<std::uint8_t>(r);
    units.columnOf[k] = static_cast<std::uint8_t>(c);
    units.boxOf[k] = static_cast<std::uint8_t>(b);
  }
  return units;
}();

// The row and the column of cell k, 1..9.
inline int rowOf(int k) {
  return kUnits.rowOf[k] + 1;
}
inline int columnOf(int k) {
  return kUnits.columnOf[k] + 1;
}

}  // namespace sudoku
