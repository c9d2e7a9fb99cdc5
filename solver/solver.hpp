#pragma once

// The logic solver: hidden singles, naked singles and naked pairs, never a guess.
//
// Naming: row r and column c count 1..9 from the top left, digit d is 1..9; index 0 of every
// table carries nothing. A box is given by its bounds rowFirst..rowLast, colFirst..colLast.

#include <array>
#include <cstdint>
#include <string_view>

#include "grid/grid.hpp"

namespace sudoku {

// Layers of a cell in CellTable.
inline constexpr int kValueLayer = 0;  // digit index 0
// layers 1..9: candidate[d] at (layer d, digit index 0)
inline constexpr int kBoxRowFirstLayer = 10;
inline constexpr int kBoxRowLastLayer = 11;
inline constexpr int kBoxColFirstLayer = 12;
inline constexpr int kBoxColLastLayer = 13;
inline constexpr int kPairMarkLayer = 14;  // pairMark[d] at (layer 14, digit index d)

// Every field of every cell, as 16-bit signed entries by (row, column, layer, digit).
struct CellTable {
  std::int16_t entry[10][10][15][10];
};

// A cell's candidate digits in ascending order, or its value: 0 to 9 characters.
struct CandidateText {
  std::array<char, 9> chars{};
  std::uint8_t length = 0;
};

inline std::string_view textOf(const CandidateText& text) {
  return {text.chars.data(), text.length};
}

enum class SolveOutcome { Solved, Failed };

// Lives for one phase; techniqueStep and passCount carry from one solve to the next.
struct SolverState {
  int techniqueStep = 0;
  int passCount = 0;
  int passLimit = 0;
  int filledCount = 0;
  int placedCount = 0;
  int checkFailed = 0;
};

// What the tables hold beyond zero as prepareSolve and solve last wrote them, cell (r, c) at
// 9 (r-1) + (c-1): the next load clears only that, and a solve writes only what changes. Texts
// are empty after a load and follow each cell's value and candidates once a solve has written
// them. It holds while no other code writes the tables (values changed through emptyCell
// aside); the single steps below that take a Solver forget it, and so must any code that writes
// the tables by hand, by setting `known` to false. Unknown, solve reads the tables whole and the
// next load clears every entry.
struct WrittenTables {
  bool known = false;
  bool textsEmpty = false;
  std::uint16_t candidates[81]{};  // digits whose candidate entry holds the digit
  std::uint16_t marks[81]{};       // digits whose pair mark holds the digit
};

// The values of the 81 cells, cell (r, c) at 9 (r-1) + (c-1), with the digits placed in each
// unit: bit d-1 for digit d.
struct PlacedValues {
  std::int16_t value[81];
  std::uint16_t rowDigits[9];
  std::uint16_t columnDigits[9];
  std::uint16_t boxDigits[9];
  int filled;       // cells with a value
  bool onlyDigits;  // every value is 0..9
};

// The puzzle as prepareSolve loaded it and emptyCell changed it. While `current` and the
// written tables are known, the table's values are exactly these, and solve starts from here
// instead of reading them back. solve uses it up, and so does every single step below that
// takes a Solver; emptyCell after a solve forgets the written tables. `held` outlasts it: the
// next load changes only the cells in which its puzzle differs from it.
struct LoadedValues {
  PlacedValues placed{};
  bool held = false;
  bool current = false;
};

struct Solver {
  CellTable cells{};
  CandidateText texts[10][10]{};
  SolverState state{};
  WrittenTables written{};
  LoadedValues loaded{};
};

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

inline std::int16_t& value(CellTable& table, int r, int c) {
  return table.entry[r][c][kValueLayer][0];
}
inline std::int16_t value(const CellTable& table, int r, int c) {
  return table.entry[r][c][kValueLayer][0];
}
// candidate[d] holds d while digit d is possible for the cell, otherwise 0.
inline std::int16_t& candidate(CellTable& table, int r, int c, int d) {
  return table.entry[r][c][d][0];
}
inline std::int16_t candidate(const CellTable& table, int r, int c, int d) {
  return table.entry[r][c][d][0];
}
// pairMark[d] holds d once a naked pair has excluded digit d from the cell in this solve.
inline std::int16_t& pairMark(CellTable& table, int r, int c, int d) {
  return table.entry[r][c][kPairMarkLayer][d];
}
inline std::int16_t pairMark(const CellTable& table, int r, int c, int d) {
  return table.entry[r][c][kPairMarkLayer][d];
}

// The loader's duty before every solve: every entry and text of the 81 cells cleared, the
// values set from `grid`, the box bounds set.
void prepareSolve(Solver& solver, const Grid& grid);
Grid gridOf(const CellTable& table);
// Sets the cell's value to 0. Between prepareSolve and solve it is the one way to change the
// puzzle's values: solve then takes them from the loaded record, not from the table.
void emptyCell(Solver& solver, int r, int c);

// The steps of one pass, each over all 81 cells or all units of its kind.
void setBoxBounds(CellTable& table);
void clearCandidates(CellTable& table);    // leaves values, box bounds and marks
void computeCandidates(CellTable& table);  // empty cells only, from the placed values
void rebuildCandidateTexts(Solver& solver);
// At most one placement per unit: the highest digit with exactly one possible cell. Pair marks
// are not consulted. A box is given by its 3x3 bounds.
void hiddenSinglesInRows(CellTable& table);
void hiddenSinglesInColumns(CellTable& table);
void hiddenSinglesInBox(CellTable& table, int rowFirst, int rowLast, int colFirst, int colLast);
void applyPairMarks(CellTable& table);
// Read the texts, write pair marks only. Rows and columns mark every pair they hold; a box marks
// only the pair whose first cell comes last in its row-by-row order.
void nakedPairsInRows(Solver& solver);
void nakedPairsInColumns(Solver& solver);
void nakedPairsInBox(Solver& solver, int rowFirst, int rowLast, int colFirst, int colLast);
void placeNakedSingles(Solver& solver);  // sets state.placedCount
void countFilledCells(Solver& solver);   // sets state.filledCount
void checkSolution(Solver& solver);      // sets state.checkFailed: 0 for a full, valid grid

// Runs passes until the grid is full or passCount reaches passLimit, then checks the grid.
// The tables must be as prepareSolve left them, values changed through emptyCell aside.
// showProgress is called once per counted pass, with the tables and texts as that pass left them;
// passes that naked singles restart are not shown, and their work reaches the tables with the next
// counted pass.
SolveOutcome solve(Solver& solver, ProgressHook showProgress);
void resetPassCount(SolverState& state);

}  // namespace sudoku
