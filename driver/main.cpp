// sudoku-batch: makes the batch of sudoku puzzles that control.txt in the current directory asks
// for.

#include <cstdio>
#include <optional>

#include "driver/program.hpp"
#include "platform/fatal_error.hpp"
#include "platform/posix_files.hpp"
#include "platform/screen.hpp"
#include "platform/system_services.hpp"

namespace {

class NoKeyboard : public sudoku::Keyboard {
 public:
  std::optional<char> poll() override { return std::nullopt; }
  std::optional<char> waitForKey() override { return std::nullopt; }
};

}  // namespace

int main() {
  sudoku::ScreenConsole console;
  NoKeyboard keyboard;
  sudoku::SystemClock clock;
  sudoku::SystemRandom random;
  sudoku::PosixFiles files;
  sudoku::Platform platform{console, keyboard, clock, random, files};
  try {
    files.removeStaleTemporaries();
    return sudoku::runProgram(platform);
  } catch (const sudoku::FatalError& error) {
    std::fprintf(stderr, "sudoku-batch: %s: %s\n", error.file().c_str(), error.message().c_str());
    return 1;
  }
}
