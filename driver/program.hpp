#pragma once

#include <optional>
#include <string>

#include "driver/grid.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// Where the run goes on. Each phase builds its own fresh state, runs to its end and names the
// next one; only files carry anything from one phase to the next.
enum class Phase { CycleStart, Reduction, Optimization, Print, Stop };

// Start-up, then the phase loop until the program stops. Returns the exit status.
int runProgram(Platform& platform);

void startUp(Platform& platform);
Phase runCycleStart(Platform& platform);    // phase A: pick and scramble
Phase runReduction(Platform& platform);     // phase B
Phase runOptimization(Platform& platform);  // phase C with the completion and the end of batch
Phase printCollection(Platform& platform);  // phase D

// Why a source grid can never become a puzzle, if it cannot: a digit repeated in a row, column or
// box, or empty cells that logic alone cannot fill.
std::optional<std::string> findSolutionFault(const Grid& grid);

}  // namespace sudoku
