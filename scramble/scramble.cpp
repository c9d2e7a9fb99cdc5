#include "scramble/scramble.hpp"

// Placeholder until the solution table and the transformations land.
namespace sudoku {
std::string_view solutionEntry(int) {
  return {};
}
void pickSolution(Platform&, float) {}
void scrambleGrid(Platform&) {}
}  // namespace sudoku
