#pragma once

// The end of phase C: the finished puzzle is judged, recorded and tallied, and the batch goes on
// or ends.

#include <string>

#include "driver/control_file.hpp"
#include "driver/grid_file.hpp"
#include "driver/program.hpp"
#include "platform/platform.hpp"

namespace sudoku {

inline constexpr const char* kCollectionFile = "verzam.txt";
inline constexpr const char* kFinalFile = "final.txt";

// Judges the puzzle in best.txt, whose givens the last load counted, with the tallies as the
// start of phase C left them.
Phase completePuzzle(Platform& platform, int knownCount, Tallies tallies);

// Deletes the working files and offers the print layout.
Phase endBatch(Platform& platform, ControlSettings settings);

// Everything the per-puzzle file shows.
struct PuzzleRecord {
  GridLines puzzle;    // best.txt
  GridLines solution;  // origine.txt
  int knownCount = 0;
  float sameGivensCount = 0;  // this puzzle's number among the run's puzzles with as many givens
  float trialCounter = 0;
};

std::string puzzleFileText(const PuzzleRecord& record);

}  // namespace sudoku
