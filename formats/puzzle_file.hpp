#pragma once

// The per-puzzle file's name: filePrefix, the givens, "qz", and how many puzzles with that many
// givens the run has made, e.g. sud24qz3.txt.

#include <cstddef>
#include <string>
#include <string_view>

namespace sudoku {

std::string puzzleFileName(std::string_view filePrefix, int knownCount, float sameGivensCount);

// The longest name a batch of `batchLength` puzzles can give a per-puzzle file, or that such a
// file takes in earlier/ ("sud24qz3.2026-12-18T19-02-47-2.txt") or as the temporary of its
// replace.
std::size_t longestPuzzleFileName(std::string_view filePrefix, float batchLength);

}  // namespace sudoku
