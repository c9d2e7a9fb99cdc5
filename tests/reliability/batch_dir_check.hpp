#pragma once

// Whether the files a user keeps in a batch directory are whole, whatever moment the program
// was stopped at: after a kill, a signal, a failed write or a normal end.

#include <optional>
#include <string>
#include <vector>

namespace sudoku::testing {

struct BatchDirExpectation {
  // What control.txt held before the run. Every line but runNumber must still be the same, so
  // it is best written as the program writes it (numbers as " 4 ").
  std::string controlBefore;
  // The directory started fresh with this run: runNumber must match the puzzles collected, or
  // be one behind them.
  bool sameRun = false;
  // The batch ran to its end: runNumber back to 1, every puzzle collected, no working file.
  bool finished = false;
  bool noTemporaries = false;
  // Folders that hold copies of files that held puzzles or the user's grid before a start: each
  // must still be in the directory, in its place or in earlier/, byte for byte.
  std::vector<std::string> keptFrom = {};
  // verzam.txt as it was before the start, when it was there: while it is still so, the start
  // has collected nothing, and runNumber must be as it was.
  std::optional<std::string> collectionBefore = {};
};

// One line per fault found, naming the file; empty when all is whole.
std::vector<std::string> batchDirFaults(const std::string& dir,
                                        const BatchDirExpectation& expected);

// How many puzzles verzam.txt in the directory holds so far; 0 when there is none.
int puzzlesCollected(const std::string& dir);

// The same as one text, a line each, for a test to show.
std::string batchDirFaultText(const std::string& dir, const BatchDirExpectation& expected);

// The faults of a batch that ran to its end, alone in a fresh directory, from `controlBefore`.
inline std::string finishedBatchFaults(const std::string& dir, const std::string& controlBefore) {
  return batchDirFaultText(dir, {controlBefore, true, true, true});
}

}  // namespace sudoku::testing
