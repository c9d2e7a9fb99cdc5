#pragma once

#include <string>

#include "platform/platform.hpp"

namespace sudoku {

// Start-up, then the phase loop until the program stops. Returns the exit status.
int runProgram(Platform& platform);

// Reads and checks control.txt and that every file the run rewrites can be replaced, keeps the
// user's origine.txt of single-puzzle mode and a collection that holds puzzles in earlier/, then
// replaces verzam.txt and count.txt and rewrites control.txt.
void startUp(Platform& platform);

// The line, for standard error at the end of a run, that says which files from before it were
// moved into earlier/ and under what names; empty when none was.
std::string earlierFilesReport(Files& files);

}  // namespace sudoku
