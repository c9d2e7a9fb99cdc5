#pragma once

// What a solver holds: the puzzle as its passes take it on, its state, the last load, and the
// tables of the data model once a probe has looked at them. Inside the solver only.

#include <memory>

#include "solver/cell_table.hpp"
#include "solver/pass_grid.hpp"
#include "solver/solver.hpp"
#include "solver/solver_state.hpp"

namespace sudoku {

struct SolverWork {
  SolverWork();

  // The tables, made when first asked for.
  SolverTables& madeTables();
  // Reads tables that a probe wrote, before the next step uses them.
  void takeEditedTables();

  PassGrid grid;  // the puzzle as the loader left it and the passes took it on
  SolverState state;
  PlacedValues lastLoad;  // the puzzle of the last load, while `loaded`
  bool loaded = false;
  bool textsRebuilt = false;             // by a counted pass since the load
  std::unique_ptr<SolverTables> tables;  // only once a probe has looked, or for a solve before
                                         // any load: its box bounds are all zero
};

}  // namespace sudoku
