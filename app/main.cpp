// sudoku-batch: makes the batch of sudoku puzzles that control.txt in the current directory asks
// for.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/program.hpp"
#include "formats/file_names.hpp"
#include "platform/directory_lock.hpp"
#include "platform/fatal_error.hpp"
#include "platform/system_platform.hpp"
#include "platform/terminal.hpp"
#include "print/collection_print.hpp"

#ifndef SUDOKU_EXAMPLE_FROM_BIN
#define SUDOKU_EXAMPLE_FROM_BIN "../share/doc/sudoku-batch/examples/control.txt"
#endif
#ifndef SUDOKU_EXAMPLE_CONTROL
#define SUDOKU_EXAMPLE_CONTROL "/usr/local/share/doc/sudoku-batch/examples/control.txt"
#endif
#ifndef SUDOKU_SOURCE_EXAMPLE
#define SUDOKU_SOURCE_EXAMPLE ""
#endif

namespace {

// An example control.txt that is there: beside this executable as it was installed, wherever
// that was (a package, --prefix, a copied tree); where the build meant to install it; in the
// source tree it was built from. Empty when none is.
std::string exampleControlFile() {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error)
    candidates.push_back((self.parent_path() / SUDOKU_EXAMPLE_FROM_BIN).lexically_normal());
  candidates.emplace_back(SUDOKU_EXAMPLE_CONTROL);
  candidates.emplace_back(SUDOKU_SOURCE_EXAMPLE);
  for (const fs::path& candidate : candidates)
    if (!candidate.empty() && fs::is_regular_file(candidate, error)) return candidate.string();
  return "";
}

void reportFatal(const sudoku::FatalError& error) {
  std::fprintf(stderr, "sudoku-batch: %s\n", error.report().c_str());
  if (error.file() == sudoku::kControlFile && error.systemError() == ENOENT) {
    const std::string example = exampleControlFile();
    if (example.empty()) {
      std::fprintf(stderr,
                   "sudoku-batch: make one of 18 lines, nine settings each followed by a note, as "
                   "sudoku-batch(1) shows\n");
    } else {
      std::fprintf(stderr, "sudoku-batch: copy an example control.txt here from %s\n",
                   example.c_str());
    }
  }
}

// Runs `work` while this process holds the directory's lock; refuses when another holds it.
template <class Work>
int withDirectoryLock(Work work) {
  sudoku::DirectoryLock lock;
  switch (lock.state()) {
    case sudoku::LockState::HeldElsewhere:
      if (lock.holder() > 0) {
        std::fprintf(stderr,
                     "sudoku-batch: another sudoku-batch (pid %ld) is running in this directory\n",
                     static_cast<long>(lock.holder()));
      } else {
        std::fprintf(stderr, "sudoku-batch: another sudoku-batch is running in this directory\n");
      }
      return 1;
    case sudoku::LockState::Unavailable:
      if (lock.problem().empty()) break;
      std::fprintf(stderr,
                   "sudoku-batch: warning: %s; a second start in this directory would not be "
                   "refused\n",
                   lock.problem().c_str());
      break;
    case sudoku::LockState::Held:
      break;
  }
  return work(lock.state() == sudoku::LockState::Held);
}

// Runs `work` and then `finish`, which gives the machine back; a failure is reported after
// `finish`, so it is the last thing on the terminal.
template <class Work, class Finish>
int reportingFailures(Work work, Finish finish) {
  try {
    const int status = work();
    finish();
    return status;
  } catch (const sudoku::FatalError& error) {
    finish();
    reportFatal(error);
    return 1;
  } catch (const std::exception& error) {
    // Not a failure the program knows, but the terminal must still come back.
    finish();
    std::fprintf(stderr, "sudoku-batch: %s\n", error.what());
    return 1;
  }
}

int runBatch(bool lockHeld) {
  sudoku::SystemPlatform system;
  const int status = reportingFailures(
      [&] {
        // Another run's spare could be in use unless this one holds the lock.
        if (lockHeld) system.files().removeStaleTemporaries();
        return sudoku::runProgram(system.platform());
      },
      [&] { system.finish(); });
  // Said once the screen is given back, where nothing draws over it.
  if (const std::string note = system.screenNote(); !note.empty())
    std::fprintf(stderr, "sudoku-batch: %s\n", note.c_str());
  // Last, below any error: where files from before this run went.
  std::fputs(sudoku::earlierFilesReport(system.platform().files).c_str(), stderr);
  return status;
}

// Lays the collection out again. No batch runs, so the screen and the keyboard are left alone.
int runPrint(bool lockHeld) {
  // Ctrl-C and the other exit signals take the temporaries and the lock file with them.
  sudoku::installTerminalSignalHandlers(-1);
  sudoku::PosixFiles files;
  const int status = reportingFailures(
      [&] {
        if (lockHeld) files.removeStaleTemporaries();
        const sudoku::PrintSummary summary = sudoku::reprintCollection(files);
        files.flush();
        std::printf("%s\n", sudoku::describePrint(summary).c_str());
        return 0;
      },
      [] {});
  std::fputs(sudoku::earlierFilesReport(files).c_str(), stderr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const sudoku::Command command = sudoku::parseCommandLine(arguments);
  switch (command.kind) {
    case sudoku::CommandKind::Help:
      std::fputs(sudoku::usageText().c_str(), stdout);
      return 0;
    case sudoku::CommandKind::Version:
      std::fputs(sudoku::versionText().c_str(), stdout);
      return 0;
    case sudoku::CommandKind::Unknown:
      std::fputs(sudoku::unknownArgumentText(command.unknownArgument).c_str(), stderr);
      return 2;
    case sudoku::CommandKind::Print:
      return withDirectoryLock(runPrint);
    case sudoku::CommandKind::Batch:
      break;
  }
  return withDirectoryLock(runBatch);
}
