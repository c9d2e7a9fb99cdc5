// The pass loop, its stop test and the check of the grid it reached.

#include "solver/digit_masks.hpp"

namespace sudoku {
namespace {

// The digit a full grid's text reads as, as a bit; 0 for a text that does not read as 1..9.
// Texts are built from digits 1..9 only, so a text of two or more reads as 12 or more.
std::uint16_t checkedDigit(const CandidateText& text) {
  if (text.length != 1) return 0;
  const int d = text.chars[0] - '0';
  return isDigit(d) ? digitBit(d) : 0;
}

void runHiddenSingles(CellTable& table, CandidateMasks& masks, int techniqueStep) {
  switch (techniqueStep) {
    case 1:
      hiddenSinglesInRows(table, masks);
      break;
    case 2:
      hiddenSinglesInColumns(table, masks);
      break;
    case 3:
      forEachBox([&](int rowFirst, int rowLast, int colFirst, int colLast) {
        hiddenSinglesInBox(table, masks, rowFirst, rowLast, colFirst, colLast);
      });
      break;
    default:
      break;
  }
}

// applyPairMarks, rebuildCandidateTexts and placeNakedSingles in one sweep over the cells.
void settleCells(Solver& solver, const CandidateMasks& masks) {
  int placed = 0;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t left = applyCellPairMarks(solver.cells, r, c, masks.of[r][c]);
      writeCellText(solver.texts[r][c], value(solver.cells, r, c), left);
      placed += placeCellNakedSingle(solver.cells, r, c, left);
    }
  }
  solver.state.placedCount = placed;
}

void runNakedPairs(Solver& solver) {
  nakedPairsInRows(solver);
  nakedPairsInColumns(solver);
  forEachBox([&](int rowFirst, int rowLast, int colFirst, int colLast) {
    nakedPairsInBox(solver, rowFirst, rowLast, colFirst, colLast);
  });
}

}  // namespace

void countFilledCells(Solver& solver) {
  int filled = 0;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) filled += value(solver.cells, r, c) != 0;
  }
  solver.state.filledCount = filled;
}

void checkSolution(Solver& solver) {
  SolverState& state = solver.state;
  state.checkFailed = 1;
  if (state.filledCount != 81) return;
  // Every unit holding each digit exactly once is, for nine cells that all read as a digit,
  // every unit holding all nine digits.
  bool everyTextADigit = true;
  std::uint16_t row[10]{};
  std::uint16_t column[10]{};
  std::uint16_t box[10]{};
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::uint16_t bit = checkedDigit(solver.texts[r][c]);
      everyTextADigit = everyTextADigit && bit != 0;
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
  state.checkFailed = everyTextADigit && everyUnitComplete ? 0 : 1;
}

SolveOutcome solve(Solver& solver, ProgressHook showProgress) {
  SolverState& state = solver.state;
  CellTable& table = solver.cells;
  for (;;) {
    CandidateMasks masks;
    recomputeCandidates(table, masks);
    if (++state.techniqueStep == 4) state.techniqueStep = 1;
    runHiddenSingles(table, masks, state.techniqueStep);
    settleCells(solver, masks);
    if (state.placedCount > 0) continue;  // a restart, not a counted pass

    runNakedPairs(solver);
    ++state.passCount;
    countFilledCells(solver);
    showProgress();
    if (state.filledCount == 81 || state.passCount >= state.passLimit) break;
  }
  checkSolution(solver);
  // Reaching the limit fails even a full, valid grid.
  if (state.passCount == state.passLimit) return SolveOutcome::Failed;
  return state.checkFailed == 0 ? SolveOutcome::Solved : SolveOutcome::Failed;
}

void resetPassCount(SolverState& state) {
  state.passCount = 0;
}

}  // namespace sudoku
