#include "driver/program.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "driver/control_file.hpp"
#include "driver/grid_file.hpp"
#include "driver/number_format.hpp"
#include "platform/fatal_error.hpp"
#include "scramble/scramble.hpp"
#include "solver/solver.hpp"

namespace sudoku {
namespace {

constexpr const char* kCollectionFile = "verzam.txt";
constexpr const char* kCreditLine = "made by Jostavrin Varnokel";
constexpr int kSourceGridPassLimit = 100;

// Per-puzzle file names are built from filePrefix, so it must name a file here and nowhere else.
void checkFilePrefix(const ControlSettings& settings) {
  if (settings.filePrefix.find('/') != std::string::npos ||
      settings.filePrefix.find('\0') != std::string::npos) {
    throw FatalError(kControlFile,
                     "the file prefix on line 1 must not contain \"/\" or a NUL character");
  }
}

// maxGivens goes back to control.txt as a 16-bit whole number, halves rounded to even.
float roundedMaxGivens(float maxGivens) {
  const double rounded = std::nearbyint(static_cast<double>(maxGivens));
  if (std::isnan(rounded)) return 0.0F;
  return static_cast<float>(std::clamp(rounded, -32768.0, 32767.0));
}

// A puzzle that logic alone solves has one solution, and no sudoku with fewer givens has.
constexpr float kFewestSolvableGivens = 17;

// Below that no trial reaches its target, or no puzzle is kept: the batch would never end.
void checkReachable(const ControlSettings& settings) {
  auto refuse = [](const char* field, const char* consequence) {
    throw FatalError(kControlFile, std::string(field) +
                                       " is below 17, the fewest givens a puzzle solved by logic "
                                       "alone can have, so " +
                                       consequence);
  };
  if (settings.targetGivens < kFewestSolvableGivens)
    refuse("targetGivens (line 9)", "no reduction could ever reach it");
  if (settings.runNumber != 0 && roundedMaxGivens(settings.maxGivens) < kFewestSolvableGivens)
    refuse("maxGivens (line 7)", "every puzzle would be thrown away");
}

// Empty cells are allowed in a source grid as long as the solver itself can fill them: empty
// cells that logic cannot resolve make every trial fail, and every cycle start over, forever.
bool emptyCellsFillByLogic(const Grid& grid) {
  bool anyEmpty = false;
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) anyEmpty = anyEmpty || grid[r][c] == 0;
  if (!anyEmpty) return true;
  auto solver = std::make_unique<Solver>();
  prepareSolve(*solver, grid);
  solver->state.passLimit = kSourceGridPassLimit;
  auto quiet = [] {};
  return solve(*solver, quiet) == SolveOutcome::Solved;
}

// The source grid of single-puzzle mode. A grid that repeats a digit, or whose empty cells logic
// cannot fill, can never become a puzzle: every cycle would fail and start over, forever.
void checkSourceGrid(Files& files) {
  if (auto fault = findSolutionFault(readGridFile(files, kOrigineFile)))
    throw FatalError(kOrigineFile, "not a valid sudoku solution: " + *fault);
}

}  // namespace

std::optional<std::string> findSolutionFault(const Grid& grid) {
  auto check = [&](const char* kind, int number, auto cellAt) -> std::optional<std::string> {
    bool seen[10] = {};
    for (int k = 1; k <= 9; ++k) {
      const int digit = cellAt(k);
      if (digit == 0) continue;
      if (seen[digit]) {
        return std::string(kind) + " " + std::to_string(number) + " holds the digit " +
               std::to_string(digit) + " twice";
      }
      seen[digit] = true;
    }
    return std::nullopt;
  };
  for (int r = 1; r <= 9; ++r)
    if (auto found = check("row", r, [&](int k) { return grid[r][k]; })) return found;
  for (int c = 1; c <= 9; ++c)
    if (auto found = check("column", c, [&](int k) { return grid[k][c]; })) return found;
  for (int box = 1; box <= 9; ++box) {
    const int rowFirst = 3 * ((box - 1) / 3) + 1;
    const int colFirst = 3 * ((box - 1) % 3) + 1;
    auto cellAt = [&](int k) { return grid[rowFirst + (k - 1) / 3][colFirst + (k - 1) % 3]; };
    if (auto found = check("box", box, cellAt)) return found;
  }
  if (!emptyCellsFillByLogic(grid)) return "its empty cells cannot all be filled by logic alone";
  return std::nullopt;
}

void startUp(Platform& platform) {
  // Settings are read and checked first, so a start that cannot run changes no file.
  ControlSettings settings = readControlSettings(platform.files);
  checkFilePrefix(settings);
  if (settings.filePrefix == "j") {
    settings.runTotal = 4;
    settings.runNumber = 1;
  }
  checkReachable(settings);
  if (settings.runNumber == 0) checkSourceGrid(platform.files);

  platform.files.replace(kCollectionFile, std::string(kCreditLine) + "\r\n\r\n\r\n",
                         Durability::Kept);
  std::string zeros;
  for (int line = 0; line < 11; ++line) zeros += "0\r\n";
  platform.files.replace(kCountFile, zeros, Durability::Kept);
  writeControlSettings(platform.files, settings);
}

Phase runCycleStart(Platform& platform) {
  platform.random.seed(platform.clock.timeOfDay());
  ControlSettings settings = readControlSettings(platform.files);
  const float maxGivens = roundedMaxGivens(settings.maxGivens);

  if (settings.runNumber != 0) {
    pickSolution(platform, settings.runNumber);
  } else {
    checkSourceGrid(platform.files);
  }
  scrambleGrid(platform, settings.runNumber);

  settings.maxGivens = maxGivens;
  writeControlSettings(platform.files, settings);
  return Phase::Reduction;
}

int runProgram(Platform& platform) {
  startUp(platform);
  Phase phase = Phase::CycleStart;
  while (phase != Phase::Stop) {
    switch (phase) {
      case Phase::CycleStart:
        phase = runCycleStart(platform);
        break;
      case Phase::Reduction:
        phase = runReduction(platform);
        break;
      case Phase::Optimization:
        phase = runOptimization(platform);
        break;
      case Phase::Print:
        phase = printCollection(platform);
        break;
      case Phase::Stop:
        break;
    }
  }
  platform.console.flush();
  return 0;
}

}  // namespace sudoku
