#pragma once

#include <string>

#include "phase/batch_state.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// Start-up, then the phase loop until the program stops. Returns the exit status.
int runProgram(Platform& platform);

// Reads and checks control.txt (and the user's grid of single-puzzle mode) and that every file
// the run rewrites can be replaced, keeps an origine.txt and a collection that holds puzzles in
// earlier/, then replaces verzam.txt and count.txt and rewrites control.txt. The batch as it
// stands then, for phase A.
BatchState startUp(Platform& platform);

// The line, for standard error at the end of a run, that says which files from before it were
// moved into earlier/ and under what names; empty when none was.
std::string earlierFilesReport(Files& files);

}  // namespace sudoku
