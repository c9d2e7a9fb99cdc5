#pragma once

// The counters of the pass loop, and the steps of its rotation of hidden-single kinds.

namespace sudoku {

// The hidden-single kind that a pass searches, as techniqueStep counts it. 0 before the first
// pass of a phase.
struct TechniqueStep {
  enum : int { Rows = 1, Columns = 2, Boxes = 3 };
};
// The step of the next pass: one on, and after boxes rows again.
inline int nextTechniqueStep(int techniqueStep) {
  const int next = techniqueStep + 1;
  return next == TechniqueStep::Boxes + 1 ? int{TechniqueStep::Rows} : next;
}

// Lives for one phase; techniqueStep and passCount carry from one solve to the next.
struct SolverState {
  int techniqueStep = 0;
  int passCount = 0;
  int passLimit = 0;
  int filledCount = 0;
  int placedCount = 0;
  int checkFailed = 0;
};

}  // namespace sudoku
