// Runs one batch in the current directory like sudoku-batch, unattended, and reports on
// standard error how much work it took: cycles, solves and accepted puzzles.

#include <cstdio>
#include <optional>
#include <string>

#include "app/program.hpp"
#include "platform/fatal_error.hpp"
#include "platform/posix_files.hpp"
#include "platform/screen.hpp"
#include "platform/system_services.hpp"

namespace {

// Counts the writes that mark a cycle, a solve and an acceptance.
class CountingFiles : public sudoku::Files {
 public:
  std::string read(std::string_view name) override { return files_.read(name); }
  void replace(std::string_view name, std::string_view content,
               sudoku::Durability durability) override {
    // A working file rewritten with its trailer is the puzzle of one solve.
    if ((name == "qsolv.txt" || name == "best.txt") && content.find(name) != std::string_view::npos)
      ++solves;
    files_.replace(name, content, durability);
  }
  void append(std::string_view name, std::string_view content) override {
    if (name == "verzam.txt") ++accepted;
    files_.append(name, content);
  }
  void removeIgnoringCase(std::string_view name) override { files_.removeIgnoringCase(name); }

  long solves = 0;
  long accepted = 0;

 private:
  sudoku::PosixFiles files_;
};

class CountingConsole : public sudoku::ScreenConsole {
 public:
  void write(std::string_view text) override {
    if (text == "determine; array ") ++cycles;
    ScreenConsole::write(text);
  }
  long cycles = 0;
};

class NoKeys : public sudoku::Keyboard {
 public:
  std::optional<char> poll() override { return std::nullopt; }
  std::optional<char> waitForKey() override { return std::nullopt; }
};

}  // namespace

int main() {
  CountingConsole console;
  NoKeys keyboard;
  sudoku::SystemClock clock;
  sudoku::SystemRandom random;
  CountingFiles files;
  sudoku::Platform platform{console, keyboard, clock, random, files};
  try {
    sudoku::runProgram(platform);
  } catch (const sudoku::FatalError& error) {
    std::fprintf(stderr, "sudoku-batch: %s: %s\n", error.file().c_str(), error.message().c_str());
    return 1;
  }
  std::fprintf(stderr, "accepted %ld cycles %ld solves %ld\n", files.accepted, console.cycles,
               files.solves);
  return 0;
}
