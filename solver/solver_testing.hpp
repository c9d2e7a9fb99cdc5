#pragma once

// For tests: a solver's tables and state, and the single steps of a pass on the tables.

#include "solver/cell_table.hpp"
#include "solver/solver.hpp"
#include "solver/solver_state.hpp"

namespace sudoku {

// A test's way into a solver. Reading shows the tables as the solver's last step left them.
// Taking them for writing is telling the solver that they change: at its next step it reads
// them back whole (values, candidates, pair marks, box bounds) and goes on from what they hold,
// as the pass loop on the tables does. A reference taken for writing is good until that step.
class SolverProbe {
 public:
  explicit SolverProbe(Solver& solver) : solver_(solver) {}

  const CellTable& cells();
  const CandidateText& text(int r, int c);
  CellTable& editCells();
  // The texts are read by the single steps only: a pass writes them all before it reads them.
  CandidateText (&editTexts())[10][10];
  // techniqueStep, passCount, passLimit, filledCount, placedCount, checkFailed.
  SolverState& state();

 private:
  SolverTables& tables();
  Solver& solver_;
};

// The steps of one pass, each over all 81 cells or all units of its kind.
void clearCandidates(CellTable& table);    // leaves values, box bounds and marks
void computeCandidates(CellTable& table);  // empty cells only, from the placed values
void rebuildCandidateTexts(SolverProbe& probe);
// At most one placement per unit: the highest digit with exactly one possible cell. Pair marks
// are not consulted. A box is given by its 3x3 bounds.
void hiddenSinglesInRows(CellTable& table);
void hiddenSinglesInColumns(CellTable& table);
void hiddenSinglesInBox(CellTable& table, int rowFirst, int rowLast, int colFirst, int colLast);
void applyPairMarks(CellTable& table);
// Read the texts, write pair marks only. Rows and columns mark every pair they hold; a box marks
// only the pair whose first cell comes last in its row-by-row order.
void nakedPairsInRows(SolverProbe& probe);
void nakedPairsInColumns(SolverProbe& probe);
void nakedPairsInBox(SolverProbe& probe, int rowFirst, int rowLast, int colFirst, int colLast);
void placeNakedSingles(SolverProbe& probe);  // sets placedCount
void countFilledCells(SolverProbe& probe);   // sets filledCount
void checkSolution(SolverProbe& probe);      // sets checkFailed: 0 for a full, valid grid

}  // namespace sudoku
