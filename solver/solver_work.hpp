#pragma once

// What a solver holds: the puzzle as its passes take it on, its state, the last load, and the
// tables of the data model once a probe has looked at them. Inside the solver only.

#include <memory>

#include "solver/cell_table.hpp"
#include "solver/pass_grid.hpp"
#include "solver/solver.hpp"
#include "solver/solver_state.hpp"

namespace sudoku {

// A solve that began right after a load and ended with a full, valid grid. The passes of a solve
// follow from the values it starts from and the kind its first pass searches: a solve of the
// same puzzle whose first pass searches the same kind, with the passes left to reach that end,
// goes through the same passes to the same grid, and is told without them.
struct SolveRecord {
  static constexpr int kMostCountedPasses = 8;
  bool held = false;
  int lastStep = 0;                  // techniqueStep after the last pass
  int counted = 0;                   // counted passes
  int filledAt[kMostCountedPasses];  // filledCount at each
  std::int16_t values[kLaneCells];   // the grid reached
  std::uint16_t marks[kLaneCells];   // the pair marks set
};

// The solves recorded for one puzzle, one for each kind that a first pass searches.
struct RecordedSolves {
  std::int16_t start[kLaneCells];  // the values they start from
  SolveRecord byFirstStep[3];
};

struct SolverWork {
  SolverWork();

  // The tables, made when first asked for.
  SolverTables& madeTables();
  // Reads tables that a probe wrote, before the next step uses them.
  void takeEditedTables();

  PassGrid grid;  // the puzzle as the loader left it and the passes took it on
  SolverState state;
  PlacedValues lastLoad;  // the puzzle of the last load, while `loaded`
  Grid lastGrid;          // the grid it was read from
  bool loaded = false;
  bool textsRebuilt = false;  // by a counted pass since the load
  bool solveSinceLoad = false;
  RecordedSolves recorded{};
  std::unique_ptr<SolverTables> tables;  // only once a probe has looked, or for a solve before
                                         // any load: its box bounds are all zero
};

}  // namespace sudoku
