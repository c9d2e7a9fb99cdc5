// Properties over many generated puzzles, and the fast solver against the literal pass loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "solver/literal_solver.hpp"
#include "solver/solver_fixtures.hpp"
#include "support/grid_checks.hpp"

namespace sudoku::testing {
namespace {

// The number of solutions of a puzzle, counted up to `limit` by plain backtracking.
class SolutionCounter {
 public:
  explicit SolutionCounter(const Grid& grid) {
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        const int d = grid[r + 1][c + 1];
        if (d == 0) {
          empty_[emptyCount_++] = 9 * r + c;
        } else {
          place(9 * r + c, 1u << d);
        }
      }
    }
  }

  int count(int limit) { return search(0, limit); }

 private:
  static int boxOf(int cell) { return cell / 27 * 3 + cell % 9 / 3; }
  unsigned freeDigits(int cell) const {
    return ~(row_[cell / 9] | column_[cell % 9] | box_[boxOf(cell)]) & 0x3feu;
  }
  void place(int cell, unsigned bit) {
    row_[cell / 9] ^= bit;
    column_[cell % 9] ^= bit;
    box_[boxOf(cell)] ^= bit;
  }

  int search(int filled, int limit) {
    if (filled == emptyCount_) return 1;
    int best = filled;  // the empty cell with the fewest digits left goes next
    for (int k = filled; k < emptyCount_; ++k) {
      if (std::popcount(freeDigits(empty_[k])) < std::popcount(freeDigits(empty_[best]))) best = k;
    }
    std::swap(empty_[filled], empty_[best]);
    const int cell = empty_[filled];
    int solutions = 0;
    for (unsigned digits = freeDigits(cell); digits != 0 && solutions < limit;
         digits &= digits - 1) {
      const unsigned bit = digits & (0u - digits);
      place(cell, bit);
      solutions += search(filled + 1, limit - solutions);
      place(cell, bit);
    }
    return solutions;
  }

  unsigned row_[9]{}, column_[9]{}, box_[9]{};
  int empty_[81]{};
  int emptyCount_ = 0;
};

int countSolutions(const Grid& grid, int limit) {
  return SolutionCounter(grid).count(limit);
}

bool keepsGivens(const Grid& solved, const Grid& puzzle) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      if (puzzle[r][c] != 0 && solved[r][c] != puzzle[r][c]) return false;
    }
  }
  return true;
}

// Puzzles as the program makes them: a random cell emptied at a time while the solver still
// solves (limit 100), then a sweep that tries each remaining given once (limit 20). The
// solver meets puzzles of one solution and of several; everything it solves is checked.
TEST(SolverProperty, EverySolvedPuzzleIsFilledValidlyKeepsItsGivensAndHasOneSolution) {
  std::mt19937 rng(7081);
  auto solver = freshSolver();
  int offeredWithSeveralSolutions = 0;
  int fewestGivens = 81;
  for (int trial = 0; trial < 100; ++trial) {
    Grid puzzle = randomSolution(rng);
    int passLimit = 100;
    for (const auto& [r, c] : shuffledCells(rng)) {
      const std::int16_t given = puzzle[r][c];
      puzzle[r][c] = 0;
      PassBudget budget{passLimit};
      if (solveGrid(*solver, puzzle, budget) == SolveOutcome::Failed) {
        offeredWithSeveralSolutions += countSolutions(puzzle, 2) > 1;
        puzzle[r][c] = given;
        passLimit = 20;
        continue;
      }
      const Grid solved = gridOf(*solver);
      ASSERT_TRUE(isValidSolution(solved)) << "trial " << trial;
      ASSERT_TRUE(keepsGivens(solved, puzzle)) << "trial " << trial;
    }
    // Every puzzle solved in the trial holds these givens or more: one solution covers them all.
    ASSERT_EQ(countSolutions(puzzle, 2), 1) << "trial " << trial;
    int givens = 0;
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c) givens += puzzle[r][c] != 0;
    }
    fewestGivens = std::min(fewestGivens, givens);
  }
  EXPECT_GT(offeredWithSeveralSolutions, 500);
  EXPECT_LT(fewestGivens, 30);
}

// The literal loop's tables loaded as prepareSolve loads a solver: the pass limit set, the
// counts of the solve before cleared, as the drivers' loaders do.
void loadLiteral(LiteralSolver& literal, const Grid& puzzle, int passLimit) {
  literal::prepare(literal, puzzle);
  literal.state.passLimit = passLimit;
  literal.state.filledCount = 0;
  literal.state.checkFailed = 0;
}

// The solver, seen as a cell table, is what the literal loop left: tables, texts, state.
::testing::AssertionResult sameAsLiteral(const Solver& solver, const PassBudget& budget,
                                         const LiteralSolver& literal) {
  const LiteralSolver view = viewOf(solver, budget);
  if (!(view.state == literal.state)) return ::testing::AssertionFailure() << "state";
  if (std::memcmp(&view.cells, &literal.cells, sizeof(CellTable)) != 0)
    return ::testing::AssertionFailure() << "tables";
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      if (view.texts[r][c] != literal.texts[r][c])
        return ::testing::AssertionFailure() << "text of " << r << c;
    }
  }
  return ::testing::AssertionSuccess();
}

// The drivers' way: the pass count runs on over a trial's solves and is reset after a failure;
// limits of both phases. After every solve the tables, texts, state and outcome must agree.
TEST(SolverProperty, GivesExactlyWhatTheLiteralPassLoopGives) {
  std::mt19937 rng(5150);
  auto fast = freshSolver();
  auto literal = std::make_unique<LiteralSolver>();
  int solves = 0;
  PassBudget budget;
  for (int trial = 0; trial < 60; ++trial) {
    const int passLimit = trial % 3 == 2 ? 20 : 100;
    budget.passLimit = passLimit;
    Grid puzzle = randomSolution(rng);
    for (const auto& [r, c] : shuffledCells(rng)) {
      puzzle[r][c] = 0;
      int fastProgress = 0;
      int literalProgress = 0;
      prepareSolve(*fast, puzzle);
      auto fastHook = [&] { ++fastProgress; };
      const SolveOutcome fastOutcome = solve(*fast, budget, fastHook);
      loadLiteral(*literal, puzzle, passLimit);
      const SolveOutcome literalOutcome = literal::solve(*literal, [&] { ++literalProgress; });
      ++solves;

      ASSERT_EQ(fastOutcome, literalOutcome) << "trial " << trial;
      ASSERT_EQ(fastProgress, literalProgress) << "trial " << trial;
      ASSERT_TRUE(sameAsLiteral(*fast, budget, *literal)) << "trial " << trial;
      if (fastOutcome == SolveOutcome::Failed) {
        budget.passCount = 0;
        literal->state.passCount = 0;
        break;
      }
    }
  }
  EXPECT_GT(solves, 60 * 20);
}

// The tables, texts and state as one number, eight bytes of the table at a time.
template <class TextAt>
std::uint64_t digestOf(const CellTable& cells, TextAt textAt, const LiteralState& state) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](std::uint64_t word) { hash = (hash ^ word) * 1099511628211ull; };
  std::uint64_t words[sizeof(CellTable) / sizeof(std::uint64_t)];
  std::memcpy(words, &cells, sizeof words);
  for (const std::uint64_t word : words) add(word);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const std::string_view text = textAt(r, c);
      add(text.size());
      for (const char ch : text) add(static_cast<unsigned char>(ch));
    }
  }
  for (const int field : {state.techniqueStep, state.passCount, state.passLimit, state.filledCount,
                          state.placedCount, state.checkFailed}) {
    add(static_cast<std::uint64_t>(field));
  }
  return hash;
}

// The drivers' way through a reduction trial and the sweep after it: the puzzle before the
// step loaded, one cell emptied (in the reduction a random one, maybe empty already), then the
// solve. A sweep's failed attempt loads its puzzle again with the cell given back. At every
// progress call the state must be the literal loop's, and so must the tables and texts, but for
// a solve told from its record, whose tables are its end's; after every solve all must be.
TEST(SolverProperty, DriversWayAgreesWithTheLiteralPassLoopAtEveryProgressCall) {
  std::mt19937 rng(2718);
  auto fast = freshSolver();
  auto literal = std::make_unique<LiteralSolver>();
  int solves = 0;
  int undone = 0;
  int replayed = 0;
  std::vector<std::uint64_t> fastShown;
  std::vector<std::uint64_t> literalShown;
  PassBudget budget;
  // True when solved; the pass count carries on after a success and is reset after a failure.
  auto step = [&](const Grid& puzzle, int r, int c, int passLimit) {
    fastShown.clear();
    literalShown.clear();
    prepareSolve(*fast, puzzle);
    budget.passLimit = passLimit;
    emptyCell(*fast, r, c);
    std::vector<LiteralState> fastStates;
    std::vector<LiteralState> literalStates;
    auto fastHook = [&] {
      const LiteralSolver view = viewOf(*fast, budget);
      fastStates.push_back(view.state);
      fastShown.push_back(digestOf(
          view.cells, [&](int i, int j) { return std::string_view(view.texts[i][j]); },
          view.state));
    };
    const SolveOutcome fastOutcome = solve(*fast, budget, fastHook);
    Grid emptied = puzzle;
    emptied[r][c] = 0;
    loadLiteral(*literal, emptied, passLimit);
    const SolveOutcome literalOutcome = literal::solve(*literal, [&] {
      literalStates.push_back(literal->state);
      literalShown.push_back(digestOf(
          literal->cells, [&](int i, int j) { return std::string_view(literal->texts[i][j]); },
          literal->state));
    });
    ++solves;
    EXPECT_EQ(fastOutcome, literalOutcome);
    EXPECT_EQ(fastStates, literalStates);
    if (workOf(*fast).counts.replayed) {
      ++replayed;
    } else {
      EXPECT_EQ(fastShown, literalShown);
    }
    EXPECT_TRUE(sameAsLiteral(*fast, budget, *literal));
    if (fastOutcome == SolveOutcome::Solved) return true;
    budget.passCount = 0;
    literal->state.passCount = 0;
    return false;
  };
  std::uniform_int_distribution<int> coordinate(1, 9);
  for (int trial = 0; trial < 25 && !::testing::Test::HasFailure(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Grid puzzle = randomSolution(rng);
    for (;;) {
      const int r = coordinate(rng);
      const int c = coordinate(rng);
      if (!step(puzzle, r, c, 100)) break;
      puzzle[r][c] = 0;
    }
    for (int c = 1; c <= 9; ++c) {
      for (int r = 1; r <= 9; ++r) {
        if (puzzle[r][c] == 0) continue;
        if (step(puzzle, r, c, 20)) {
          puzzle[r][c] = 0;
        } else {
          ++undone;
        }
      }
    }
  }
  EXPECT_GT(solves, 25 * 60);
  EXPECT_GT(undone, 25 * 10);
  EXPECT_GT(replayed, 25);
}

// The drivers' way again, with no probe looking: a step whose random cell is empty already
// solves the puzzle of the step before. Outcome, counts, rotation, the counts each progress call
// sees and the grid reached must be the literal loop's for every solve.
TEST(SolverProperty, PuzzlesSolvedAgainGiveWhatTheLiteralPassLoopGives) {
  std::mt19937 rng(4242);
  auto fast = freshSolver();
  auto literal = std::make_unique<LiteralSolver>();
  PassBudget budget;
  std::uniform_int_distribution<int> coordinate(1, 9);
  int solves = 0;
  int solvedAgain = 0;
  for (int trial = 0; trial < 40 && !::testing::Test::HasFailure(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int passLimit = trial % 4 == 3 ? 20 : 100;
    budget.passLimit = passLimit;
    Grid puzzle = randomSolution(rng);
    for (bool solved = true; solved;) {
      const int r = coordinate(rng);
      const int c = coordinate(rng);
      solvedAgain += puzzle[r][c] == 0;
      puzzle[r][c] = 0;
      std::vector<int> fastFilled;
      std::vector<int> literalFilled;
      prepareSolve(*fast, puzzle);
      emptyCell(*fast, r, c);
      auto fastHook = [&] { fastFilled.push_back(filledCount(*fast)); };
      const SolveOutcome fastOutcome = solve(*fast, budget, fastHook);
      loadLiteral(*literal, puzzle, passLimit);
      const SolveOutcome literalOutcome =
          literal::solve(*literal, [&] { literalFilled.push_back(literal->state.filledCount); });
      ++solves;
      ASSERT_EQ(fastOutcome, literalOutcome);
      ASSERT_EQ(fastFilled, literalFilled);
      ASSERT_TRUE(viewOf(*fast, budget).state == literal->state);
      for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) ASSERT_EQ(value(*fast, i, j), value(literal->cells, i, j));
      }
      solved = fastOutcome == SolveOutcome::Solved;
      if (!solved) {
        budget.passCount = 0;
        literal->state.passCount = 0;
      }
    }
  }
  EXPECT_GT(solves, 40 * 30);
  EXPECT_GT(solvedAgain, 40 * 5);
}

}  // namespace
}  // namespace sudoku::testing
