#pragma once

// The per-puzzle file: 41 lines that show the puzzle and its solution as one-line grids, as
// nine-line blocks and as a layout to paint a grid from, with its tallies. Its name is
// filePrefix, the givens, "qz", and how many puzzles with that many givens the run has made,
// e.g. sud24qz3.txt; in single-puzzle mode, final.txt.

#include <cstddef>
#include <string>
#include <string_view>

#include "grid/grid.hpp"

namespace sudoku {

struct PuzzleRecord {
  Grid puzzle{};
  Grid solution{};
  int knownCount = 0;
  float sameGivensCount = 0;  // this puzzle's number among the run's puzzles with as many givens
  float trialCounter = 0;
};

std::string puzzleFileText(const PuzzleRecord& record);

std::string puzzleFileName(std::string_view filePrefix, int knownCount, float sameGivensCount);

// The longest name a batch of `batchLength` puzzles can give a per-puzzle file, or that such a
// file takes in earlier/ ("sud24qz3.2026-12-18T19-02-47-2.txt") or as the temporary of its
// replace.
std::size_t longestPuzzleFileName(std::string_view filePrefix, float batchLength);

}  // namespace sudoku
