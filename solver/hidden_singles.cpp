// Hidden singles: a digit with exactly one possible cell in a unit is placed there.

#include <algorithm>
#include <bit>
#include <cstring>

#include "solver/cell_table.hpp"
#include "solver/pass_grid.hpp"
#include "solver/solver_testing.hpp"

namespace sudoku {
namespace {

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

// The highest of a unit's single digits, as a bit; none when it has none.
std::uint16_t highestBit(unsigned single) {
  return single == 0 ? std::uint16_t{0} : digitBit(highestDigit(single));
}

// The cells of row r whose candidates hold the digit sought in them, given as lanes for the
// row's first eight cells and for its last eight: bit c for column c + 1.
unsigned cellsHolding(const PassGrid& grid, int r, Lanes soughtFirst, Lanes soughtLast) {
  const Lanes first = loadLanes(&grid.candidates[9 * r]) & soughtFirst;
  const Lanes last = loadLanes(&grid.candidates[9 * r + 1]) & soughtLast;
  const unsigned lanes = setLanes(~(first == 0), ~(last == 0));
  return (lanes & 0xffu) | (lanes >> kLanes << 1);
}

// A unit's digit placed in the one cell of the unit that holds it, which keeps no candidate.
void placeSingle(PassGrid& grid, int k, std::uint16_t bit) {
  place(grid, k, 1 + std::countr_zero(bit));
  grid.candidates[k] = 0;
}

// The digit sought in each cell of a row, where each unit of a kind seeks its own: the lanes of
// cells 1..8 and of cells 2..9 of the row.
struct SoughtLanes {
  Lanes first;
  Lanes last;
};
SoughtLanes soughtInRow(const std::uint16_t (&sought)[9]) {
  return {loadLanes(&sought[0]), loadLanes(&sought[1])};
}

}  // namespace

// A row's nine cells counted four to a 64-bit word: cells i and i+4 first, then the word's
// halves, then its quarters, then the ninth cell.
bool hiddenSinglesInRows(PassGrid& grid) {
  std::uint16_t sought[9];
  unsigned withSingle = 0;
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
    sought[u] = highestBit(counts.single());
    withSingle |= static_cast<unsigned>(sought[u] != 0) << u;
  }
  for (unsigned rows = withSingle; rows != 0; rows &= rows - 1) {
    const int r = std::countr_zero(rows);
    const Lanes bit = everyLane(sought[r]);
    const int c = std::countr_zero(cellsHolding(grid, r, bit, bit));
    placeSingle(grid, 9 * r + c, sought[r]);
  }
  return withSingle != 0;
}

// Each row holds at most one cell of each column's digit: a column's single is in one row only.
bool hiddenSinglesInColumns(PassGrid& grid) {
  DigitCounts counts[9];
  countColumns(grid, 0, 9, counts);
  std::uint16_t sought[9];
  unsigned withSingle = 0;
  for (int u = 0; u < 9; ++u) {
    sought[u] = highestBit(counts[u].single());
    withSingle |= sought[u];
  }
  if (withSingle == 0) return false;
  const SoughtLanes lanes = soughtInRow(sought);
  for (int r = 0; r < 9; ++r) {
    for (unsigned cells = cellsHolding(grid, r, lanes.first, lanes.last); cells != 0;
         cells &= cells - 1) {
      const int c = std::countr_zero(cells);
      placeSingle(grid, 9 * r + c, sought[c]);
    }
  }
  return true;
}

// A box's counts are those of its three columns within the band.
bool hiddenSinglesInBoxes(PassGrid& grid) {
  bool placed = false;
  for (int band = 0; band < 3; ++band) {
    DigitCounts columns[9];
    countColumns(grid, 3 * band, 3, columns);
    // The digit each column of the band seeks: its box's.
    std::uint16_t sought[9];
    unsigned withSingle = 0;
    for (int stack = 0; stack < 3; ++stack) {
      DigitCounts box = columns[3 * stack];
      box.add(columns[3 * stack + 1]);
      box.add(columns[3 * stack + 2]);
      const std::uint16_t bit = highestBit(box.single());
      sought[3 * stack] = sought[3 * stack + 1] = sought[3 * stack + 2] = bit;
      withSingle |= bit;
    }
    if (withSingle == 0) continue;
    placed = true;
    const SoughtLanes lanes = soughtInRow(sought);
    for (int r = 3 * band; r < 3 * band + 3; ++r) {
      for (unsigned cells = cellsHolding(grid, r, lanes.first, lanes.last); cells != 0;
           cells &= cells - 1) {
        const int c = std::countr_zero(cells);
        placeSingle(grid, 9 * r + c, sought[c]);
      }
    }
  }
  return placed;
}

namespace {

// The table's cells that the search gave a value: the value, and no candidate left.
template <class Search>
void searchTable(CellTable& table, Search search) {
  PassGrid grid;
  readValues(grid, table);
  clearLaneSets(grid.marks);
  for (int k = 0; k < kLaneCells; ++k)
    grid.candidates[k] = k < kCells ? candidateMask(table, rowOf(k), columnOf(k)) : 0;
  const PassGrid before = grid;
  search(grid);
  for (int k = 0; k < kCells; ++k) {
    if (grid.value[k] == before.value[k] && grid.candidates[k] == before.candidates[k]) continue;
    value(table, rowOf(k), columnOf(k)) = grid.value[k];
    writeCandidates(table, rowOf(k), columnOf(k), 0);
  }
}

// One unit given by its cells, the first `count` of them.
void hiddenSinglesInUnit(PassGrid& grid, const UnitCells& cells, std::size_t count) {
  DigitCounts counts;
  for (std::size_t i = 0; i < count; ++i) counts.add(grid.candidates[cells[i]]);
  const std::uint16_t bit = highestBit(counts.single());
  if (bit == 0) return;
  for (std::size_t i = 0; i < count; ++i) {
    if ((grid.candidates[cells[i]] & bit) != 0) return placeSingle(grid, cells[i], bit);
  }
}

}  // namespace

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
