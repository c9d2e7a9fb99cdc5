// A whole batch in memory, from fixed draws and times: the same work at every run, for counting
// the program's own instructions (valgrind --tool=callgrind) with no file system or terminal in
// it. The puzzles to make are the one argument (default 200).
//
//   valgrind --tool=callgrind build/bench/sudoku_memory_batch 200

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/program.hpp"
#include "platform/screen.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"

namespace {

class NoKeys : public sudoku::Keyboard {
 public:
  std::optional<char> poll() override { return std::nullopt; }
  std::optional<char> waitForKey() override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv) {
  const long puzzles = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
  sudoku::testing::MemoryFiles files;
  files.everyWorkingWrite = false;  // a disk takes them about ten times a second
  std::string control;
  for (const std::string& value : {std::string("sud"), " " + std::to_string(puzzles) + " ",
                                   std::string(" 1 "), std::string(" 25 "), std::string(" 34 "),
                                   std::string("sud"), std::string(" 0 "), std::string(" 0 "),
                                   std::string(" 0 ")})
    control += value + "\r\nnote\r\n";
  files.replace("control.txt", control, sudoku::Durability::Kept);
  sudoku::ScreenConsole console;
  NoKeys keyboard;
  sudoku::testing::ScriptedClock clock({}, 36000.0, 0.0001);
  sudoku::testing::ScriptedRandom random({}, 20261218);
  sudoku::Platform platform{console, keyboard, clock, random, files};
  sudoku::runProgram(platform);
  std::printf("%zu bytes collected\n", files.read("verzam.txt").size());
  return 0;
}
