// The pass loop, its stop test and the check of the grid it reached.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// The candidate entries of a cell that the tables may hold anything in: written whole the first
// time.
constexpr std::uint16_t kUnknownCandidates = 0xffff;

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

// The values as the caller left them, from the loaded record while it is current;
// candidates, marks and texts as the record says, or as the tables hold them when there is no
// record. `bounds` is the table when its box bounds are not the standard ones.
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
    }
    written.textsEmpty = false;
  }
  if (written.known && solver.loaded.current) {
    assert(loadedMatchesTable(solver));
    startPassGrid(grid, solver.loaded.placed);
  } else {
    PlacedValues placed;
    readValues(placed, solver.cells);
    startPassGrid(grid, placed);
  }
  solver.loaded.current = false;
  copyLaneSets(grid.marks, written.marks);
  return grid;
}

// What the tables hold of a solve's pass grid, so that each counted pass writes only what
// changed: the values, the candidates and the marks. Before the first write with no record,
// every cell's candidates count as changed.
struct ShownGrid {
  std::int16_t value[kLaneCells];
  std::uint16_t candidates[kLaneCells];
  std::uint16_t marks[kLaneCells];
};

ShownGrid shownAtStart(const Solver& solver, const PassGrid& grid) {
  ShownGrid shown;
  copyLaneSets(shown.value, grid.value);
  copyLaneSets(shown.candidates, solver.written.candidates);
  copyLaneSets(shown.marks, solver.written.marks);
  return shown;
}

// A row's nine texts lie side by side, each its characters and then its length.
static_assert(sizeof(CandidateText) == 10 && offsetof(CandidateText, length) == 9);

// After the load every text is empty, givens' texts too. Most cells have a value by then, and
// its text differs from the empty one only in its first character and its length: those are
// written, for every cell, as the bytes that the length of one cell and the first character of
// the next make together; then the texts of the cells with candidates.
void writeFirstTexts(Solver& solver, const PassGrid& grid) {
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  for (int r = 1; r <= 9; ++r) {
    const int k = cellIndex(r, 1);
    const Lanes first = loadLanes(&grid.value[k]);     // columns 1..8
    const Lanes last = loadLanes(&grid.value[k + 1]);  // columns 2..9
    const Lanes lengthOfFirst = ~(first == 0) & 1;
    const Lanes characterOfLast = ~(last == 0) & ((last + '0') & 0xff);
    const Lanes pairs = kLittleEndian ? lengthOfFirst | (characterOfLast << 8)
                                      : characterOfLast | (lengthOfFirst << 8);
    auto* bytes = reinterpret_cast<unsigned char*>(&solver.texts[r][1]);
    const std::int16_t firstValue = grid.value[k];
    bytes[0] = firstValue != 0 ? static_cast<unsigned char>('0' + firstValue) : 0;
    for (int c = 0; c < 8; ++c) {
      const auto pair = static_cast<std::uint16_t>(pairs[c]);
      std::memcpy(bytes + 10 * c + 9, &pair, sizeof pair);
    }
    bytes[89] = grid.value[k + 8] != 0 ? 1 : 0;
  }
  const CellBits withCandidates = cellsWhere([&grid](int k) {
    return (loadLanes(&grid.value[k]) == 0) & ~(loadLanes(&grid.candidates[k]) == 0);
  });
  forEachCell(withCandidates, [&](int k) {
    writeCellText(solver.texts[rowOf(k)][columnOf(k)], 0, grid.candidates[k]);
  });
}

// Brings the tables and texts up to the pass grid. A text changes only with its cell's value
// or candidates, so only those cells' texts are written, once the load's empty texts are.
void writeTables(Solver& solver, const PassGrid& grid, ShownGrid& shown) {
  WrittenTables& written = solver.written;
  CellBits changedCandidates;
  CellBits changedMarks;
  const CellBits changedValues = cellsWhere([&](int k) {
    addLanes(changedCandidates, k,
             ~(loadLanes(&grid.candidates[k]) == loadLanes(&shown.candidates[k])));
    addLanes(changedMarks, k, ~(loadLanes(&grid.marks[k]) == loadLanes(&shown.marks[k])));
    return ~(loadLanes(&grid.value[k]) == loadLanes(&shown.value[k]));
  });
  forEachCell(changedValues, [&](int k) {
    setEntry(solver.cells, k, kValueLayer, 0, grid.value[k]);
    shown.value[k] = grid.value[k];
  });
  // All nine entries: which of them changed is not worth a branch each.
  forEachCell(changedCandidates, [&](int k) {
    const unsigned candidates = grid.candidates[k];
    for (int d = 1; d <= 9; ++d) {
      const auto held = static_cast<std::int16_t>((candidates >> (d - 1) & 1u) * unsigned(d));
      setEntry(solver.cells, k, d, 0, held);
    }
    shown.candidates[k] = grid.candidates[k];
    written.candidates[k] = grid.candidates[k];
  });
  // Marks are only ever added.
  forEachCell(changedMarks, [&](int k) {
    const auto added = static_cast<unsigned>(grid.marks[k] & ~shown.marks[k]);
    for (unsigned digits = added; digits != 0; digits &= digits - 1) {
      const int d = 1 + std::countr_zero(digits);
      setEntry(solver.cells, k, kPairMarkLayer, d, static_cast<std::int16_t>(d));
    }
    shown.marks[k] = grid.marks[k];
    written.marks[k] = grid.marks[k];
  });
  if (written.textsEmpty) {
    writeFirstTexts(solver, grid);
    written.textsEmpty = false;
  } else {
    forEachCell(changedValues | changedCandidates, [&](int k) {
      writeCellText(solver.texts[rowOf(k)][columnOf(k)], grid.value[k], grid.candidates[k]);
    });
  }
}

// True when it placed a digit.
bool runHiddenSingles(PassGrid& grid, int techniqueStep) {
  switch (techniqueStep) {
    case 1:
      return hiddenSinglesInRows(grid);
    case 2:
      return hiddenSinglesInColumns(grid);
    case 3:
      return hiddenSinglesInBoxes(grid);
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
  if (fewerThanTwoCells(keys.pairable)) return false;
  forEachCell(keys.pairable, [&](int k) {
    ++inRow[kUnits.rowOf[k]];
    ++inColumn[kUnits.columnOf[k]];
    ++inBox[kUnits.boxOf[k]];
  });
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

[[maybe_unused]] int filledCells(const PassGrid& grid) {
  int filled = 0;
  for (const std::int16_t cellValue : grid.value) filled += cellValue != 0;
  return filled;
}

}  // namespace

void countFilledCells(Solver& solver) {
  solver.state.filledCount = passGridOf(solver.cells).filled;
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
    // A full grid leaves no candidate: nothing to place and no pair to find.
    const bool full = grid.filled == kCells;
    if (full) {
      clearLaneSets(grid.candidates);
    } else {
      recomputeCandidates(grid, bounds);
    }
    if (++state.techniqueStep == 4) state.techniqueStep = 1;
    const bool placedHidden = !full && runHiddenSingles(grid, state.techniqueStep);
    state.placedCount = full ? 0 : settleCells(grid);
    if (state.placedCount > 0) {  // a restart, not a counted pass
      quietKinds = 0;
      continue;
    }

    const bool marked = !full && runNakedPairs(grid);
    ++state.passCount;
    assert(grid.filled == filledCells(grid));
    state.filledCount = grid.filled;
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
