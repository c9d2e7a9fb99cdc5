// Loading a puzzle, the pass loop with its stop test and the check of the grid it reached.

#include <cassert>
#include <cstring>
#include <string_view>

#include "solver/cell_table.hpp"
#include "solver/pass_grid.hpp"
#include "solver/solver.hpp"
#include "solver/solver_testing.hpp"
#include "solver/solver_work.hpp"

namespace sudoku {
namespace {

// True when it placed a digit.
bool runHiddenSingles(PassGrid& grid, int techniqueStep) {
  switch (techniqueStep) {
    case TechniqueStep::Rows:
      return hiddenSinglesInRows(grid);
    case TechniqueStep::Columns:
      return hiddenSinglesInColumns(grid);
    case TechniqueStep::Boxes:
      return hiddenSinglesInBoxes(grid);
    default:
      return false;
  }
}

// The hidden-single kind of a pass as a bit, none for a step that searches no kind.
unsigned kindBit(int techniqueStep) {
  return techniqueStep >= TechniqueStep::Rows && techniqueStep <= TechniqueStep::Boxes
             ? 1u << (techniqueStep - 1)
             : 0u;
}
constexpr unsigned kEveryKind = 0b111;

// After a counted pass that changed nothing, whether none of the kinds not yet searched in the
// same state would place a digit. The values are as the pass began: candidates computed again
// are those that each later pass starts from; the pass's own are given back after.
bool noKindAhead(PassGrid& grid, const CellTable* bounds, unsigned quietKinds) {
  std::uint16_t candidates[kLaneCells];
  copyLaneSets(candidates, grid.candidates);
  recomputeCandidates(grid, bounds);
  bool none = true;
  for (int step = TechniqueStep::Rows; step <= TechniqueStep::Boxes && none; ++step) {
    if ((quietKinds & kindBit(step)) == 0) none = !anyHiddenSingle(grid, step);
  }
  copyLaneSets(grid.candidates, candidates);
  return none;
}

[[maybe_unused]] int filledCells(const PassGrid& grid) {
  int filled = 0;
  for (const std::int16_t cellValue : grid.value) filled += cellValue != 0;
  return filled;
}

// checkSolution for the grid a solve has just reached. A full grid's texts are its values: a
// digit reads as itself, and any other value as a number beyond 1..9. With every value a digit,
// each unit's placed digits are those its texts read as.
int checkFailedOf(const PassGrid& grid, int filledCount) {
  if (filledCount != 81 || !grid.onlyDigits) return 1;
  for (int u = 0; u < 9; ++u) {
    if (grid.rowDigits[u] != kAllDigits || grid.columnDigits[u] != kAllDigits ||
        grid.boxDigits[u] != kAllDigits)
      return 1;
  }
  return 0;
}

bool sameValues(const std::int16_t (&a)[kLaneCells], const std::int16_t (&b)[kLaneCells]) {
  Lanes differ{};
  for (int k = 0; k < kLaneCells; k += kLanes) differ |= loadLanes(&a[k]) ^ loadLanes(&b[k]);
  return noLane(differ);
}

// The recorded solve of this puzzle whose first pass searches `firstStep`, if there is one; a
// puzzle other than the one recorded starts a new record.
SolveRecord* recordFor(RecordedSolves& recorded, const PassGrid& grid, int firstStep) {
  if (firstStep < TechniqueStep::Rows || firstStep > TechniqueStep::Boxes) return nullptr;
  if (!sameValues(recorded.start, grid.value)) {
    copyLaneSets(recorded.start, grid.value);
    for (SolveRecord& record : recorded.byFirstStep) record.held = false;
  }
  return &recorded.byFirstStep[firstStep - TechniqueStep::Rows];
}

// The recorded solve again: its counted passes shown with the pass count running on, its grid.
SolveOutcome replay(const SolveRecord& record, PassGrid& grid, SolverState& state,
                    ProgressHook showProgress) {
  for (int pass = 0; pass < record.counted; ++pass) {
    ++state.passCount;
    state.filledCount = record.filledAt[pass];
    showProgress();
  }
  state.techniqueStep = record.lastStep;
  state.placedCount = 0;
  state.checkFailed = 0;
  copyLaneSets(grid.value, record.values);
  clearLaneSets(grid.candidates);
  copyLaneSets(grid.marks, record.marks);
  for (int u = 0; u < 9; ++u)
    grid.rowDigits[u] = grid.columnDigits[u] = grid.boxDigits[u] = kAllDigits;
  grid.filled = kCells;
  grid.onlyDigits = true;
  grid.unitsRepeat = true;
  return state.passCount == state.passLimit ? SolveOutcome::Failed : SolveOutcome::Solved;
}

}  // namespace

int prepareSolve(Solver& solver, const Grid& grid, int passLimit) {
  SolverWork& work = *solver.work_;
  if (work.loaded) {
    changeValues(work.lastLoad, work.lastGrid, grid);
  } else {
    readValues(work.lastLoad, grid);
    work.lastGrid = grid;
    work.loaded = true;
  }
  startPassGrid(work.grid, work.lastLoad);
  work.textsRebuilt = false;
  work.solveSinceLoad = false;
  SolverState& state = work.state;
  state.passLimit = passLimit;
  state.filledCount = 0;
  state.checkFailed = 0;
  if (SolverTables* tables = work.tables.get()) {
    tables->clearFirst = true;
    tables->shown = false;
    tables->textsStale = false;
    tables->edited = false;
    tables->customBounds = false;
  }
  return work.lastLoad.filled;
}

void emptyCell(Solver& solver, int r, int c) {
  SolverWork& work = *solver.work_;
  if (work.tables && work.tables->edited) work.takeEditedTables();
  const int k = cellIndex(r, c);
  setCellValue(work.grid, k, 0);
  if (SolverTables* tables = work.tables.get(); tables != nullptr && tables->shown) {
    value(tables->cells, r, c) = 0;
    tables->shownValue[k] = 0;
  }
}

SolveOutcome solve(Solver& solver, ProgressHook showProgress) {
  SolverWork& work = *solver.work_;
  if (work.tables && work.tables->edited) work.takeEditedTables();
  if (!work.loaded) work.madeTables();
  const CellTable* const bounds =
      work.tables && work.tables->customBounds ? &work.tables->cells : nullptr;
  PassGrid& grid = work.grid;
  SolverState& state = work.state;
  // Only a solve right after a load starts from its values alone, with no mark; the tables a
  // probe looks at show each pass, so with them every pass is run.
  SolveRecord* record = nullptr;
  if (!work.solveSinceLoad && !work.tables) {
    record = recordFor(work.recorded, grid, nextTechniqueStep(state.techniqueStep));
    if (record != nullptr && record->held && state.passCount + record->counted <= state.passLimit) {
      work.solveSinceLoad = true;
      work.textsRebuilt = true;
      return replay(*record, grid, state, showProgress);
    }
  }
  work.solveSinceLoad = true;
  if (record != nullptr) record->held = false;
  int counted = 0;
  // Placements are not checked for a digit their units hold already.
  grid.unitsRepeat = true;
  // The kinds searched, or found to find nothing, by the counted passes since the last that
  // changed anything. A pass reads nothing but the values, the marks and the kind it searches;
  // once every kind still to come finds nothing, every later pass finds nothing and leaves all
  // as it is, so the passes up to the limit only count and show themselves.
  unsigned quietKinds = 0;
  for (;;) {
    // A full grid leaves no candidate: nothing to place and no pair to find.
    const bool full = grid.filled == kCells;
    if (full) {
      clearLaneSets(grid.candidates);
    } else {
      recomputeCandidates(grid, bounds);
    }
    state.techniqueStep = nextTechniqueStep(state.techniqueStep);
    const bool placedHidden = !full && runHiddenSingles(grid, state.techniqueStep);
    state.placedCount = full ? 0 : settleCells(grid);
    if (state.placedCount > 0) {  // a restart, not a counted pass
      quietKinds = 0;
      continue;
    }

    const bool marked = !full && nakedPairsInUnits(grid);
    ++state.passCount;
    assert(grid.filled == filledCells(grid));
    state.filledCount = grid.filled;
    if (record != nullptr && counted < SolveRecord::kMostCountedPasses)
      record->filledAt[counted] = grid.filled;
    ++counted;
    work.textsRebuilt = true;
    if (SolverTables* tables = work.tables.get()) {
      tables->shown = false;
      tables->textsStale = true;
    }
    showProgress();
    if (state.filledCount == 81 || state.passCount >= state.passLimit) break;

    const bool quiet = !placedHidden && !marked;
    quietKinds = quiet ? quietKinds | kindBit(state.techniqueStep) : 0;
    if (quiet && quietKinds != kEveryKind && state.techniqueStep <= TechniqueStep::Boxes &&
        noKindAhead(grid, bounds, quietKinds))
      quietKinds = kEveryKind;
    // A step beyond boxes never comes back to rows: no kind is searched again.
    if (quiet && (quietKinds == kEveryKind || state.techniqueStep > TechniqueStep::Boxes)) {
      do {
        state.techniqueStep = nextTechniqueStep(state.techniqueStep);
        ++state.passCount;
        showProgress();
      } while (state.passCount < state.passLimit);
      break;
    }
  }
  state.checkFailed = checkFailedOf(grid, state.filledCount);
  if (record != nullptr && state.filledCount == kCells && state.checkFailed == 0 &&
      counted <= SolveRecord::kMostCountedPasses) {
    record->held = true;
    record->lastStep = state.techniqueStep;
    record->counted = counted;
    copyLaneSets(record->values, grid.value);
    copyLaneSets(record->marks, grid.marks);
  }
  // Reaching the limit fails even a full, valid grid.
  if (state.passCount == state.passLimit) return SolveOutcome::Failed;
  return state.checkFailed == 0 ? SolveOutcome::Solved : SolveOutcome::Failed;
}

void resetPassCount(Solver& solver) {
  solver.work_->state.passCount = 0;
}

std::int16_t value(const Solver& solver, int r, int c) {
  const SolverWork& work = *solver.work_;
  if (work.tables && work.tables->edited) return value(work.tables->cells, r, c);
  return work.grid.value[cellIndex(r, c)];
}

Grid gridOf(const Solver& solver) {
  const SolverWork& work = *solver.work_;
  Grid grid;
  grid[0] = {};
  for (int r = 1; r <= 9; ++r) {
    if (work.tables && work.tables->edited) {
      for (int c = 1; c <= 9; ++c) grid[r][c] = value(work.tables->cells, r, c);
    } else {
      std::memcpy(&grid[r][1], &work.grid.value[cellIndex(r, 1)], 9 * sizeof(std::int16_t));
    }
    grid[r][0] = 0;
  }
  return grid;
}

int passCount(const Solver& solver) {
  return solver.work_->state.passCount;
}

int filledCount(const Solver& solver) {
  return solver.work_->state.filledCount;
}

void countFilledCells(SolverProbe& probe) {
  const CellTable& table = probe.cells();
  int filled = 0;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) filled += value(table, r, c) != 0;
  }
  probe.state().filledCount = filled;
}

namespace {

// A text read as a decimal number, as far as it has digits; 10 for any number beyond 9.
int checkedNumber(std::string_view text) {
  int n = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') break;
    n = n * 10 + (ch - '0');
    if (n > 9) return 10;
  }
  return n;
}

}  // namespace

void checkSolution(SolverProbe& probe) {
  SolverState& state = probe.state();
  state.checkFailed = 1;
  if (state.filledCount != 81) return;
  // Every unit holding each digit exactly once is, for nine cells that all read as a digit,
  // every unit holding all nine digits.
  bool everyCellADigit = true;
  std::uint16_t row[9]{};
  std::uint16_t column[9]{};
  std::uint16_t box[9]{};
  for (int k = 0; k < kCells; ++k) {
    const int n = checkedNumber(textOf(probe.text(rowOf(k), columnOf(k))));
    const std::uint16_t bit = isDigit(n) ? digitBit(n) : std::uint16_t{0};
    everyCellADigit = everyCellADigit && bit != 0;
    row[kUnits.rowOf[k]] |= bit;
    column[kUnits.columnOf[k]] |= bit;
    box[kUnits.boxOf[k]] |= bit;
  }
  bool everyUnitComplete = true;
  for (int u = 0; u < 9; ++u) {
    everyUnitComplete = everyUnitComplete && row[u] == kAllDigits && column[u] == kAllDigits &&
                        box[u] == kAllDigits;
  }
  state.checkFailed = everyCellADigit && everyUnitComplete ? 0 : 1;
}

}  // namespace sudoku
