#include "driver/program.hpp"

// Placeholder until the collection print lands.
namespace sudoku {
Phase printCollection(Platform&) {
  return Phase::Stop;
}
}  // namespace sudoku
