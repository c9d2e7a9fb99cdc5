#include "driver/program.hpp"

// Placeholder until the reduction lands.
namespace sudoku {
Phase runReduction(Platform&) {
  return Phase::Stop;
}
}  // namespace sudoku
