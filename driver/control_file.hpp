#pragma once

#include <array>
#include <string>

#include "platform/platform.hpp"

namespace sudoku {

inline constexpr const char* kControlFile = "control.txt";
inline constexpr const char* kCountFile = "count.txt";

// The 18 lines of control.txt: nine values, each followed by a note carried through unchanged.
// Numbers are single precision, as the file has always held them.
struct ControlSettings {
  std::string filePrefix;
  float runTotal = 0;
  float runNumber = 0;
  float maxGivens = 0;
  float targetGivens = 0;
  std::string sourcePrefix;
  float sourceCount = 0;
  float printMode = 0;
  float puzzleFileMode = 0;
  std::array<std::string, 9> notes;  // the note after each value line, in file order
};

ControlSettings readControlSettings(Files& files);
void writeControlSettings(Files& files, const ControlSettings& settings);

// Slots 0..9 count accepted puzzles with 20..29 givens and are stored; slot 10 (30 givens) is
// counted in memory only.
using GivensHistogram = std::array<float, 11>;

// The 11 numbers of count.txt.
struct Tallies {
  float trialCounter = 0;
  GivensHistogram givensHistogram{};
};

Tallies readTallies(Files& files);
// Writes `firstValue` and slots 0..9.
void writeTallies(Files& files, float firstValue, const GivensHistogram& histogram);

}  // namespace sudoku
