// The bookkeeping at the start of every pass: candidates from the placed values, then texts.

#include <algorithm>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

std::uint16_t valueBit(std::int16_t v) {
  return isDigit(v) ? digitBit(v) : 0;
}

struct PlacedDigits {
  std::uint16_t row[10]{};
  std::uint16_t column[10]{};
  std::uint16_t box[10][10]{};  // by the first row and first column of the box
};

PlacedDigits placedDigits(const CellTable& table) {
  PlacedDigits placed;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t bit = valueBit(value(table, r, c));
      placed.row[r] |= bit;
      placed.column[c] |= bit;
      placed.box[3 * ((r - 1) / 3) + 1][3 * ((c - 1) / 3) + 1] |= bit;
    }
  }
  return placed;
}

// The digits placed in the box that the cell's own bounds describe.
std::uint16_t boxDigits(const CellTable& table, const PlacedDigits& placed, int r, int c) {
  const auto& layers = table.entry[r][c];
  const int rowFirst = layers[kBoxRowFirstLayer][0];
  const int rowLast = layers[kBoxRowLastLayer][0];
  const int colFirst = layers[kBoxColFirstLayer][0];
  const int colLast = layers[kBoxColLastLayer][0];
  const bool standard = rowFirst % 3 == 1 && colFirst % 3 == 1 && isDigit(rowFirst) &&
                        isDigit(colFirst) && rowLast == rowFirst + 2 && colLast == colFirst + 2;
  if (standard) return placed.box[rowFirst][colFirst];
  // Bounds that setBoxBounds did not write: scan the rectangle they name.
  std::uint16_t digits = 0;
  for (int j = std::max(colFirst, 0); j <= std::min(colLast, 9); ++j) {
    for (int i = std::max(rowFirst, 0); i <= std::min(rowLast, 9); ++i) {
      digits |= valueBit(value(table, i, j));
    }
  }
  return digits;
}

}  // namespace

void clearCandidates(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) clearCellCandidates(table, r, c);
  }
}

void computeCandidates(CellTable& table) {
  // No value changes during the step, so every cell can be judged from masks built once.
  const PlacedDigits placed = placedDigits(table);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      if (value(table, r, c) != 0) continue;
      const unsigned seen = placed.row[r] | placed.column[c] | boxDigits(table, placed, r, c);
      auto& layers = table.entry[r][c];
      for (int d = 1; d <= 9; ++d) {
        layers[d][0] = (seen & digitBit(d)) != 0 ? std::int16_t{0} : static_cast<std::int16_t>(d);
      }
    }
  }
}

void rebuildCandidateTexts(Solver& solver) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      CandidateText& text = solver.texts[r][c];
      const std::int16_t v = value(solver.cells, r, c);
      if (v != 0) {
        text.chars[0] = static_cast<char>('0' + v);
        text.length = 1;
        continue;
      }
      std::uint8_t length = 0;
      for (int d = 1; d <= 9; ++d) {
        if (candidate(solver.cells, r, c, d) != 0)
          text.chars[length++] = static_cast<char>('0' + d);
      }
      text.length = length;
    }
  }
}

}  // namespace sudoku
