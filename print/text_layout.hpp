#pragma once

#include <string>
#include <string_view>

namespace sudoku {

// Appends the drawn grid of one puzzle line of the collection to `print`: 28 lines of letters
// and rules, and an empty line after every other grid from the first on. `gridCount` counts the
// grids laid out so far.
void layOutPuzzle(std::string& print, std::string_view puzzleLine, int& gridCount);

}  // namespace sudoku
