#pragma once

// Digit sets as 9-bit masks, bit d-1 for digit d, and the puzzle as a solve goes through it.
// Inside the solver only: the table stays the record, the pass grid is how a pass goes through
// it. Cells are numbered k = 9 (r-1) + (c-1), 0..80, in row-by-row order.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "solver/solver.hpp"

namespace sudoku {

inline constexpr std::uint16_t kAllDigits = 0x1ff;
inline constexpr int kCells = 81;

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
// The bit of a cell value, none for a value that is not a digit.
inline std::uint16_t valueBit(std::int16_t v) {
  return isDigit(v) ? digitBit(v) : std::uint16_t{0};
}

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

// Where each cell's entries begin in CellTable, in bytes: cell k at (r, c) = (rowOf, columnOf).
struct EntryPlaces {
  std::uint16_t at[kCells];
};
inline constexpr EntryPlaces kEntryPlaces = [] {
  EntryPlaces places{};
  for (int k = 0; k < kCells; ++k) {
    const int r = k / 9 + 1;
    const int c = k % 9 + 1;
    places.at[k] = static_cast<std::uint16_t>((10 * r + c) * 15 * 10 * sizeof(std::int16_t));
  }
  return places;
}();

// Sets entry (layer, d) of cell k through its place in the table's bytes: one look-up rather
// than its row and column.
inline void setEntry(CellTable& table, int k, int layer, int d, std::int16_t entry) {
  static_assert(sizeof(CellTable) == 10 * 10 * 15 * 10 * sizeof(std::int16_t));
  auto* bytes = reinterpret_cast<unsigned char*>(&table) + kEntryPlaces.at[k] +
                static_cast<std::size_t>(10 * layer + d) * sizeof(std::int16_t);
  std::memcpy(bytes, &entry, sizeof entry);
}

// The nine boxes as the passes take them, by their bounds.
template <class F>
void forEachBox(F&& visit) {
  for (int rowFirst = 1; rowFirst <= 7; rowFirst += 3) {
    for (int colFirst = 1; colFirst <= 7; colFirst += 3) {
      visit(rowFirst, rowFirst + 2, colFirst, colFirst + 2);
    }
  }
}

// The cells of the rectangle rowFirst..rowLast x colFirst..colLast, row by row, as a unit.
inline UnitCells boxCells(int rowFirst, int rowLast, int colFirst, int colLast) {
  UnitCells cells{};
  std::size_t k = 0;
  for (int r = rowFirst; r <= rowLast; ++r) {
    for (int c = colFirst; c <= colLast && k < cells.size(); ++c) {
      cells[k++] = static_cast<std::uint8_t>(cellIndex(r, c));
    }
  }
  return cells;
}

// Cells in whole sets of eight: the pass grid's tables run on past cell 80 with cells that stay
// empty and have no candidate, so that every step can take eight cells at a time.
inline constexpr int kLaneCells = 88;

// Every cell's value, candidates and pair marks, as one solve's passes work on them, and the
// digits placed in each unit. A cell with a value has no candidates, a naked single's aside
// until the next recompute.
struct PassGrid {
  int filled;  // cells with a value
  std::int16_t value[kLaneCells];
  std::uint16_t candidates[kLaneCells];
  std::uint16_t marks[kLaneCells];  // digits that a naked pair excluded during this solve
  std::uint16_t rowDigits[9];
  std::uint16_t columnDigits[9];
  std::uint16_t boxDigits[9];
  bool onlyDigits;  // every value is 0..9
};

// The values of the table's or the grid's 81 cells, with the digits placed in each unit.
void readValues(PlacedValues& placed, const CellTable& table);
void readValues(PlacedValues& placed, const Grid& grid);
// Cell k takes `cellValue`: the digits of its units follow.
void setPlacedValue(PlacedValues& placed, int k, std::int16_t cellValue);
bool samePlacedValues(const PlacedValues& a, const PlacedValues& b);
// A pass grid with these values. The cells' candidates and marks are left for the caller to
// set (the first pass recomputes every cell's candidates); those past cell 80 are none.
void startPassGrid(PassGrid& grid, const PlacedValues& placed);

// Eight cells' digit sets at once, as the compiler's vectors: the machine's vector registers
// where it has them, plain loops where not. Comparisons give -1 in a lane that holds, 0 where
// not.
using Lanes = std::int16_t __attribute__((vector_size(16)));
inline constexpr int kLanes = 8;

inline Lanes loadLanes(const void* cells) {
  Lanes lanes;
  std::memcpy(&lanes, cells, sizeof lanes);
  return lanes;
}
inline void storeLanes(void* cells, Lanes lanes) {
  std::memcpy(cells, &lanes, sizeof lanes);
}
inline Lanes everyLane(unsigned digits) {
  const auto lane = static_cast<std::int16_t>(digits);
  return Lanes{lane, lane, lane, lane, lane, lane, lane, lane};
}
// The eight-cell sets of an array, one store each: GCC compiles a memset or memcpy of these
// sizes, or a loop that amounts to one, to string instructions that take longer to start than
// the whole copy.
template <class Cell, std::size_t n>
void clearLaneSets(Cell (&cells)[n]) {
  static_assert(n % kLanes == 0 && sizeof(Cell) == sizeof(std::int16_t));
  [&cells]<std::size_t... set>(std::index_sequence<set...>) {
    (storeLanes(&cells[set * kLanes], Lanes{}), ...);
  }
  (std::make_index_sequence<n / kLanes>{});
}
// The first `from` cells copied and the rest cleared.
template <class Cell, std::size_t n, std::size_t m>
void copyLaneSets(Cell (&to)[n], const Cell (&from)[m]) {
  static_assert(n % kLanes == 0 && m <= n && sizeof(Cell) == sizeof(std::int16_t));
  [&]<std::size_t... set>(std::index_sequence<set...>) {
    (storeLanes(&to[set * kLanes], loadLanes(&from[set * kLanes])), ...);
  }
  (std::make_index_sequence<m / kLanes>{});
  for (std::size_t k = m / kLanes * kLanes; k < n; ++k) to[k] = k < m ? from[k] : Cell{};
}

inline bool noLane(Lanes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}
// The lanes holding exactly one digit, and exactly two, as -1: with its lowest digit taken away,
// a lane holds none, or one.
inline Lanes oneDigitLanes(Lanes digits) {
  return ((digits & (digits - 1)) == 0) & ~(digits == 0);
}
inline Lanes twoDigitLanes(Lanes digits) {
  const Lanes rest = digits & (digits - 1);
  return ((rest & (rest - 1)) == 0) & ~(rest == 0);
}

// A set of cells: cell k at bit k % 64 of word k / 64.
struct CellBits {
  std::uint64_t word[2]{};
};

// Bit i for each lane i of `low` that is -1, bit 8 + i for each of `high`; every lane is 0 or -1.
inline unsigned setLanes(Lanes low, Lanes high) {
#if defined(__SSE2__)
  // Packed to one byte a lane, the sign bits read at once.
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_packs_epi16(std::bit_cast<__m128i>(low), std::bit_cast<__m128i>(high))));
#else
  unsigned bits = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    bits |= static_cast<unsigned>(low[lane] != 0) << lane;
    bits |= static_cast<unsigned>(high[lane] != 0) << (kLanes + lane);
  }
  return bits;
#endif
}

// The cells whose lanes are set, where lanesAt(k) gives the lanes of cells k..k+7 as 0 or -1;
// it is called once for each k = 0, 8, .., 80, in that order.
template <class LanesAt>
CellBits cellsWhere(LanesAt lanesAt) {
  CellBits cells;
  for (int first = 0; first < kLaneCells; first += 2 * kLanes) {
    const Lanes low = lanesAt(first);
    const Lanes high = first + kLanes < kLaneCells ? lanesAt(first + kLanes) : Lanes{};
    cells.word[first / 64] |= std::uint64_t{setLanes(low, high)} << (first % 64);
  }
  return cells;
}

// The eight lanes at cell `first`, a multiple of 8, that are set, added to `cells`.
inline void addLanes(CellBits& cells, int first, Lanes lanes) {
  cells.word[first / 64] |= std::uint64_t{setLanes(lanes, Lanes{}) & 0xffu} << (first % 64);
}

inline CellBits operator|(const CellBits& a, const CellBits& b) {
  return CellBits{{a.word[0] | b.word[0], a.word[1] | b.word[1]}};
}

// Calls visit(k) for each cell k of the set, in ascending order.
template <class Visit>
void forEachCell(const CellBits& cells, Visit visit) {
  for (int w = 0; w < 2; ++w) {
    for (std::uint64_t bits = cells.word[w]; bits != 0; bits &= bits - 1) {
      visit(64 * w + std::countr_zero(bits));
    }
  }
}

inline bool fewerThanTwoCells(const CellBits& cells) {
  const std::uint64_t either = cells.word[0] | cells.word[1];
  return (cells.word[0] == 0 || cells.word[1] == 0) && (either & (either - 1)) == 0;
}

// A placement: the value, and its digit among those placed in the cell's units.
inline void place(PassGrid& grid, int k, int d) {
  grid.filled += static_cast<int>(grid.value[k] == 0);
  grid.value[k] = static_cast<std::int16_t>(d);
  const std::uint16_t bit = digitBit(d);
  grid.rowDigits[kUnits.rowOf[k]] |= bit;
  grid.columnDigits[kUnits.columnOf[k]] |= bit;
  grid.boxDigits[kUnits.boxOf[k]] |= bit;
}

inline bool exactlyOneDigit(unsigned mask) {
  return mask != 0 && (mask & (mask - 1)) == 0;
}
inline bool exactlyTwoDigits(unsigned mask) {
  const unsigned rest = mask & (mask - 1);
  return rest != 0 && (rest & (rest - 1)) == 0;
}

// True when the cell's box bounds are those setBoxBounds writes: its own box.
inline bool hasOwnBoxBounds(const CellTable& table, int r, int c) {
  const auto& layers = table.entry[r][c];
  const int rowFirst = 3 * ((r - 1) / 3) + 1;
  const int colFirst = 3 * ((c - 1) / 3) + 1;
  return layers[kBoxRowFirstLayer][0] == rowFirst && layers[kBoxRowLastLayer][0] == rowFirst + 2 &&
         layers[kBoxColFirstLayer][0] == colFirst && layers[kBoxColLastLayer][0] == colFirst + 2;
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

// Sets the entries of the digits in `mask` to their digit.
inline void writePairMarks(CellTable& table, int r, int c, std::uint16_t mask) {
  for (unsigned digits = mask; digits != 0; digits &= digits - 1) {
    const int d = 1 + std::countr_zero(digits);
    pairMark(table, r, c, d) = static_cast<std::int16_t>(d);
  }
}

// The values, candidates and marks of the table's 81 cells.
PassGrid passGridOf(const CellTable& table);

// The steps of a pass on the pass grid. The named operations on the tables are these, run on a
// pass grid read from the tables.

// clearCandidates followed by computeCandidates: empty cells get the digits that their row,
// column and box leave, cells with a value none. The boxes are the standard ones, or those that
// the table's bounds describe when `bounds` is given.
void recomputeCandidates(PassGrid& grid, const CellTable* bounds = nullptr);

// The digits with one possible cell in a unit, and with two or more, as its cells are added.
struct DigitCounts {
  unsigned once = 0;
  unsigned twice = 0;
  void add(unsigned digits) {
    twice |= once & digits;
    once |= digits;
  }
  void add(DigitCounts more) {
    twice |= more.twice | (once & more.once);
    once |= more.once;
  }
  unsigned single() const { return once & ~twice; }
};
// The highest of the unit's `single` digits placed in the one cell of the unit that has it,
// with no candidate left; true when it placed one. Counts are not updated after the placement.
inline bool placeHiddenSingle(PassGrid& grid, const UnitCells& cells, unsigned single,
                              std::size_t count = 9) {
  if (single == 0) return false;
  const int singleDigit = highestDigit(static_cast<std::uint16_t>(single));
  // The cells that have the digit, found without a branch each.
  unsigned having = 0;
  for (std::size_t i = 0; i < count; ++i) {
    having |= static_cast<unsigned>((grid.candidates[cells[i]] & digitBit(singleDigit)) != 0) << i;
  }
  if (having == 0) return false;
  const std::uint8_t k = cells[static_cast<std::size_t>(std::countr_zero(having))];
  place(grid, k, singleDigit);
  grid.candidates[k] = 0;
  return true;
}
// Places at most one digit in the unit: the highest whose count is exactly 1.
inline bool hiddenSinglesInUnit(PassGrid& grid, const UnitCells& cells, std::size_t count = 9) {
  DigitCounts counts;
  for (std::size_t i = 0; i < count; ++i) counts.add(grid.candidates[cells[i]]);
  return placeHiddenSingle(grid, cells, counts.single(), count);
}
// Each unit of the kind searched; true when any placed a digit.
bool hiddenSinglesInRows(PassGrid& grid);
bool hiddenSinglesInColumns(PassGrid& grid);
bool hiddenSinglesInBoxes(PassGrid& grid);

// applyPairMarks, rebuildCandidateTexts' view of the cell and placeNakedSingles, cell by cell:
// each touches only its own cell, so this gives what running each over all cells gives. Returns
// placedCount.
int settleCells(PassGrid& grid);
// The key of a text as the pair searches compare texts: equal pair texts give equal keys, and
// every other text gets 0, which never pairs and differs from every pair. From the pass grid,
// the key of a bivalue empty cell is its candidate mask.
struct PairKeys {
  std::uint16_t key[kLaneCells];
  CellBits pairable;  // the cells whose key is not 0
};
PairKeys pairKeysOf(const PassGrid& grid);
// The digits of a key, as the pair searches mark them.
using PairDigits = std::uint16_t (*)(std::uint16_t key);
// Both tell whether they set a mark that was not set before.
bool nakedPairsInUnitMarkingEvery(const PairKeys& keys, std::uint16_t (&marks)[kLaneCells],
                                  const UnitCells& cells, PairDigits digitsOf);
bool nakedPairsInUnitMarkingLast(const PairKeys& keys, std::uint16_t (&marks)[kLaneCells],
                                 const UnitCells& cells, PairDigits digitsOf);

inline void writeCellText(CandidateText& text, std::int16_t value, std::uint16_t candidates) {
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

// The tables as solver.written and solver.loaded say no longer: for steps that write them.
void forgetWritten(Solver& solver);
// True when the tables hold exactly what solver.written says, and nothing beyond it, and when
// the loaded record holds the table's values; for the checks of debug builds.
bool tablesMatchWritten(const Solver& solver);
bool loadedMatchesTable(const Solver& solver);

}  // namespace sudoku
