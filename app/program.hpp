#pragma once

#include "platform/platform.hpp"

namespace sudoku {

// Start-up, then the phase loop until the program stops. Returns the exit status.
int runProgram(Platform& platform);

// Reads and checks control.txt, then replaces verzam.txt and count.txt and rewrites control.txt.
void startUp(Platform& platform);

}  // namespace sudoku
