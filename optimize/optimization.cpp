#include "driver/program.hpp"

// Placeholder until the optimization lands.
namespace sudoku {
Phase runOptimization(Platform&) {
  return Phase::Stop;
}
}  // namespace sudoku
