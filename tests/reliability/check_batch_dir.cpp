// Checks that the files a user keeps in a batch directory are whole, whatever moment the
// program was stopped at. Exit status 0 when they are; otherwise each fault on standard error.
//
//   check_batch_dir DIR CONTROL-BEFORE [--no-temporaries]

#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int faults = 0;

void fault(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
  ++faults;
}

bool readFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  content = out.str();
  return true;
}

// Splits at CR LF; false when the text does not end in one.
bool splitLines(const std::string& text, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return true;
}

bool isConsoleWholeNumber(const std::string& s) {
  if (s.size() < 3 || s.front() != ' ' || s.back() != ' ') return false;
  for (std::size_t i = 1; i + 1 < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool allDigits(const std::string& s, char low) {
  for (char ch : s)
    if (ch < low || ch > '9') return false;
  return true;
}

bool validSolution(const std::string& cells) {
  if (cells.size() != 81 || !allDigits(cells, '1')) return false;
  for (int unit = 0; unit < 27; ++unit) {
    bool seen[10] = {};
    for (int k = 0; k < 9; ++k) {
      const int r = unit < 9 ? unit : unit < 18 ? k : 3 * ((unit - 18) / 3) + k / 3;
      const int c = unit < 9 ? k : unit < 18 ? unit - 9 : 3 * ((unit - 18) % 3) + k % 3;
      const int d = cells[static_cast<std::size_t>(9 * r + c)] - '0';
      if (seen[d]) return false;
      seen[d] = true;
    }
  }
  return true;
}

void checkControl(const std::string& dir, const std::string& beforePath) {
  std::string now, before;
  std::vector<std::string> nowLines, beforeLines;
  if (!readFile(dir + "/control.txt", now)) return fault("control.txt", "missing");
  if (!readFile(beforePath, before) || !splitLines(before, beforeLines))
    return fault(beforePath, "cannot read the settings to compare with");
  if (!splitLines(now, nowLines) || nowLines.size() != 18)
    return fault("control.txt", "not 18 complete lines");
  for (std::size_t i = 0; i < 18; ++i) {
    if (i == 4) {
      if (!isConsoleWholeNumber(nowLines[i])) fault("control.txt", "runNumber is not a number");
    } else if (nowLines[i] != beforeLines[i]) {
      fault("control.txt", "line " + std::to_string(i + 1) + " changed: [" + nowLines[i] + "]");
    }
  }
}

void checkCount(const std::string& dir) {
  std::string text;
  std::vector<std::string> lines;
  if (!readFile(dir + "/count.txt", text)) return;  // not yet written at a very early kill
  if (!splitLines(text, lines) || lines.size() != 11)
    return fault("count.txt", "not 11 complete lines");
  for (const std::string& line : lines)
    if (line != "0" && !isConsoleWholeNumber(line)) fault("count.txt", "bad line [" + line + "]");
}

void checkCollection(const std::string& dir) {
  std::string text;
  std::vector<std::string> lines;
  if (!readFile(dir + "/verzam.txt", text)) return;
  if (!splitLines(text, lines) || lines.size() < 3 || lines.size() % 2 != 1)
    return fault("verzam.txt", "not a header and whole puzzle pairs");
  if (lines[0] != "made by Jostavrin Varnokel" || !lines[1].empty() || !lines[2].empty())
    fault("verzam.txt", "header damaged");
  for (std::size_t i = 3; i + 1 < lines.size(); i += 2) {
    const std::string& puzzle = lines[i];
    const std::string& solution = lines[i + 1];
    int givens = 0;
    for (std::size_t k = 0; k < 81 && k < puzzle.size(); ++k) givens += puzzle[k] != '0';
    if (puzzle.size() < 81 || !allDigits(puzzle.substr(0, 81), '0') ||
        puzzle.substr(81) != "   " + std::to_string(givens) + "s")
      fault("verzam.txt", "bad puzzle line " + std::to_string(i + 1));
    if (!validSolution(solution)) fault("verzam.txt", "bad solution line " + std::to_string(i + 2));
    for (std::size_t k = 0; k < 81 && k < puzzle.size() && k < solution.size(); ++k)
      if (puzzle[k] != '0' && puzzle[k] != solution[k])
        fault("verzam.txt", "puzzle line " + std::to_string(i + 1) + " does not fit its solution");
  }
}

void checkOrigine(const std::string& dir) {
  std::string text;
  std::vector<std::string> lines;
  if (!readFile(dir + "/origine.txt", text)) return;
  std::string cells;
  if (!splitLines(text, lines) || lines.size() != 9)
    return fault("origine.txt", "not 9 complete lines");
  for (const std::string& line : lines) cells += line;
  if (!validSolution(cells)) fault("origine.txt", "not a whole solution");
}

bool isPuzzleFileName(const std::string& name) {
  if (name == "final.txt") return true;
  const std::size_t qz = name.find("qz");
  return qz != std::string::npos && name.size() > 4 && name.ends_with(".txt") &&
         name.find_first_of("0123456789") < qz;
}

void checkEntries(const std::string& dir, bool noTemporaries) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return fault(dir, "cannot list");
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  for (const std::string& name : names) {
    if (name.starts_with(".sudoku-tmp.")) {
      if (noTemporaries) fault(name, "temporary file left behind");
      continue;
    }
    if (!isPuzzleFileName(name)) continue;
    std::string text;
    std::vector<std::string> lines;
    if (!readFile(dir + "/" + name, text) || !splitLines(text, lines) || lines.size() != 41)
      fault(name, "not 41 complete lines");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: check_batch_dir DIR CONTROL-BEFORE [--no-temporaries]\n");
    return 2;
  }
  const std::string dir = argv[1];
  checkControl(dir, argv[2]);
  checkCount(dir);
  checkCollection(dir);
  checkOrigine(dir);
  checkEntries(dir, argc > 3 && std::string(argv[3]) == "--no-temporaries");
  return faults == 0 ? 0 : 1;
}
