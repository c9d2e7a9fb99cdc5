// The executable's own part: the platform it builds, its error report and its exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "pseudo_terminal.hpp"
#include "support/fakes.hpp"

namespace sudoku {
namespace {

// A status of -1 means no normal exit was seen; real exit codes run from 0 to 255, so the two
// cannot be confused.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads both descriptors to their end, whichever fills first.
void drain(int outFd, int errFd, Outcome& run) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  // Reading one pipe to its end before the other could leave the child stuck writing to a full
  // pipe while this side waits. The loop ends once both have ended, when 30 seconds pass with no
  // event, or when poll fails.
  while (open > 0 && ::poll(fds, 2, 30000) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        // Zero is the end of file and a negative result an error; both retire the descriptor, as
        // poll skips negative ones.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// Runs in the forked child and leaves by _exit when something fails, so the test program's exit
// handlers and copied output buffers are not run or flushed a second time. The codes 126 and 127
// tell a failed start from the program's own status 1.
[[noreturn]] void execInto(const std::string& directory, int in, int out, int err) {
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  // A relative program path would be looked up from this new directory.
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  ::execl(SUDOKU_BATCH_EXE, "sudoku-batch", static_cast<char*>(nullptr));
  ::_exit(127);
}

// Gives -1 for a child killed by a signal as well as for a failed wait.
int waitFor(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Unattended: standard input from /dev/null, standard output and error into pipes.
Outcome runUnattended(const testing::TempDir& dir) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child == 0) execInto(dir.path(), ::open("/dev/null", O_RDONLY), out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  // This side's write ends are closed by now. Were they still open, drain would never meet the end
  // of file, even after the child had gone.
  Outcome run;
  drain(out[0], err[0], run);
  ::close(out[0]);
  ::close(err[0]);
  // Reaped only after draining: a child blocked on a full pipe would never exit.
  run.status = waitFor(child);
  return run;
}

// The program with the pseudo-terminal as its controlling terminal.
pid_t startOnTerminal(const testing::TempDir& dir, const testing::PseudoTerminal& tty) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::setenv("TERM", "xterm", 1);
    // All three streams are the terminal, so error reports and screen output arrive mixed in
    // tty.shown.
    execInto(dir.path(), tty.slave, tty.slave, tty.slave);
  }
  // The caller has to reap the child with waitFor.
  return child;
}

// Only text closed by a newline counts: "a\nb" gives just "a", and "a\n\n" gives "a" and an empty
// line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

TEST(Main, AMissingControlFileIsReportedWithWhereTheExampleIs) {
  testing::TempDir dir;
  // A leftover under the temporary prefix; the empty listing at the end shows that even a failing
  // run clears it away and leaves nothing of its own.
  dir.write(".sudoku-tmp.count.txt", "left by a killed run");
  const Outcome run = runUnattended(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const auto report = lines(run.err);
  ASSERT_EQ(report.size(), 2U) << run.err;
  EXPECT_EQ(report[0], "sudoku-batch: control.txt: cannot open: No such file or directory");
  EXPECT_TRUE(report[1].starts_with("sudoku-batch: ")) << report[1];
  EXPECT_NE(report[1].find("/examples/control.txt"), std::string::npos) << report[1];
  EXPECT_TRUE(dir.list().empty());
}

TEST(Main, AControlFileThatExistsButCannotBeOpenedGetsNoHint) {
  testing::TempDir dir;
  // A link to itself: the name exists, but opening it fails with ELOOP rather than with "no such
  // file", the case that earns the hint.
  ASSERT_EQ(::symlink("control.txt", dir.pathOf("control.txt").c_str()), 0);
  const Outcome run = runUnattended(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sudoku-batch: control.txt: cannot open: Too many levels of symbolic links\n");
}

TEST(Main, OnATerminalAFailureLeavesTheTerminalAsItWas) {
  testing::TempDir dir;
  testing::PseudoTerminal tty;
  // Taken before the child starts, as the child works on this same terminal and could change it at
  // once.
  const termios before = tty.settings();
  const int status = waitFor(startOnTerminal(dir, tty));
  tty.readRest();
  const termios after = tty.settings();

  EXPECT_EQ(status, 1);
  EXPECT_NE(tty.shown.find("sudoku-batch: control.txt: cannot open"), std::string::npos)
      << tty.shown;
  // Nothing was on the screen yet, so the terminal was not drawn on at all.
  EXPECT_EQ(tty.shown.find('\x1b'), std::string::npos) << tty.shown;
  // Line mode and echo are bits of c_lflag, and the translation of carriage returns is in c_iflag.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// One puzzle, printed without asking, then the closing wait for a key.
constexpr const char* kOnePuzzle =
    "t\r\nnote\r\n 1 \r\nnote\r\n 1 \r\nnote\r\n 28 \r\nnote\r\n 34 \r\nnote\r\n"
    "sud\r\nnote\r\n 0 \r\nnote\r\n 1000 \r\nnote\r\n 1001 \r\nnote\r\n";

TEST(Main, OnATerminalABatchDrawsTheScreenAndGivesTheTerminalBack) {
  testing::TempDir dir;
  dir.write("control.txt", kOnePuzzle);
  testing::PseudoTerminal tty;
  const termios before = tty.settings();
  const pid_t child = startOnTerminal(dir, tty);
  // The outcomes are kept in flags and asserted only after the child is reaped; an ASSERT here
  // would leave the test with the child still running.
  const bool prompted = tty.readUntil("any key", 60000);
  if (prompted) {
    EXPECT_TRUE(testing::isRaw(tty.settings()));
    EXPECT_EQ(::write(tty.master, "q", 1), 1);
  }
  const bool restored = prompted && tty.readUntil("\x1b[?25h");
  // Without this, waitFor could block on a child still waiting for a key. A killed child gives
  // status -1.
  if (!restored) ::kill(child, SIGKILL);
  const int status = waitFor(child);
  tty.readRest();
  const std::string& shown = tty.shown;

  ASSERT_TRUE(prompted) << shown;
  ASSERT_TRUE(restored) << shown;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tty.settings().c_lflag, before.c_lflag);
  // Hidden once while running, shown once at the end, after the last of the text.
  const std::size_t hide = shown.find("\x1b[?25l");
  const std::size_t show = shown.find("\x1b[?25h");
  EXPECT_EQ(hide, shown.rfind("\x1b[?25l"));
  EXPECT_EQ(show, shown.rfind("\x1b[?25h"));
  // Even the last prompt must come before the cursor is shown again.
  EXPECT_LT(shown.rfind("any key"), show);
  EXPECT_TRUE(dir.exists("zamprint.txt"));
}

}  // namespace
}  // namespace sudoku
