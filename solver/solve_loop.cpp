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
  readValues(grid, solver.cells);
  std::memset(grid.candidates, 0, sizeof grid.candidates);
  std::memcpy(grid.marks, written.marks, sizeof grid.marks);
  return grid;
}

// What the tables hold of a solve's pass grid, so that each counted pass writes only what
// changed: the values, and the cells that were open at the last write (no other cell can have
// changed since). All cells count as changed before the first write when there is no record.
struct ShownGrid {
  std::int16_t value[kCells];
  std::uint8_t open[kCells];
  int openCount = 0;
  bool first = true;  // the texts are still as the load left them
};

ShownGrid shownAtStart(const Solver& solver, const PassGrid& grid) {
  ShownGrid shown;
  std::memcpy(shown.value, grid.value, sizeof shown.value);
  if (solver.written.known) {
    std::memcpy(shown.open, grid.open, sizeof shown.open);
    shown.openCount = grid.openCount;
  } else {
    for (int k = 0; k < kCells; ++k) shown.open[k] = static_cast<std::uint8_t>(k);
    shown.openCount = kCells;
  }
  return shown;
}

void writeText(Solver& solver, const PassGrid& grid, int k) {
  const std::uint32_t text = textKey(grid.value[k], grid.candidates[k]);
  if (text == solver.written.texts[k]) return;
  writeCellText(solver.texts[rowOf(k)][columnOf(k)], grid.value[k], grid.candidates[k]);
  solver.written.texts[k] = text;
}

// Brings the tables and texts up to the pass grid.
void writeTables(Solver& solver, const PassGrid& grid, ShownGrid& shown) {
  WrittenTables& written = solver.written;
  for (int i = 0; i < shown.openCount; ++i) {
    const int k = shown.open[i];
    const int r = rowOf(k);
    const int c = columnOf(k);
    if (grid.value[k] != shown.value[k]) {
      value(solver.cells, r, c) = grid.value[k];
      shown.value[k] = grid.value[k];
    }
    const std::uint16_t candidates = grid.candidates[k];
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
    if (!shown.first) writeText(solver, grid, k);
  }
  // After the load every text is empty, givens' texts too.
  if (shown.first) {
    for (int r = 1, k = 0; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c, ++k) {
        const std::int16_t cellValue = grid.value[k];
        const std::uint32_t text = textKey(cellValue, grid.candidates[k]);
        // Most cells have a value by then, and no text yet.
        if (cellValue != 0) {
          CandidateText& digit = solver.texts[r][c];
          digit.chars[0] = static_cast<char>('0' + cellValue);
          digit.length = 1;
        } else if (text != written.texts[k]) {
          writeCellText(solver.texts[r][c], cellValue, grid.candidates[k]);
        }
        written.texts[k] = text;
      }
    }
  }
  if (std::memcmp(grid.marks, written.marks, sizeof grid.marks) != 0) {
    for (int k = 0; k < kCells; ++k) {
      if (grid.marks[k] == written.marks[k]) continue;
      writePairMarks(solver.cells, rowOf(k), columnOf(k),
                     static_cast<std::uint16_t>(grid.marks[k] & ~written.marks[k]));
      written.marks[k] = grid.marks[k];
    }
  }
  std::memcpy(shown.open, grid.open, static_cast<std::size_t>(grid.openCount));
  shown.openCount = grid.openCount;
  shown.first = false;
}

// A unit that holds all nine digits has nine values and no candidate: nothing to find there.
bool hiddenSinglesInUnits(PassGrid& grid, const UnitCells (&units)[9],
                          const std::uint16_t (&placed)[9]) {
  bool placedAny = false;
  for (int u = 0; u < 9; ++u) {
    if (placed[u] != kAllDigits) placedAny = hiddenSinglesInUnit(grid, units[u]) || placedAny;
  }
  return placedAny;
}

// True when it placed a digit.
bool runHiddenSingles(PassGrid& grid, int techniqueStep) {
  switch (techniqueStep) {
    case 1:
      return hiddenSinglesInUnits(grid, kUnits.row, grid.rowDigits);
    case 2:
      return hiddenSinglesInUnits(grid, kUnits.column, grid.columnDigits);
    case 3:
      return hiddenSinglesInUnits(grid, kUnits.box, grid.boxDigits);
    default:
      return false;
  }
}

// A pass grid's key is the pair's candidate mask: its own digits.
std::uint16_t digitsOfMaskKey(std::uint16_t key) {
  return key;
}

// Only units with two cells that could pair are searched; the others hold no pair to mark.
// True when a mark is new.
bool runNakedPairs(PassGrid& grid) {
  const PairKeys keys = pairKeysOf(grid);
  int inRow[9]{};
  int inColumn[9]{};
  int inBox[9]{};
  int pairable = 0;
  for (int i = 0; i < grid.openCount; ++i) {
    const int k = grid.open[i];
    if (keys[k] == 0) continue;
    ++inRow[kUnits.rowOf[k]];
    ++inColumn[kUnits.columnOf[k]];
    ++inBox[kUnits.boxOf[k]];
    ++pairable;
  }
  if (pairable < 2) return false;
  bool added = false;
  for (int u = 0; u < 9; ++u) {
    if (inRow[u] > 1)
      added =
          nakedPairsInUnitMarkingEvery(keys, grid.marks, kUnits.row[u], digitsOfMaskKey) || added;
  }
  for (int u = 0; u < 9; ++u) {
    if (inColumn[u] > 1)
      added = nakedPairsInUnitMarkingEvery(keys, grid.marks, kUnits.column[u], digitsOfMaskKey) ||
              added;
  }
  for (int u = 0; u < 9; ++u) {
    if (inBox[u] > 1)
      added =
          nakedPairsInUnitMarkingLast(keys, grid.marks, kUnits.box[u], digitsOfMaskKey) || added;
  }
  return added;
}

// The hidden-single kind of a pass as a bit, none for a step that searches no kind.
unsigned kindBit(int techniqueStep) {
  return techniqueStep >= 1 && techniqueStep <= 3 ? 1u << (techniqueStep - 1) : 0u;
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

namespace {

// checkSolution for the grid a solve has just written. With every value a digit 0..9, a full
// grid's texts are its digits, and each unit's placed digits are those its texts read as.
int checkFailedOfSolve(Solver& solver, const PassGrid& grid) {
  if (!grid.onlyDigits) {
    checkSolution(solver);
    return solver.state.checkFailed;
  }
  if (solver.state.filledCount != 81) return 1;
  for (int u = 0; u < 9; ++u) {
    if (grid.rowDigits[u] != kAllDigits || grid.columnDigits[u] != kAllDigits ||
        grid.boxDigits[u] != kAllDigits)
      return 1;
  }
  return 0;
}

}  // namespace

SolveOutcome solve(Solver& solver, ProgressHook showProgress) {
  SolverState& state = solver.state;
  const CellTable* bounds = nullptr;
  PassGrid grid = startSolve(solver, bounds);
  ShownGrid shown = shownAtStart(solver, grid);
  // The kinds searched by the counted passes since the last that changed anything. A pass
  // reads nothing but the values, the marks and the kind it searches; once every kind still to
  // come has found nothing, every later pass finds nothing and leaves all as it is, so the
  // passes up to the limit only count and show themselves.
  unsigned quietKinds = 0;
  for (;;) {
    recomputeCandidates(grid, bounds);
    if (++state.techniqueStep == 4) state.techniqueStep = 1;
    const bool placedHidden = runHiddenSingles(grid, state.techniqueStep);
    state.placedCount = settleCells(grid);
    if (state.placedCount > 0) {  // a restart, not a counted pass
      quietKinds = 0;
      continue;
    }

    const bool marked = runNakedPairs(grid);
    ++state.passCount;
    state.filledCount = filledCells(grid);
    writeTables(solver, grid, shown);
    showProgress();
    if (state.filledCount == 81 || state.passCount >= state.passLimit) break;

    const bool quiet = !placedHidden && !marked;
    quietKinds = quiet ? quietKinds | kindBit(state.techniqueStep) : 0;
    // From step 5 on the step never comes back to 4: no kind is searched again.
    if (quiet && (quietKinds == 0b111 || state.techniqueStep >= 5)) {
      do {
        if (++state.techniqueStep == 4) state.techniqueStep = 1;
        ++state.passCount;
        showProgress();
      } while (state.passCount < state.passLimit);
      break;
    }
  }
  state.checkFailed = checkFailedOfSolve(solver, grid);
  // Reaching the limit fails even a full, valid grid.
  if (state.passCount == state.passLimit) return SolveOutcome::Failed;
  return state.checkFailed == 0 ? SolveOutcome::Solved : SolveOutcome::Failed;
}

void resetPassCount(SolverState& state) {
  state.passCount = 0;
}

}  // namespace sudoku
