// Loading a puzzle into the solver's tables and reading the values back.

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// More cells than this differing from the puzzle held, and the load reads the puzzle whole.
constexpr int kMostChangedCells = 8;

// Every entry and text of the 81 cells cleared, whatever they held.
void clearEveryEntry(Solver& solver) {
  for (int r = 1; r <= 9; ++r) {
    // Cells 1..9 of a row lie side by side in the table.
    std::memset(&solver.cells.entry[r][1], 0, 9 * sizeof(solver.cells.entry[r][1]));
    for (int c = 1; c <= 9; ++c) solver.texts[r][c] = CandidateText{};
  }
  setBoxBounds(solver.cells);
}

bool anyDigit(const std::uint16_t (&digits)[kCells]) {
  Lanes any = everyLane(digits[kCells - 1]);
  for (int k = 0; k + kLanes <= kCells; k += kLanes) any |= loadLanes(&digits[k]);
  return !noLane(any);
}

// Only what the last load and solve wrote: the rest of the table is still as the load before
// left it.
void clearWrittenEntries(Solver& solver) {
  WrittenTables& written = solver.written;
  // A solve that ends full leaves no candidate, and most leave no mark.
  if (anyDigit(written.candidates)) {
    for (int k = 0; k < kCells; ++k) {
      if (written.candidates[k] != 0) clearCellCandidates(solver.cells, rowOf(k), columnOf(k));
    }
    std::memset(written.candidates, 0, sizeof written.candidates);
  }
  if (anyDigit(written.marks)) {
    for (int k = 0; k < kCells; ++k) {
      if (written.marks[k] == 0) continue;
      std::memset(&solver.cells.entry[rowOf(k)][columnOf(k)][kPairMarkLayer][1], 0,
                  9 * sizeof(std::int16_t));
    }
    std::memset(written.marks, 0, sizeof written.marks);
  }
  // A solve leaves nearly every text set: clearing them all at once is cheaper than choosing. An
  // empty text is all zero bytes, and a row's texts lie side by side: 90 bytes, cleared sixteen
  // at a time, the last sixteen overlapping (a plain memset here becomes a slow string store).
  static_assert(9 * sizeof(CandidateText) == 90);
  for (int r = 1; r <= 9; ++r) {
    auto* bytes = reinterpret_cast<unsigned char*>(&solver.texts[r][1]);
    for (int at = 0; at < 80; at += 16) storeLanes(bytes + at, Lanes{});
    storeLanes(bytes + 74, Lanes{});
  }
}

// The values v(r, c) of the 81 cells, with the digits placed in each unit.
template <class ValueAt>
void readPlaced(PlacedValues& placed, ValueAt valueAt) {
  unsigned columns[9]{};
  unsigned beyondDigits = 0;
  int filled = 0;
  for (int band = 0; band < 3; ++band) {
    unsigned boxes[3]{};
    for (int r = 3 * band; r < 3 * band + 3; ++r) {
      unsigned row = 0;
      for (int c = 0; c < 9; ++c) {
        const std::int16_t cellValue = valueAt(r + 1, c + 1);
        placed.value[9 * r + c] = cellValue;
        filled += static_cast<int>(cellValue != 0);
        const unsigned digit = static_cast<std::uint16_t>(cellValue);
        beyondDigits |= static_cast<unsigned>(digit > 9);
        const unsigned bit = digit - 1 < 9 ? 1u << (digit - 1) : 0u;
        row |= bit;
        columns[c] |= bit;
        boxes[c / 3] |= bit;
      }
      placed.rowDigits[r] = static_cast<std::uint16_t>(row);
    }
    for (int stack = 0; stack < 3; ++stack)
      placed.boxDigits[3 * band + stack] = static_cast<std::uint16_t>(boxes[stack]);
  }
  for (int c = 0; c < 9; ++c) placed.columnDigits[c] = static_cast<std::uint16_t>(columns[c]);
  placed.filled = filled;
  placed.onlyDigits = beyondDigits == 0;
}

// Whether a cell of row u, of column u or of box u holds `cellValue`.
bool rowHolds(const PlacedValues& placed, int u, std::int16_t cellValue) {
  const std::int16_t* cells = &placed.value[9 * u];
  return !noLane((loadLanes(cells) == cellValue) | (loadLanes(cells + 1) == cellValue));
}
bool columnHolds(const PlacedValues& placed, int u, std::int16_t cellValue) {
  bool holds = false;
  for (int r = 0; r < 9; ++r) holds |= placed.value[9 * r + u] == cellValue;
  return holds;
}
bool boxHolds(const PlacedValues& placed, int u, std::int16_t cellValue) {
  const std::int16_t* cells = &placed.value[27 * (u / 3) + 3 * (u % 3)];
  bool holds = false;
  for (int r = 0; r < 3; ++r) {
    holds |= (cells[9 * r] == cellValue) | (cells[9 * r + 1] == cellValue) |
             (cells[9 * r + 2] == cellValue);
  }
  return holds;
}

bool isDigitOrEmpty(std::int16_t cellValue) {
  return cellValue >= 0 && cellValue <= 9;
}

// The loaded record takes the puzzle `grid`: only the cells in which it differs from the one
// held change, unless there are many.
void loadValues(LoadedValues& loaded, const Grid& grid) {
  PlacedValues& placed = loaded.placed;
  if (loaded.held) {
    int changed[kMostChangedCells];
    int changedCount = 0;
    for (int r = 1; r <= 9 && changedCount <= kMostChangedCells; ++r) {
      const std::int16_t* held = &placed.value[cellIndex(r, 1)];
      if (std::memcmp(&grid[r][1], held, 9 * sizeof(std::int16_t)) == 0) continue;
      for (int c = 1; c <= 9; ++c) {
        if (grid[r][c] == held[c - 1]) continue;
        if (changedCount == kMostChangedCells) {
          changedCount = kMostChangedCells + 1;
          break;
        }
        changed[changedCount++] = cellIndex(r, c);
      }
    }
    if (changedCount <= kMostChangedCells) {
      for (int i = 0; i < changedCount; ++i) {
        const int k = changed[i];
        setPlacedValue(placed, k, grid[rowOf(k)][columnOf(k)]);
      }
      return;
    }
  }
  readValues(placed, grid);
  loaded.held = true;
}

}  // namespace

void readValues(PlacedValues& placed, const CellTable& table) {
  readPlaced(placed, [&table](int r, int c) { return table.entry[r][c][kValueLayer][0]; });
}

void readValues(PlacedValues& placed, const Grid& grid) {
  readPlaced(placed, [&grid](int r, int c) { return grid[r][c]; });
}

// A unit keeps the digit the cell held while another of its cells holds it too.
void setPlacedValue(PlacedValues& placed, int k, std::int16_t cellValue) {
  const std::int16_t before = placed.value[k];
  if (cellValue == before) return;
  placed.value[k] = cellValue;
  placed.filled += static_cast<int>(cellValue != 0) - static_cast<int>(before != 0);
  const int row = kUnits.rowOf[k];
  const int column = kUnits.columnOf[k];
  const int box = kUnits.boxOf[k];
  const std::uint16_t gone = valueBit(before);
  if (gone != 0) {
    if (!rowHolds(placed, row, before)) placed.rowDigits[row] &= static_cast<std::uint16_t>(~gone);
    if (!columnHolds(placed, column, before))
      placed.columnDigits[column] &= static_cast<std::uint16_t>(~gone);
    if (!boxHolds(placed, box, before)) placed.boxDigits[box] &= static_cast<std::uint16_t>(~gone);
  }
  const std::uint16_t come = valueBit(cellValue);
  placed.rowDigits[row] |= come;
  placed.columnDigits[column] |= come;
  placed.boxDigits[box] |= come;
  if (!isDigitOrEmpty(cellValue)) {
    placed.onlyDigits = false;
  } else if (!isDigitOrEmpty(before)) {
    placed.onlyDigits =
        std::all_of(std::begin(placed.value), std::end(placed.value), isDigitOrEmpty);
  }
}

bool samePlacedValues(const PlacedValues& a, const PlacedValues& b) {
  return std::equal(std::begin(a.value), std::end(a.value), std::begin(b.value)) &&
         std::equal(std::begin(a.rowDigits), std::end(a.rowDigits), std::begin(b.rowDigits)) &&
         std::equal(std::begin(a.columnDigits), std::end(a.columnDigits),
                    std::begin(b.columnDigits)) &&
         std::equal(std::begin(a.boxDigits), std::end(a.boxDigits), std::begin(b.boxDigits)) &&
         a.filled == b.filled && a.onlyDigits == b.onlyDigits;
}

void startPassGrid(PassGrid& grid, const PlacedValues& placed) {
  copyLaneSets(grid.value, placed.value);
  for (int k = kCells; k < kLaneCells; ++k) {
    grid.candidates[k] = 0;
    grid.marks[k] = 0;
  }
  std::memcpy(grid.rowDigits, placed.rowDigits, sizeof grid.rowDigits);
  std::memcpy(grid.columnDigits, placed.columnDigits, sizeof grid.columnDigits);
  std::memcpy(grid.boxDigits, placed.boxDigits, sizeof grid.boxDigits);
  grid.filled = placed.filled;
  grid.onlyDigits = placed.onlyDigits;
}

bool tablesMatchWritten(const Solver& solver) {
  const WrittenTables& written = solver.written;
  for (int k = 0; k < kCells; ++k) {
    const int r = rowOf(k);
    const int c = columnOf(k);
    const auto& layers = solver.cells.entry[r][c];
    if (!hasOwnBoxBounds(solver.cells, r, c)) return false;
    for (int layer = 0; layer < 15; ++layer) {
      for (int d = 0; d < 10; ++d) {
        const bool field =
            (d == 0 && layer != kPairMarkLayer) || (layer == kPairMarkLayer && d > 0);
        if (!field && layers[layer][d] != 0) return false;
      }
    }
    for (int d = 1; d <= 9; ++d) {
      const int candidateHeld = (written.candidates[k] & digitBit(d)) != 0 ? d : 0;
      const int markHeld = (written.marks[k] & digitBit(d)) != 0 ? d : 0;
      if (layers[d][0] != candidateHeld || layers[kPairMarkLayer][d] != markHeld) return false;
    }
    CandidateText expected{};
    if (!written.textsEmpty)
      writeCellText(expected, value(solver.cells, r, c), written.candidates[k]);
    if (textOf(expected) != textOf(solver.texts[r][c])) return false;
  }
  return true;
}

bool loadedMatchesTable(const Solver& solver) {
  PlacedValues inTable;
  readValues(inTable, solver.cells);
  return solver.loaded.held && samePlacedValues(solver.loaded.placed, inTable);
}

void prepareSolve(Solver& solver, const Grid& grid) {
  if (solver.written.known) {
    assert(tablesMatchWritten(solver));
    clearWrittenEntries(solver);
  } else {
    clearEveryEntry(solver);
    solver.written = WrittenTables{};
    solver.written.known = true;
  }
  solver.written.textsEmpty = true;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) solver.cells.entry[r][c][kValueLayer][0] = grid[r][c];
  }
  loadValues(solver.loaded, grid);
  solver.loaded.current = true;
}

void emptyCell(Solver& solver, int r, int c) {
  value(solver.cells, r, c) = 0;
  if (solver.loaded.current) {
    setPlacedValue(solver.loaded.placed, cellIndex(r, c), 0);
  } else {
    forgetWritten(solver);  // a change the record cannot follow
  }
}

void forgetWritten(Solver& solver) {
  solver.written.known = false;
  solver.loaded.current = false;
}

Grid gridOf(const CellTable& table) {
  Grid grid{};
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) grid[r][c] = value(table, r, c);
  }
  return grid;
}

void setBoxBounds(CellTable& table) {
  for (int r = 1; r <= 9; ++r) {
    const auto rowFirst = static_cast<std::int16_t>(3 * ((r - 1) / 3) + 1);
    for (int c = 1; c <= 9; ++c) {
      const auto colFirst = static_cast<std::int16_t>(3 * ((c - 1) / 3) + 1);
      auto& layers = table.entry[r][c];
      layers[kBoxRowFirstLayer][0] = rowFirst;
      layers[kBoxRowLastLayer][0] = static_cast<std::int16_t>(rowFirst + 2);
      layers[kBoxColFirstLayer][0] = colFirst;
      layers[kBoxColLastLayer][0] = static_cast<std::int16_t>(colFirst + 2);
    }
  }
}

}  // namespace sudoku
