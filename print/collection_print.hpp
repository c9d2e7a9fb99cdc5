#pragma once

#include "phase/phase.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// Phase D: lays every puzzle of verzam.txt out as a drawn grid in zamprint.txt, then waits for a
// key and stops.
Phase printCollection(Platform& platform);

}  // namespace sudoku
