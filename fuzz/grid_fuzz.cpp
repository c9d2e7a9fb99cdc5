// A grid file of any content: every cell reads as 0 to 9, only the first nine lines count, and
// a grid written back reads as the same grid.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/grid_file.hpp"
#include "platform/fatal_error.hpp"
#include "support/memory_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sudoku::testing::MemoryFiles files;
  const std::string text(reinterpret_cast<const char*>(data), size);
  files.replace("best.txt", text, sudoku::Durability::Working);
  sudoku::Grid grid{};
  try {
    grid = sudoku::readGridFile(files, "best.txt");
  } catch (const sudoku::FatalError&) {
    return 0;  // fewer than nine lines
  }
  for (std::size_t r = 1; r <= 9; ++r)
    for (std::size_t c = 1; c <= 9; ++c)
      if (grid[r][c] < 0 || grid[r][c] > 9) std::abort();

  // Whatever follows line 9, a trailer or logs, changes nothing; an open quote would run on.
  if (text.find('"') == std::string::npos) {
    files.append("best.txt", "\r\nbest.txt\r\n 1  2 ,\"\r\n");
    if (sudoku::readGridFile(files, "best.txt") != grid) std::abort();
  }

  sudoku::writeGridFile(files, "savbest.txt", grid, sudoku::Durability::Working);
  if (sudoku::readGridFile(files, "savbest.txt") != grid) std::abort();
  return 0;
}
