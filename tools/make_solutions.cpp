// Prints entries 3 to 100 of the built-in solution table as C++ string literals, ready to paste
// into scramble/solution_table.cpp. Each is a solved grid filled cell by cell in random digit
// order with backtracking; the fixed seed makes the output the same on every run.
//
// Build and run from the repository root:
//   c++ -std=c++20 -O2 -o /tmp/make_solutions tools/make_solutions.cpp
//   /tmp/make_solutions > /tmp/solution_entries.txt
//
// The table's tests check that every entry is a valid solution and that no two are equal.

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>

namespace {

constexpr int kFirstEntry = 3;
constexpr int kLastEntry = 100;

using Cells = std::array<int, 81>;  // row-major, 0 = not yet filled

bool fits(const Cells& cells, int index, int digit) {
  const int row = index / 9;
  const int column = index % 9;
  const int boxRow = row / 3 * 3;
  const int boxColumn = column / 3 * 3;
  for (int k = 0; k < 9; ++k) {
    if (cells[static_cast<std::size_t>(row * 9 + k)] == digit) return false;
    if (cells[static_cast<std::size_t>(k * 9 + column)] == digit) return false;
    const int inBox = (boxRow + k / 3) * 9 + boxColumn + k % 3;
    if (cells[static_cast<std::size_t>(inBox)] == digit) return false;
  }
  return true;
}

bool fill(Cells& cells, int index, std::mt19937& engine) {
  if (index == 81) return true;
  std::array<int, 9> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::shuffle(digits.begin(), digits.end(), engine);
  for (const int digit : digits) {
    if (!fits(cells, index, digit)) continue;
    cells[static_cast<std::size_t>(index)] = digit;
    if (fill(cells, index + 1, engine)) return true;
  }
  cells[static_cast<std::size_t>(index)] = 0;
  return false;
}

}  // namespace

int main() {
  std::mt19937 engine(20240611);
  std::set<std::string> made;
  int entry = kFirstEntry;
  while (entry <= kLastEntry) {
    Cells cells{};
    fill(cells, 0, engine);
    std::string text;
    for (const int digit : cells) text += static_cast<char>('0' + digit);
    if (!made.insert(text).second) continue;
    std::printf("    \"%s\",  // %d\n", text.c_str(), entry);
    ++entry;
  }
  return 0;
}
