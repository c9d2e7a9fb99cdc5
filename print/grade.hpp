#pragma once

// A puzzle's grade for the reader of the book, from the program's own solver: one star when
// hidden and naked singles solve it within kEasyPasses passes, two when singles alone take more
// passes, three when it also needs naked pairs (or the solver cannot solve it at all, as it can
// every puzzle a batch makes).

#include <string>
#include <string_view>

#include "grid/grid.hpp"
#include "solver/solver.hpp"

namespace sudoku {

inline constexpr int kGradeCount = 3;
inline constexpr int kEasyPasses = 3;

int gradeOf(const PuzzleDifficulty& difficulty);

// The puzzle of a collection's puzzle line: character k (0 to 80) gives cell k, row by row; a
// digit 1 to 9 is a given, anything else (0, ".", a missing character) an empty cell.
Grid puzzleOfLine(std::string_view puzzleLine);

// The grade of the puzzle on that line.
int gradeOfLine(Solver& solver, std::string_view puzzleLine);

// The grade as the book shows it: one to three stars.
std::string gradeStars(int grade);

}  // namespace sudoku
