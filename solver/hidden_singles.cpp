// Hidden singles: a digit with exactly one possible cell in a unit is placed there.

#include <algorithm>
#include <bit>
#include <cstring>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// The table's cells that the search gave a value: the value, and no candidate left.
void writePlacements(CellTable& table, const PassGrid& before, const PassGrid& after) {
  for (int k = 0; k < kCells; ++k) {
    if (after.value[k] == before.value[k] && after.candidates[k] == before.candidates[k]) continue;
    value(table, rowOf(k), columnOf(k)) = after.value[k];
    clearCellCandidates(table, rowOf(k), columnOf(k));
  }
}

template <class Search>
void searchTable(CellTable& table, Search search) {
  const PassGrid before = passGridOf(table);
  PassGrid after = before;
  search(after);
  writePlacements(table, before, after);
}

// The counts of each column over the rows first..first+rows-1: the first eight columns and the
// last eight, which overlap and agree where they do.
void countColumns(const PassGrid& grid, int first, int rows, DigitCounts (&counts)[9]) {
  Lanes onceFirst{};
  Lanes twiceFirst{};
  Lanes onceLast{};
  Lanes twiceLast{};
  for (int r = first; r < first + rows; ++r) {
    const Lanes cellsFirst = loadLanes(&grid.candidates[9 * r]);
    const Lanes cellsLast = loadLanes(&grid.candidates[9 * r + 1]);
    twiceFirst |= onceFirst & cellsFirst;
    onceFirst |= cellsFirst;
    twiceLast |= onceLast & cellsLast;
    onceLast |= cellsLast;
  }
  std::uint16_t once[9];
  std::uint16_t twice[9];
  storeLanes(&once[0], onceFirst);
  storeLanes(&once[1], onceLast);
  storeLanes(&twice[0], twiceFirst);
  storeLanes(&twice[1], twiceLast);
  for (int c = 0; c < 9; ++c) counts[c] = DigitCounts{once[c], twice[c]};
}

// The units of a kind given their single digits: only those with any are visited, the others
// found without a branch each.
bool placeHiddenSingles(PassGrid& grid, const UnitCells (&units)[9], const unsigned (&single)[9]) {
  unsigned withSingle = 0;
  for (int u = 0; u < 9; ++u) withSingle |= static_cast<unsigned>(single[u] != 0) << u;
  for (unsigned bits = withSingle; bits != 0; bits &= bits - 1) {
    const int u = std::countr_zero(bits);
    placeHiddenSingle(grid, units[u], single[u]);
  }
  return withSingle != 0;
}

}  // namespace

// A row's nine cells counted four to a 64-bit word: cells i and i+4 first, then the word's
// halves, then its quarters, then the ninth cell.
bool hiddenSinglesInRows(PassGrid& grid) {
  unsigned single[9];
  for (int u = 0; u < 9; ++u) {
    const std::uint16_t* cells = &grid.candidates[9 * u];
    std::uint64_t first;
    std::uint64_t second;
    std::memcpy(&first, cells, sizeof first);
    std::memcpy(&second, cells + 4, sizeof second);
    std::uint64_t once = first | second;
    std::uint64_t twice = first & second;
    twice |= (twice >> 32) | (once & (once >> 32));
    once |= once >> 32;
    twice |= (twice >> 16) | (once & (once >> 16));
    once |= once >> 16;
    DigitCounts counts{static_cast<unsigned>(once & 0xffff), static_cast<unsigned>(twice & 0xffff)};
    counts.add(cells[8]);
    single[u] = counts.single();
  }
  return placeHiddenSingles(grid, kUnits.row, single);
}

bool hiddenSinglesInColumns(PassGrid& grid) {
  DigitCounts counts[9];
  countColumns(grid, 0, 9, counts);
  unsigned single[9];
  for (int u = 0; u < 9; ++u) single[u] = counts[u].single();
  return placeHiddenSingles(grid, kUnits.column, single);
}

// A box's counts are those of its three columns within the band.
bool hiddenSinglesInBoxes(PassGrid& grid) {
  unsigned single[9];
  for (int band = 0; band < 3; ++band) {
    DigitCounts columns[9];
    countColumns(grid, 3 * band, 3, columns);
    for (int stack = 0; stack < 3; ++stack) {
      DigitCounts box = columns[3 * stack];
      box.add(columns[3 * stack + 1]);
      box.add(columns[3 * stack + 2]);
      single[3 * band + stack] = box.single();
    }
  }
  return placeHiddenSingles(grid, kUnits.box, single);
}

void hiddenSinglesInRows(CellTable& table) {
  searchTable(table, [](PassGrid& grid) { hiddenSinglesInRows(grid); });
}

void hiddenSinglesInColumns(CellTable& table) {
  searchTable(table, [](PassGrid& grid) { hiddenSinglesInColumns(grid); });
}

void hiddenSinglesInBox(CellTable& table, int rowFirst, int rowLast, int colFirst, int colLast) {
  const int cells = (rowLast - rowFirst + 1) * (colLast - colFirst + 1);
  const auto count = static_cast<std::size_t>(std::clamp(cells, 0, 9));
  searchTable(table, [&](PassGrid& grid) {
    hiddenSinglesInUnit(grid, boxCells(rowFirst, rowLast, colFirst, colLast), count);
  });
}

}  // namespace sudoku
