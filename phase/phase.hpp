#pragma once

namespace sudoku {

// Where the run goes on. Each phase builds its own fresh state, runs to its end and names the
// next one; only files carry anything from one phase to the next.
enum class Phase { CycleStart, Reduction, Optimization, Print, Stop };

}  // namespace sudoku
