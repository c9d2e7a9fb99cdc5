#pragma once

#include <string>

namespace sudoku::testing {

// The settings of control.txt, numbers written as the program writes them back (" 4 "), so a
// file before and after a run can be compared line by line.
struct Control {
  std::string filePrefix = "sud";
  std::string runTotal = " 2 ";
  std::string runNumber = " 1 ";
  std::string maxGivens = " 30 ";
  std::string targetGivens = " 36 ";
  std::string printMode = " 1000 ";
  std::string puzzleFileMode = " 0 ";
  std::string lineEnd = "\r\n";

  std::string text() const {
    std::string content;
    const std::string values[] = {filePrefix, runTotal, runNumber, maxGivens,     targetGivens,
                                  "sud",      " 0 ",    printMode, puzzleFileMode};
    int note = 0;
    for (const std::string& value : values)
      content += value + lineEnd + "note " + std::to_string(++note) + lineEnd;
    return content;
  }
};

// A whole solution in the nine-line form, for single-puzzle mode.
inline const std::string kSolutionGrid =
    "468931527\r\n751624839\r\n392578461\r\n134756298\r\n289413675\r\n675289314\r\n"
    "846192753\r\n513867942\r\n927345186\r\n";

}  // namespace sudoku::testing
