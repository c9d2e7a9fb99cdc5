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

// No value changes while candidates are computed, so every cell can be judged from masks
// built once. A cell with a value keeps its candidates unless `clearValued`.
void computeCells(CellTable& table, CandidateMasks& masks, bool clearValued) {
  const PlacedDigits placed = placedDigits(table);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      if (value(table, r, c) != 0) {
        if (clearValued) clearCellCandidates(table, r, c);
        masks.of[r][c] = clearValued ? std::uint16_t{0} : candidateMask(table, r, c);
        continue;
      }
      const unsigned seen = placed.row[r] | placed.column[c] | boxDigits(table, placed, r, c);
      masks.of[r][c] = static_cast<std::uint16_t>(~seen & kAllDigits);
      writeCandidates(table, r, c, masks.of[r][c]);
    }
  }
}

}  // namespace

void clearCandidates(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) clearCellCandidates(table, r, c);
  }
}

void computeCandidates(CellTable& table) {
  CandidateMasks masks;
  computeCells(table, masks, false);
}

void recomputeCandidates(CellTable& table, CandidateMasks& masks) {
  computeCells(table, masks, true);
}

void writeCellText(CandidateText& text, std::int16_t value, std::uint16_t candidates) {
  if (value != 0) {
    text.chars[0] = static_cast<char>('0' + value);
    text.length = 1;
    return;
  }
  std::uint8_t length = 0;
  for (unsigned digits = candidates; digits != 0; digits &= digits - 1) {
    text.chars[length++] = static_cast<char>('1' + std::countr_zero(digits));
  }
  text.length = length;
}

void rebuildCandidateTexts(Solver& solver) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      writeCellText(solver.texts[r][c], value(solver.cells, r, c),
                    candidateMask(solver.cells, r, c));
    }
  }
}

}  // namespace sudoku
