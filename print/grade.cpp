#include "print/grade.hpp"

namespace sudoku {

int gradeOf(const PuzzleDifficulty& difficulty) {
  if (!difficulty.solved || difficulty.needsPairs) return 3;
  return difficulty.passes <= kEasyPasses ? 1 : 2;
}

Grid puzzleOfLine(std::string_view puzzleLine) {
  Grid grid{};
  for (std::size_t k = 0; k < 81 && k < puzzleLine.size(); ++k) {
    const char ch = puzzleLine[k];
    if (ch >= '1' && ch <= '9') grid[k / 9 + 1][k % 9 + 1] = static_cast<std::int16_t>(ch - '0');
  }
  return grid;
}

int gradeOfLine(Solver& solver, std::string_view puzzleLine) {
  return gradeOf(assessDifficulty(solver, puzzleOfLine(puzzleLine)));
}

std::string gradeStars(int grade) {
  std::string stars;
  for (int i = 0; i < grade; ++i) stars += "\u2605";
  return stars;
}

}  // namespace sudoku
