// Loading a puzzle into the solver's tables and reading the values back.

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// Every entry and text of the 81 cells cleared, whatever they held.
void clearEveryEntry(Solver& solver) {
  for (int r = 1; r <= 9; ++r) {
    // Cells 1..9 of a row lie side by side in the table.
    std::memset(&solver.cells.entry[r][1], 0, 9 * sizeof(solver.cells.entry[r][1]));
    for (int c = 1; c <= 9; ++c) solver.texts[r][c] = CandidateText{};
  }
  setBoxBounds(solver.cells);
}

// Only what the last load and solve wrote: the rest of the table is still as the load before
// left it.
void clearWrittenEntries(Solver& solver) {
  WrittenTables& written = solver.written;
  for (int r = 1, k = 0; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c, ++k) {
      if (written.candidates[k] != 0) clearCellCandidates(solver.cells, r, c);
      if (written.marks[k] != 0) {
        std::memset(&solver.cells.entry[r][c][kPairMarkLayer][1], 0, 9 * sizeof(std::int16_t));
      }
    }
  }
  // A solve leaves nearly every text set: clearing them all at once is cheaper than choosing.
  for (int r = 1; r <= 9; ++r) {
    std::fill(std::begin(solver.texts[r]) + 1, std::end(solver.texts[r]), CandidateText{});
  }
  std::memset(written.candidates, 0, sizeof written.candidates);
  std::memset(written.marks, 0, sizeof written.marks);
  std::memset(written.texts, 0, sizeof written.texts);
}

}  // namespace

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
    const std::uint32_t key = written.texts[k];
    if (key != 0) {
      writeCellText(expected, (key & 0x10000u) != 0 ? static_cast<std::int16_t>(key & 0xffffu) : 0,
                    static_cast<std::uint16_t>(key & 0xffffu));
    }
    if (textOf(expected) != textOf(solver.texts[r][c])) return false;
  }
  return true;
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
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) solver.cells.entry[r][c][kValueLayer][0] = grid[r][c];
  }
}

void emptyCell(Solver& solver, int r, int c) {
  value(solver.cells, r, c) = 0;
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
