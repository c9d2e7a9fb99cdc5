#pragma once

// What phases B and C share around a solve: loading a grid file into the solver, and the log of a
// solved puzzle appended to that file.

#include <string>
#include <string_view>

#include "formats/file_names.hpp"
#include "formats/grid_file.hpp"
#include "platform/platform.hpp"
#include "solver/solver.hpp"

namespace sudoku {

// What a load leaves for the solve log, and the values it put in the table.
struct LoadedPuzzle {
  int knownCount = 0;    // givens as loaded, before anything is emptied
  double startTime = 0;  // time of day just before the load
  int guessCount = 0;    // the solver never guesses
  Grid grid{};           // the table's values until the solve; a driver that empties a cell
                         // empties it in both
};

// Loads the puzzle read from a grid file into the solver with the pass limit, and counts its
// givens into `loaded`. passCount and techniqueStep are left alone: they carry from one solve to
// the next.
void loadPuzzle(Platform& platform, Solver& solver, LoadedPuzzle& loaded, const Grid& grid,
                int passLimit);

// Seconds since `startTime`, truncated to hundredths; a time past midnight counts on from it.
double elapsedSeconds(double startTime, double now);

// Phase B breaks the credit after the first name, phase C keeps it on one line.
enum class CreditLayout { TwoLines, OneLine };

// The last log a phase wrote, kept so that the next one makes again only what changed: the
// line of counts nearly always, the time and the solved grid seldom (a phase's solved grids
// are nearly always the one solution of its cycle).
struct SolveLogText {
  std::string text;
  bool known = false;
  CreditLayout layout = CreditLayout::TwoLines;
  double elapsed = 0;
  Grid solved{};
  std::size_t countsStart = 0;  // where the line of the counts begins
};

// The log of a solve that has just succeeded, while the solver still holds the solved grid,
// in `log.text`.
void makeSolveLogText(SolveLogText& log, const Solver& solver, const LoadedPuzzle& loaded,
                      double elapsed, CreditLayout layout);

// Reads the time of day and appends the log to `file`.
void appendSolveLog(Platform& platform, SolveLogText& log, std::string_view file,
                    const Solver& solver, const LoadedPuzzle& loaded, CreditLayout layout);

}  // namespace sudoku
