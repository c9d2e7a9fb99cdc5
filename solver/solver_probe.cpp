// The tables that a probe looks at, written from the pass grid, and read back after a probe
// wrote them.

#include <cstring>

#include "solver/cell_table.hpp"
#include "solver/solver_testing.hpp"
#include "solver/solver_work.hpp"

namespace sudoku {
namespace {

// The candidate entries of a cell that the tables may hold anything in: written whole the next
// time.
constexpr std::uint16_t kUnknownCandidates = 0xffff;

// Every entry and text of the 81 cells cleared, the box bounds set: the loader's clearing.
void clearTables(SolverTables& tables) {
  for (int r = 1; r <= 9; ++r) {
    // Cells 1..9 of a row lie side by side in the table.
    std::memset(&tables.cells.entry[r][1], 0, 9 * sizeof(tables.cells.entry[r][1]));
    for (int c = 1; c <= 9; ++c) tables.texts[r][c] = CandidateText{};
  }
  setBoxBounds(tables.cells);
  clearLaneSets(tables.shownValue);
  clearLaneSets(tables.shownCandidates);
  clearLaneSets(tables.shownMarks);
}

// Brings the tables up to the pass grid: what changed since the last show, and the texts when a
// counted pass rebuilt them.
void showPassGrid(SolverTables& tables, const PassGrid& grid) {
  CellTable& cells = tables.cells;
  for (int k = 0; k < kCells; ++k) {
    const int r = rowOf(k);
    const int c = columnOf(k);
    if (grid.value[k] != tables.shownValue[k]) value(cells, r, c) = grid.value[k];
    if (grid.candidates[k] != tables.shownCandidates[k])
      writeCandidates(cells, r, c, grid.candidates[k]);
    // Marks are only ever added.
    writePairMarks(cells, r, c, static_cast<std::uint16_t>(grid.marks[k] & ~tables.shownMarks[k]));
    if (tables.textsStale) writeCellText(tables.texts[r][c], grid.value[k], grid.candidates[k]);
  }
  copyLaneSets(tables.shownValue, grid.value);
  copyLaneSets(tables.shownCandidates, grid.candidates);
  copyLaneSets(tables.shownMarks, grid.marks);
  tables.textsStale = false;
}

}  // namespace

Solver::Solver() : work_(std::make_unique<SolverWork>()) {}

Solver::~Solver() = default;

SolverWork::SolverWork() {
  PlacedValues empty;
  readValues(empty, Grid{});
  startPassGrid(grid, empty);
}

// Before a first load the tables are as created, all zero: no box bounds either.
SolverTables& SolverWork::madeTables() {
  if (!tables) {
    tables = std::make_unique<SolverTables>();
    tables->textsStale = textsRebuilt;
    if (!loaded) {
      tables->clearFirst = false;
      tables->customBounds = true;
      tables->shown = true;
    }
  }
  return *tables;
}

void SolverWork::takeEditedTables() {
  const CellTable& cells = tables->cells;
  readValues(grid, cells);
  for (int k = 0; k < kCells; ++k) {
    grid.candidates[k] = candidateMask(cells, rowOf(k), columnOf(k));
    grid.marks[k] = pairMarkMask(cells, rowOf(k), columnOf(k));
  }
  copyLaneSets(tables->shownValue, grid.value);
  for (std::uint16_t& shown : tables->shownCandidates) shown = kUnknownCandidates;
  copyLaneSets(tables->shownMarks, grid.marks);
  tables->customBounds = !standardBoxBounds(cells);
  tables->edited = false;
  tables->shown = true;
}

SolverTables& SolverProbe::tables() {
  SolverWork& work = *solver_.work_;
  SolverTables& tables = work.madeTables();
  if (tables.edited || tables.shown) return tables;  // a probe's writes stand until the next step
  if (tables.clearFirst) {
    clearTables(tables);
    tables.clearFirst = false;
  }
  showPassGrid(tables, work.grid);
  tables.shown = true;
  return tables;
}

SolverState& SolverProbe::state() {
  return solver_.work_->state;
}

const CellTable& SolverProbe::cells() {
  return tables().cells;
}

const CandidateText& SolverProbe::text(int r, int c) {
  return tables().texts[r][c];
}

CellTable& SolverProbe::editCells() {
  SolverTables& shown = tables();
  shown.edited = true;
  return shown.cells;
}

CandidateText (&SolverProbe::editTexts())[10][10] {
  return tables().texts;
}

}  // namespace sudoku
