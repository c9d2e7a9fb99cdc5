#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/file_names.hpp"
#include "grid/grid.hpp"
#include "phase/phase.hpp"
#include "platform/platform.hpp"

namespace sudoku {

inline constexpr int kSolutionCount = 102;
inline constexpr int kPickableSolutions = 100;

// Entry k (1..102) of the built-in table of solved grids, as an 81-character one-line grid.
std::string_view solutionEntry(int k);

// origine.txt is the user's file in single-puzzle mode (runNumber 0); in a batch each cycle
// writes it afresh and the end of the batch deletes it.
inline Durability origineDurability(float runNumber) {
  return runNumber == 0 ? Durability::Kept : Durability::Working;
}

// Writes a randomly picked built-in solution to origine.txt; does nothing when runNumber is 0.
void pickSolution(Platform& platform, float runNumber);

// Reads origine.txt, scrambles it into another valid solution, writes it back and shows the
// two lines of phase A.
void scrambleGrid(Platform& platform, float runNumber);

// Phase A: picks (in a batch) and scrambles the solution of the next puzzle into origine.txt.
Phase runCycleStart(Platform& platform);

// Why a source grid can never become a puzzle, if it cannot: a digit repeated in a row, column or
// box, or empty cells that logic alone cannot fill.
std::optional<std::string> findSolutionFault(const Grid& grid);

// The source grid of single-puzzle mode: FatalError naming origine.txt when it can never become a
// puzzle, for every cycle would fail and start over, forever.
void checkSourceGrid(Files& files);

}  // namespace sudoku
