#pragma once

// CellTable and CandidateText, the tables of the data model: every field of every cell as a
// 16-bit entry by (row, column, layer, digit), and each cell's text. The solver keeps its puzzle
// in a pass grid and writes these tables from it only for a probe (solver_testing.hpp).

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "solver/lanes.hpp"

namespace sudoku {

// Layers of a cell in CellTable.
inline constexpr int kValueLayer = 0;  // digit index 0
// layers 1..9: candidate[d] at (layer d, digit index 0)
inline constexpr int kBoxRowFirstLayer = 10;
inline constexpr int kBoxRowLastLayer = 11;
inline constexpr int kBoxColFirstLayer = 12;
inline constexpr int kBoxColLastLayer = 13;
inline constexpr int kPairMarkLayer = 14;  // pairMark[d] at (layer 14, digit index d)

struct CellTable {
  std::int16_t entry[10][10][15][10];
};

// A cell's candidate digits in ascending order, or its value: 0 to 9 characters.
struct CandidateText {
  std::array<char, 9> chars{};
  std::uint8_t length = 0;
};

inline std::string_view textOf(const CandidateText& text) {
  return {text.chars.data(), text.length};
}

inline std::int16_t& value(CellTable& table, int r, int c) {
  return table.entry[r][c][kValueLayer][0];
}
inline std::int16_t value(const CellTable& table, int r, int c) {
  return table.entry[r][c][kValueLayer][0];
}
// candidate[d] holds d while digit d is possible for the cell, otherwise 0.
inline std::int16_t& candidate(CellTable& table, int r, int c, int d) {
  return table.entry[r][c][d][0];
}
inline std::int16_t candidate(const CellTable& table, int r, int c, int d) {
  return table.entry[r][c][d][0];
}
// pairMark[d] holds d once a naked pair has excluded digit d from the cell in this solve.
inline std::int16_t& pairMark(CellTable& table, int r, int c, int d) {
  return table.entry[r][c][kPairMarkLayer][d];
}
inline std::int16_t pairMark(const CellTable& table, int r, int c, int d) {
  return table.entry[r][c][kPairMarkLayer][d];
}

// True when the cell's box bounds are those setBoxBounds writes: its own box.
inline bool hasOwnBoxBounds(const CellTable& table, int r, int c) {
  const auto& layers = table.entry[r][c];
  const int rowFirst = 3 * ((r - 1) / 3) + 1;
  const int colFirst = 3 * ((c - 1) / 3) + 1;
  return layers[kBoxRowFirstLayer][0] == rowFirst && layers[kBoxRowLastLayer][0] == rowFirst + 2 &&
         layers[kBoxColFirstLayer][0] == colFirst && layers[kBoxColLastLayer][0] == colFirst + 2;
}
bool standardBoxBounds(const CellTable& table);

// The digits whose candidate entry is set: a candidate holds 0 or its own digit.
inline std::uint16_t candidateMask(const CellTable& table, int r, int c) {
  const auto& layers = table.entry[r][c];
  unsigned mask = 0;
  for (int d = 1; d <= 9; ++d) mask |= static_cast<unsigned>(layers[d][0] != 0) << (d - 1);
  return static_cast<std::uint16_t>(mask);
}

inline void writeCandidates(CellTable& table, int r, int c, std::uint16_t mask) {
  auto& layers = table.entry[r][c];
  for (int d = 1; d <= 9; ++d) {
    layers[d][0] = (mask >> (d - 1) & 1u) != 0 ? static_cast<std::int16_t>(d) : std::int16_t{0};
  }
}

// The digits whose pair mark is set.
inline std::uint16_t pairMarkMask(const CellTable& table, int r, int c) {
  unsigned mask = 0;
  for (int d = 1; d <= 9; ++d)
    mask |= static_cast<unsigned>(pairMark(table, r, c, d) != 0) << (d - 1);
  return static_cast<std::uint16_t>(mask);
}

// Sets the entries of the digits in `mask` to their digit.
inline void writePairMarks(CellTable& table, int r, int c, std::uint16_t mask) {
  for (unsigned digits = mask; digits != 0; digits &= digits - 1) {
    const int d = 1 + std::countr_zero(digits);
    pairMark(table, r, c, d) = static_cast<std::int16_t>(d);
  }
}

// The text of a cell: its value in decimal, or its candidates for an empty cell.
void writeCellText(CandidateText& text, std::int16_t cellValue, std::uint16_t candidates);

void setBoxBounds(CellTable& table);

// The tables of a solver that a probe has looked at, and what they hold of its pass grid, so
// that showing them again writes only what changed.
struct SolverTables {
  CellTable cells{};
  CandidateText texts[10][10]{};
  std::int16_t shownValue[kLaneCells]{};
  std::uint16_t shownCandidates[kLaneCells]{};  // kUnknownCandidates: whatever the entries hold
  std::uint16_t shownMarks[kLaneCells]{};
  bool shown = false;         // the tables hold the solver's state
  bool clearFirst = true;     // a load came since: every entry and text is cleared before a show
  bool textsStale = false;    // a counted pass rebuilt the texts since they were written
  bool edited = false;        // a probe took them for writing: the solver reads them back
  bool customBounds = false;  // the box bounds are not those of setBoxBounds
};

}  // namespace sudoku
