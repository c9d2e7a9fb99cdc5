// sudoku-batch: makes the batch of sudoku puzzles that control.txt in the current directory asks
// for.

#include <cerrno>
#include <cstdio>
#include <exception>

#include "app/program.hpp"
#include "formats/file_names.hpp"
#include "platform/fatal_error.hpp"
#include "platform/system_platform.hpp"

#ifndef SUDOKU_EXAMPLE_CONTROL
#define SUDOKU_EXAMPLE_CONTROL "/usr/local/share/doc/sudoku-batch/examples/control.txt"
#endif

namespace {

void reportFatal(const sudoku::FatalError& error) {
  std::fprintf(stderr, "sudoku-batch: %s: %s\n", error.file().c_str(), error.message().c_str());
  if (error.file() == sudoku::kControlFile && error.systemError() == ENOENT) {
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
