// One run per directory, through the real executable: a second start, at once or a moment
// later, with or without a terminal, is refused and changes nothing, while the first ends with
// a whole batch; a run killed outright never blocks the next start.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/directory_lock.hpp"
#include "reliability/batch_dir_check.hpp"
#include "support/child_process.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

using testing::ChildProgram;
using testing::Control;
using testing::Input;
using testing::Outcome;
using testing::PseudoTerminal;
using testing::RunOptions;
using testing::TempDir;

// A short batch that then waits at the prompt for as long as its input stays open, so it holds
// the directory for as long as a test needs.
Control waitingBatch() {
  Control control;
  control.runTotal = " 2 ";
  control.printMode = " 0 ";
  return control;
}

RunOptions heldOpen() {
  RunOptions options;
  options.input = Input::Pipe;
  options.keepInputOpen = true;
  return options;
}

std::string refusal(pid_t holder) {
  return "sudoku-batch: another sudoku-batch (pid " + std::to_string(holder) +
         ") is running in this directory\n";
}

// Waits until the run named by `pid` holds the lock.
bool holdsLock(const TempDir& dir, pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (dir.exists(kLockFile) && dir.read(kLockFile) == std::to_string(pid) + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Waits until the spare temporary is gone: a run removes it just after it shows its prompt.
bool settled(const TempDir& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    bool spare = false;
    for (const std::string& name : dir.list()) spare = spare || name.starts_with(".sudoku-tmp.");
    if (!spare) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(OneRun, ASecondStartAMomentLaterIsRefusedAndChangesNothing) {
  for (int round = 0; round < 5; ++round) {
    for (const bool firstOnTerminal : {false, true}) {
      SCOPED_TRACE(std::to_string(round) + (firstOnTerminal ? " on a terminal" : " unattended"));
      TempDir dir;
      const Control control = waitingBatch();
      dir.write("control.txt", control.text());
      PseudoTerminal tty;
      ChildProgram first(dir.path(), firstOnTerminal ? testing::onTerminal() : heldOpen(),
                         firstOnTerminal ? &tty : nullptr);
      ASSERT_TRUE(holdsLock(dir, first.pid()));
      // At its prompt the first run has written all it writes until a key comes.
      ASSERT_TRUE(first.outputShows("hit any key"));
      ASSERT_TRUE(settled(dir));
      const auto before = dir.contents();

      // The second start, on a terminal where the first is not.
      PseudoTerminal secondTty;
      RunOptions options = firstOnTerminal ? RunOptions{} : testing::onTerminal();
      const Outcome second =
          ChildProgram(dir.path(), options, firstOnTerminal ? nullptr : &secondTty).finish();
      EXPECT_EQ(second.status, 1);
      EXPECT_EQ(second.err, refusal(first.pid()));
      if (!firstOnTerminal) {
        EXPECT_EQ(secondTty.shown, "") << "the refused start drew nothing";
      }
      EXPECT_EQ(dir.contents(), before);

      if (firstOnTerminal) {
        ASSERT_EQ(::write(tty.master, "q", 1), 1);
      } else {
        first.closeInput();
      }
      EXPECT_EQ(first.finish().status, 0);
      EXPECT_EQ(testing::finishedBatchFaults(dir.path(), control.text()), "");
      EXPECT_FALSE(dir.exists(kLockFile));
    }
  }
}

TEST(OneRun, OfTwoStartsAtOnceExactlyOneRunsAndTheOtherNamesIt) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    const Control control = waitingBatch();
    dir.write("control.txt", control.text());
    auto a = std::make_unique<ChildProgram>(dir.path(), heldOpen());
    auto b = std::make_unique<ChildProgram>(dir.path(), heldOpen());
    // The one refused ends by itself; the one that runs waits at its prompt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ChildProgram* runner = nullptr;
    ChildProgram* refused = nullptr;
    while (runner == nullptr && std::chrono::steady_clock::now() < deadline) {
      for (auto [one, other] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
        if (dir.exists(kLockFile) && dir.read(kLockFile) == std::to_string(one->pid()) + "\n") {
          runner = one;
          refused = other;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(runner, nullptr);
    const Outcome lost = refused->finish();
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, refusal(runner->pid()));
    runner->closeInput();
    const Outcome won = runner->finish();
    EXPECT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(testing::finishedBatchFaults(dir.path(), control.text()), "");
    EXPECT_FALSE(dir.exists(kLockFile));
  }
}

TEST(OneRun, AStartRightAfterAKillOutrightRuns) {
  TempDir dir;
  const Control control = waitingBatch();
  dir.write("control.txt", control.text());
  {
    ChildProgram killed(dir.path(), heldOpen());
    ASSERT_TRUE(holdsLock(dir, killed.pid()));
    ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
    EXPECT_EQ(killed.finish().status, 128 + SIGKILL);
  }
  EXPECT_TRUE(dir.exists(kLockFile)) << "a kill leaves the file; the kernel dropped the lock";
  dir.write("control.txt", control.text());
  const Outcome next = testing::runExecutable(dir.path());
  EXPECT_EQ(next.status, 0) << next.err;
  // Nothing, or where the puzzles the killed run had collected were kept.
  EXPECT_TRUE(next.err.empty() || (next.err.starts_with("sudoku-batch: earlier/: ") &&
                                   next.err.find('\n') == next.err.size() - 1))
      << next.err;
  EXPECT_EQ(testing::finishedBatchFaults(dir.path(), control.text()), "");
  EXPECT_FALSE(dir.exists(kLockFile));
}

// Ctrl-C, SIGTERM and SIGHUP end a run, a batch or a print, at once: the lock file goes with
// it, as at a normal end, and the next start runs.
TEST(OneRun, TheLockFileGoesWithEachExitSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const bool print : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (print ? ", print" : ", batch"));
      TempDir dir;
      dir.write("control.txt", waitingBatch().text());
      if (print) {
        // A collection long enough to be caught printing it: the same puzzle again and again.
        std::string solution;
        for (const std::string& row : testing::kSolutionRows) solution += row;
        std::string puzzle = solution;
        for (std::size_t k = 0; k < 81; k += 2) puzzle[k] = '0';
        std::string collection = "made by Jostavrin Varnokel\r\n\r\n\r\n";
        for (int n = 0; n < 5000; ++n) collection += puzzle + "   40s\r\n" + solution + "\r\n";
        dir.write("verzam.txt", collection);
      }
      RunOptions options = heldOpen();
      // Large print: a text layout of 9.6 MB, long in the writing.
      if (print) options.arguments = {"print", "--large"};
      ChildProgram program(dir.path(), options);
      // The batch holds the directory at its prompt, the print while it draws.
      ASSERT_TRUE(holdsLock(dir, program.pid()));
      // The print is stopped while it draws the book, its text layout whole in a temporary.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (print && !dir.exists(".sudoku-tmp.zamprint.pdf") &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      ASSERT_EQ(::kill(program.pid(), signal), 0);
      const Outcome run = program.finish();
      if (print && run.status == 0) continue;  // the print was done before the signal came
      EXPECT_EQ(run.status, 128 + signal);
      EXPECT_FALSE(dir.exists(kLockFile));
      // Nor the print's half-written temporaries.
      for (const std::string& name : dir.list())
        EXPECT_FALSE(name.starts_with(".sudoku-tmp.")) << name;
      EXPECT_EQ(testing::runExecutable(dir.path()).status, 0);
    }
  }
}

}  // namespace
}  // namespace sudoku
