#pragma once

// The logic solver: hidden singles, naked singles and naked pairs, never a guess.
//
// Naming: row r and column c count 1..9 from the top left, digit d is 1..9; index 0 of every
// table carries nothing. A box is given by its bounds rowFirst..rowLast, colFirst..colLast.
//
// A driver loads a puzzle with its pass limit, may empty cells, solves with its progress hook,
// reads the values and counts back, and resets the pass count after a failed solve. The tables
// of the data model are the solver's own; tests reach them through solver_testing.hpp.

#include <cstdint>
#include <memory>

#include "grid/grid.hpp"

namespace sudoku {

enum class SolveOutcome { Solved, Failed };

// A non-owning reference to the driver's progress hook: calling it never allocates.
class ProgressHook {
 public:
  template <class F>
  ProgressHook(F& hook)  // NOLINT: implicit by design
      : context_(&hook), call_([](void* context) { (*static_cast<F*>(context))(); }) {}
  void operator()() const { call_(context_); }

 private:
  void* context_;
  void (*call_)(void*);
};

class SolverProbe;
struct SolverWork;

class Solver {
 public:
  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

 private:
  friend class SolverProbe;
  friend int prepareSolve(Solver&, const Grid&, int);
  friend void emptyCell(Solver&, int, int);
  friend SolveOutcome solve(Solver&, ProgressHook);
  friend void resetPassCount(Solver&);
  friend std::int16_t value(const Solver&, int, int);
  friend Grid gridOf(const Solver&);
  friend int passCount(const Solver&);
  friend int filledCount(const Solver&);

  std::unique_ptr<SolverWork> work_;
};

// The loader's duty before every solve: the puzzle's values, no candidate, no pair mark, empty
// texts, box bounds set; the pass limit; filledCount and checkFailed 0. passCount and
// techniqueStep are left alone: they carry from one solve to the next. Returns the number of
// cells that hold a value, the givens as loaded.
int prepareSolve(Solver& solver, const Grid& grid, int passLimit);
// Sets the cell's value to 0.
void emptyCell(Solver& solver, int r, int c);
// Runs passes until the grid is full or passCount reaches passLimit, then checks the grid.
// showProgress is called once per counted pass; passes that naked singles restart are not
// shown.
SolveOutcome solve(Solver& solver, ProgressHook showProgress);
void resetPassCount(Solver& solver);

std::int16_t value(const Solver& solver, int r, int c);
Grid gridOf(const Solver& solver);
int passCount(const Solver& solver);
int filledCount(const Solver& solver);

}  // namespace sudoku
