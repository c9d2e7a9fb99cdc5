#pragma once

// Files for driving phases B and C in a temporary directory.

#include <array>
#include <string>
#include <vector>

namespace sudoku::testing {

// A valid solution, one row a line.
inline const std::array<std::string, 9> kSolutionRows = {"468931527", "751624839", "392578461",
                                                         "134756298", "289413675", "675289314",
                                                         "846192753", "513867942", "927345186"};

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
  std::string text;
  int note = 0;
  for (const std::string& value :
       {v.filePrefix, v.runTotal, v.runNumber, v.maxGivens, v.targetGivens, std::string("src"),
        v.sourceCount, v.printMode, v.puzzleFileMode})
    text += value + "\r\nnote " + std::to_string(++note) + "\r\n";
  return text;
}

// Lines joined, each ended by CR LF.
inline std::string linesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string solutionText() {
  return linesText({kSolutionRows.begin(), kSolutionRows.end()});
}

// The lines of a file; a last line without CR LF comes back marked, so that it fails to match.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A grid line as the console writes its numbers: " 4  6  8 ...", 27 characters.
inline std::string numberRow(const std::string& row) {
  std::string text;
  for (char digit : row) text += std::string(" ") + digit + " ";
  return text;
}

}  // namespace sudoku::testing
