#pragma once

// Puzzles and table fixtures for the solver's tests and benchmarks.

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "solver/pass_grid.hpp"
#include "solver/solver.hpp"

namespace sudoku::testing {

// A solved grid as one line of 81 digits.
inline constexpr const char* kSolvedGridLine =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// A valid solution: a banded pattern, then digits relabelled, rows and columns permuted within
// their bands and stacks, bands and stacks permuted, and maybe transposed.
inline Grid randomSolution(std::mt19937& rng) {
  auto shuffled = [&rng](int n) {
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    return order;
  };
  auto lines = [&] {  // a permutation of 0..8 that keeps bands together
    std::vector<int> order;
    for (int band : shuffled(3)) {
      for (int line : shuffled(3)) order.push_back(3 * band + line);
    }
    return order;
  };
  const std::vector<int> digit = shuffled(9);
  const std::vector<int> rows = lines();
  const std::vector<int> columns = lines();
  const bool transpose = rng() % 2 == 1;
  Grid grid{};
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const int pr = rows[static_cast<std::size_t>(r)];
      const int pc = columns[static_cast<std::size_t>(c)];
      const int base = (3 * (pr % 3) + pr / 3 + pc) % 9;
      const int d = digit[static_cast<std::size_t>(base)] + 1;
      (transpose ? grid[c + 1][r + 1] : grid[r + 1][c + 1]) = static_cast<std::int16_t>(d);
    }
  }
  return grid;
}

// The 81 cells as (r, c) in a random order.
inline std::vector<std::pair<int, int>> shuffledCells(std::mt19937& rng) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) cells.emplace_back(r, c);
  }
  std::shuffle(cells.begin(), cells.end(), rng);
  return cells;
}

// A solve as a driver makes it: load, solve with the budget, whose passCount and techniqueStep
// carry on.
inline SolveOutcome solveGrid(Solver& solver, const Grid& grid, PassBudget& budget) {
  prepareSolve(solver, grid);
  auto noProgress = [] {};
  return solve(solver, budget, noProgress);
}

// A pass grid of the grid's values, with no candidate and no mark.
inline PassGrid passGridOf(const Grid& grid) {
  PlacedValues placed;
  readValues(placed, grid);
  PassGrid passGrid;
  startPassGrid(passGrid, placed);
  return passGrid;
}

inline void setCandidates(PassGrid& grid, int r, int c, std::string_view digits) {
  std::uint16_t mask = 0;
  for (char ch : digits) mask |= digitBit(ch - '0');
  grid.candidates[cellIndex(r, c)] = mask;
}

inline std::string digitsOf(std::uint16_t mask) {
  std::string digits;
  for (int d = 1; d <= 9; ++d) {
    if ((mask & digitBit(d)) != 0) digits += static_cast<char>('0' + d);
  }
  return digits;
}

inline std::string candidatesOf(const PassGrid& grid, int r, int c) {
  return digitsOf(grid.candidates[cellIndex(r, c)]);
}

inline std::string marksOf(const PassGrid& grid, int r, int c) {
  return digitsOf(grid.marks[cellIndex(r, c)]);
}

// The three kinds of unit, each with its cells in the order its searches take them.
enum class UnitKind { Row, Column, Box };

struct Cell {
  int r;
  int c;
};

// Cell k (1..9) of unit u (1..9); boxes count row by row, box 1 top left, box 9 bottom right.
inline Cell cellOfUnit(UnitKind kind, int u, int k) {
  switch (kind) {
    case UnitKind::Row:
      return {u, k};
    case UnitKind::Column:
      return {k, u};
    case UnitKind::Box:
      break;
  }
  return {3 * ((u - 1) / 3) + (k - 1) / 3 + 1, 3 * ((u - 1) % 3) + (k - 1) % 3 + 1};
}

inline Cell firstCellOfBox(int u) {
  return cellOfUnit(UnitKind::Box, u, 1);
}

// Runs one kind's search over all nine units.
inline void searchEveryUnit(UnitKind kind, PassGrid& grid, bool (*rows)(PassGrid&),
                            bool (*columns)(PassGrid&), bool (*boxes)(PassGrid&)) {
  switch (kind) {
    case UnitKind::Row:
      rows(grid);
      return;
    case UnitKind::Column:
      columns(grid);
      return;
    case UnitKind::Box:
      boxes(grid);
  }
}

inline const char* nameOf(UnitKind kind) {
  switch (kind) {
    case UnitKind::Row:
      return "Row";
    case UnitKind::Column:
      return "Column";
    case UnitKind::Box:
      break;
  }
  return "Box";
}

inline std::unique_ptr<Solver> freshSolver() {
  return std::make_unique<Solver>();
}

}  // namespace sudoku::testing
