// sudoku-batch: makes the batch of sudoku puzzles that control.txt in the current directory asks
// for.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string_view>

#include "driver/control_file.hpp"
#include "driver/program.hpp"
#include "platform/fatal_error.hpp"
#include "platform/system_platform.hpp"

#ifndef SUDOKU_EXAMPLE_CONTROL
#define SUDOKU_EXAMPLE_CONTROL "/usr/local/share/doc/sudoku-batch/examples/control.txt"
#endif

namespace {

void reportFatal(const sudoku::FatalError& error) {
  std::fprintf(stderr, "sudoku-batch: %s: %s\n", error.file().c_str(), error.message().c_str());
  const bool controlMissing = error.file() == sudoku::kControlFile &&
                              std::string_view(error.message()).starts_with("cannot open") &&
                              ::access(sudoku::kControlFile, F_OK) != 0 && errno == ENOENT;
  if (controlMissing) {
    std::fprintf(stderr,
                 "sudoku-batch: copy an example control.txt here from %s (examples/control.txt in "
                 "the source tree)\n",
                 SUDOKU_EXAMPLE_CONTROL);
  }
}

}  // namespace

int main() {
  sudoku::SystemPlatform system;
  try {
    system.files().removeStaleTemporaries();
    const int status = sudoku::runProgram(system.platform());
    system.finish();
    return status;
  } catch (const sudoku::FatalError& error) {
    system.finish();
    reportFatal(error);
    return 1;
  } catch (const std::exception& error) {
    // Not a failure the program knows, but the terminal must still come back.
    system.finish();
    std::fprintf(stderr, "sudoku-batch: %s\n", error.what());
    return 1;
  }
}
