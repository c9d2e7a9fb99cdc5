// The pass loop, its stop test and the check of the grid it reached.

#include <cassert>
#include <cstring>
#include <string_view>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// Entries of the record that the tables may hold anything in: written whole the first time.
constexpr std::uint16_t kUnknownCandidates = 0xffff;
constexpr std::uint32_t kUnknownText = 0xffffffff;

// The digit a full grid's text reads as, as a bit; 0 for a text that does not read as 1..9.
// Texts are built from digits 1..9 only, so a text of two or more reads as 12 or more.
std::uint16_t checkedDigit(std::string_view text) {
  if (text.size() != 1) return 0;
  const int d = text[0] - '0';
  return isDigit(d) ? digitBit(d) : 0;
}

// checkFailed for a grid whose cells read as digitOf(r, c), a bit as checkedDigit gives it.
template <class DigitOf>
int checkFailedOf(const SolverState& state, DigitOf digitOf) {
  if (state.filledCount != 81) return 1;
  // Every unit holding each digit exactly once is, for nine cells that all read as a digit,
  // every unit holding all nine digits.
  bool everyCellADigit = true;
  std::uint16_t row[10]{};
  std::uint16_t column[10]{};
  std::uint16_t box[10]{};
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t bit = digitOf(r, c);
      everyCellADigit = everyCellADigit && bit != 0;
      row[r] |= bit;
      column[c] |= bit;
      box[3 * ((r - 1) / 3) + (c - 1) / 3 + 1] |= bit;
    }
  }
  bool everyUnitComplete = true;
  for (int k = 1; k <= 9; ++k) {
    everyUnitComplete = everyUnitComplete && row[k] == kAllDigits && column[k] == kAllDigits &&
                        box[k] == kAllDigits;
  }
  return everyCellADigit && everyUnitComplete ? 0 : 1;
}

bool standardBoxBounds(const CellTable& table) {
  for (int k = 0; k < kCells; ++k) {
    if (!hasOwnBoxBounds(table, rowOf(k), columnOf(k))) return false;
  }
  return true;
}

// The values as the caller left them; candidates, marks and texts as the record says, or as
// the tables hold them when there is no record. `bounds` is the table when its box bounds are
// not the standard ones.
PassGrid startSolve(Solver& solver, const CellTable*& bounds) {
  PassGrid grid;
  WrittenTables& written = solver.written;
  bounds = nullptr;
  if (written.known) {
    assert(tablesMatchWritten(solver));
  } else {
    if (!standardBoxBounds(solver.cells)) bounds = &solver.cells;
    for (int k = 0; k < kCells; ++k) {
      written.candidates[k] = kUnknownCandidates;
      written.marks[k] = pairMarkMask(solver.cells, rowOf(k), columnOf(k));
      written.texts[k] = kUnknownText;
    }
  }
  for (int k = 0; k < kCells; ++k) {
    grid.value[k] = value(solver.cells, rowOf(k), columnOf(k));
    grid.candidates[k] = 0;
    grid.marks[k] = written.marks[k];
  }
  countPlacedDigits(grid);
  return grid;
}

// Brings the tables and texts up to the pass grid, writing only what changed. `tableValue`
// is what the table's value entries hold.
void writeTables(Solver& solver, const PassGrid& grid, std::int16_t (&tableValue)[kCells],
                 bool firstOfSolve) {
  WrittenTables& written = solver.written;
  // Few cells change from one counted pass to the next: find them first, without branches. A
  // text changes only with its cell's value or candidates, once the first write of the solve
  // has brought every text up to date.
  bool changed[kCells];
  for (int k = 0; k < kCells; ++k) {
    changed[k] = firstOfSolve | (grid.value[k] != tableValue[k]) |
                 (grid.candidates[k] != written.candidates[k]) |
                 (grid.marks[k] != written.marks[k]);
  }
  for (int k = 0; k < kCells; ++k) {
    if (!changed[k]) continue;
    const int r = rowOf(k);
    const int c = columnOf(k);
    const std::int16_t cellValue = grid.value[k];
    const std::uint16_t candidates = grid.candidates[k];
    if (cellValue != tableValue[k]) {
      value(solver.cells, r, c) = cellValue;
      tableValue[k] = cellValue;
    }
    if (candidates != written.candidates[k]) {
      const unsigned flipped = written.candidates[k] == kUnknownCandidates
                                   ? kAllDigits
                                   : static_cast<unsigned>(candidates ^ written.candidates[k]);
      for (unsigned digits = flipped; digits != 0; digits &= digits - 1) {
        const int d = 1 + std::countr_zero(digits);
        candidate(solver.cells, r, c, d) =
            (candidates & digitBit(d)) != 0 ? static_cast<std::int16_t>(d) : std::int16_t{0};
      }
      written.candidates[k] = candidates;
    }
    if (grid.marks[k] != written.marks[k]) {
      writePairMarks(solver.cells, r, c,
                     static_cast<std::uint16_t>(grid.marks[k] & ~written.marks[k]));
      written.marks[k] = grid.marks[k];
    }
    const std::uint32_t text = textKey(cellValue, candidates);
    if (text != written.texts[k]) {
      writeCellText(solver.texts[r][c], cellValue, candidates);
      written.texts[k] = text;
    }
  }
}

// A unit that holds all nine digits has nine values and no candidate: nothing to find there.
void hiddenSinglesInUnits(PassGrid& grid, const UnitCells (&units)[9],
                          const std::uint16_t (&placed)[9]) {
  for (int u = 0; u < 9; ++u) {
    if (placed[u] != kAllDigits) hiddenSinglesInUnit(grid, units[u]);
  }
}

void runHiddenSingles(PassGrid& grid, int techniqueStep) {
  switch (techniqueStep) {
    case 1:
      hiddenSinglesInUnits(grid, kUnits.row, grid.rowDigits);
      break;
    case 2:
      hiddenSinglesInUnits(grid, kUnits.column, grid.columnDigits);
      break;
    case 3:
      hiddenSinglesInUnits(grid, kUnits.box, grid.boxDigits);
      break;
    default:
      break;
  }
}

// A pass grid's key is the pair's candidate mask: its own digits.
std::uint16_t digitsOfMaskKey(std::uint16_t key) {
  return key;
}

// Only units with two cells that could pair are searched; the others hold no pair to mark.
void runNakedPairs(PassGrid& grid) {
  const PairKeys keys = pairKeysOf(grid);
  int inRow[9]{};
  int inColumn[9]{};
  int inBox[9]{};
  int pairable = 0;
  for (int i = 0; i < grid.openCount; ++i) {
    const int k = grid.open[i];
    if (keys[k] == 0) continue;
    ++inRow[k / 9];
    ++inColumn[k % 9];
    ++inBox[kUnits.boxOf[k]];
    ++pairable;
  }
  if (pairable < 2) return;
  for (int u = 0; u < 9; ++u) {
    if (inRow[u] > 1)
      nakedPairsInUnitMarkingEvery(keys, grid.marks, kUnits.row[u], digitsOfMaskKey);
  }
  for (int u = 0; u < 9; ++u) {
    if (inColumn[u] > 1)
      nakedPairsInUnitMarkingEvery(keys, grid.marks, kUnits.column[u], digitsOfMaskKey);
  }
  for (int u = 0; u < 9; ++u) {
    if (inBox[u] > 1) nakedPairsInUnitMarkingLast(keys, grid.marks, kUnits.box[u], digitsOfMaskKey);
  }
}

int filledCells(const PassGrid& grid) {
  int filled = 0;
  for (const std::int16_t cellValue : grid.value) filled += cellValue != 0;
  return filled;
}

}  // namespace

void countFilledCells(Solver& solver) {
  solver.state.filledCount = filledCells(passGridOf(solver.cells));
}

void checkSolution(Solver& solver) {
  solver.state.checkFailed = checkFailedOf(
      solver.state, [&](int r, int c) { return checkedDigit(textOf(solver.texts[r][c])); });
}

SolveOutcome solve(Solver& solver, ProgressHook showProgress) {
  SolverState& state = solver.state;
  const CellTable* bounds = nullptr;
  PassGrid grid = startSolve(solver, bounds);
  std::int16_t tableValue[kCells];
  std::memcpy(tableValue, grid.value, sizeof tableValue);
  bool firstWrite = true;
  for (;;) {
    recomputeCandidates(grid, bounds);
    if (++state.techniqueStep == 4) state.techniqueStep = 1;
    runHiddenSingles(grid, state.techniqueStep);
    state.placedCount = settleCells(grid);
    if (state.placedCount > 0) continue;  // a restart, not a counted pass

    runNakedPairs(grid);
    ++state.passCount;
    state.filledCount = filledCells(grid);
    writeTables(solver, grid, tableValue, firstWrite);
    firstWrite = false;
    showProgress();
    if (state.filledCount == 81 || state.passCount >= state.passLimit) break;
  }
  // The texts were just written from the values: each value's text is its one character.
  state.checkFailed = checkFailedOf(state, [&](int r, int c) {
    const char text = static_cast<char>('0' + grid.value[cellIndex(r, c)]);
    return checkedDigit(std::string_view(&text, 1));
  });
  // Reaching the limit fails even a full, valid grid.
  if (state.passCount == state.passLimit) return SolveOutcome::Failed;
  return state.checkFailed == 0 ? SolveOutcome::Solved : SolveOutcome::Failed;
}

void resetPassCount(SolverState& state) {
  state.passCount = 0;
}

}  // namespace sudoku
