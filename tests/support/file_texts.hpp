#pragma once

// Texts of the files the program reads, built the way tests need them.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sudoku::testing {

// The texts as lines of a file, CR LF after each.
template <class Texts>
std::string crlfLines(const Texts& texts) {
  std::string content;
  for (std::string_view text : texts) {
    content += text;
    content += "\r\n";
  }
  return content;
}

inline std::string crlfLines(std::initializer_list<std::string_view> texts) {
  return crlfLines<std::initializer_list<std::string_view>>(texts);
}

// A valid solution, one row a line.
inline const std::array<std::string, 9> kSolutionRows = {"468931527", "751624839", "392578461",
                                                         "134756298", "289413675", "675289314",
                                                         "846192753", "513867942", "927345186"};

// The same in the nine-line form, for single-puzzle mode.
inline const std::string kSolutionGrid = crlfLines(kSolutionRows);

// control.txt from its nine values in file order, each followed by "note 1" to "note 9".
inline std::string controlFileText(const std::array<std::string, 9>& values,
                                   std::string_view lineEnd = "\r\n") {
  std::string content;
  int note = 0;
  for (const std::string& value : values) {
    content += value;
    content += lineEnd;
    content += "note " + std::to_string(++note);
    content += lineEnd;
  }
  return content;
}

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
    return controlFileText({filePrefix, runTotal, runNumber, maxGivens, targetGivens, "sud", " 0 ",
                            printMode, puzzleFileMode},
                           lineEnd);
  }
};

// Settings as a user types them, for driving a start-up or a phase on its own.
struct ControlValues {
  std::string filePrefix = "sud";
  std::string runTotal = "7";
  std::string runNumber = "3";
  std::string maxGivens = "30";
  std::string targetGivens = "30";
  std::string sourceCount = "12";
  std::string printMode = "0";
  std::string puzzleFileMode = "0";
};

inline std::string controlText(const ControlValues& v) {
  return controlFileText({v.filePrefix, v.runTotal, v.runNumber, v.maxGivens, v.targetGivens, "src",
                          v.sourceCount, v.printMode, v.puzzleFileMode});
}

// A start's control.txt with the values that matter to the start, the others as shipped.
inline std::string startControl(const std::string& prefix, const std::string& runTotal,
                                const std::string& runNumber, const std::string& maxGivens = "28") {
  return controlText({.filePrefix = prefix,
                      .runTotal = runTotal,
                      .runNumber = runNumber,
                      .maxGivens = maxGivens,
                      .targetGivens = "34",
                      .sourceCount = "0",
                      .printMode = "1000"});
}

}  // namespace sudoku::testing
