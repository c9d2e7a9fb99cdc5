#pragma once

// The end of phase C: the finished puzzle is judged, recorded and tallied, and the batch goes on
// or ends.

#include "formats/control_file.hpp"
#include "phase/batch_state.hpp"
#include "phase/phase.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// Judges the puzzle in state.best, whose givens the last load counted, with the tallies as the
// start of phase C left them.
Phase completePuzzle(Platform& platform, BatchState& state, int knownCount, Tallies tallies);

// Deletes the working files and offers the print layout.
Phase endBatch(Platform& platform, BatchState& state, ControlSettings settings);

}  // namespace sudoku
