// The real executable, run unattended and on a pseudo-terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/fakes.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

using testing::TempDir;

// A batch of `runTotal` puzzles that asks for a key at its end.
std::string controlText(const char* runTotal) {
  testing::Control control;
  control.runTotal = runTotal;
  control.maxGivens = " 40 ";
  control.printMode = " 0 ";
  return control.text();
}

struct Outcome {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

int exitStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Runs the program in `dir` with standard input from /dev/null and output to files.
Outcome runUnattended(const TempDir& dir) {
  const std::string outPath = dir.path() + "/../" + "stdout-" + std::to_string(::getpid());
  const std::string errPath = outPath + ".err";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execl(SUDOKU_BATCH_EXE, "sudoku-batch", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  Outcome outcome;
  outcome.status = exitStatus(raw);
  TempDir reader;
  auto slurp = [](const std::string& path) {
    std::string content;
    const int fd = ::open(path.c_str(), O_RDONLY);
    char buffer[4096];
    ssize_t got = 0;
    while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0)
      content.append(buffer, static_cast<std::size_t>(got));
    if (fd >= 0) ::close(fd);
    ::unlink(path.c_str());
    return content;
  };
  outcome.out = slurp(outPath);
  outcome.err = slurp(errPath);
  return outcome;
}

int puzzleLines(const std::string& collection) {
  int count = 0;
  for (std::size_t at = collection.find("s\r\n"); at != std::string::npos;
       at = collection.find("s\r\n", at + 1))
    ++count;
  return count;
}

TEST(Executable, RunsABatchUnattendedAndWritesPlainText) {
  TempDir dir;
  dir.write("control.txt", controlText(" 3 "));
  const Outcome outcome = runUnattended(dir);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(puzzleLines(dir.read("verzam.txt")), 3);
  EXPECT_FALSE(dir.exists("zamprint.txt"));  // the end of input is not "p"
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
  EXPECT_NE(outcome.out.find("hit any key to abort program  (p is printing grids)"),
            std::string::npos)
      << outcome.out;
  // Printed when it waits or stops, not at every progress update.
  EXPECT_LT(outcome.out.size(), 8000U);
}

TEST(Executable, AMissingControlFileIsReportedWithTheExample) {
  TempDir dir;
  dir.write("verzam.txt", "kept\r\n");
  const Outcome outcome = runUnattended(dir);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err.rfind("sudoku-batch: control.txt: ", 0), 0U) << outcome.err;
  EXPECT_NE(outcome.err.find("examples/control.txt"), std::string::npos) << outcome.err;
  EXPECT_EQ(dir.read("verzam.txt"), "kept\r\n");
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
}

// Reads from the terminal's master side until `text` shows up or time runs out.
bool readUntil(int master, const std::string& text, std::string& seen, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd pfd{master, POLLIN, 0};
    if (::poll(&pfd, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) return seen.find(text) != std::string::npos;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

TEST(Executable, OnATerminalShowsProgressPromptsAndRestoresTheTerminal) {
  TempDir dir;
  // Long enough for the throttled screen to show the batch at work.
  dir.write("control.txt", controlText(" 200 "));
  int master = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    ::execl(SUDOKU_BATCH_EXE, "sudoku-batch", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  EXPECT_TRUE(readUntil(master, "hit any key to abort program  (p is printing grids)", seen))
      << seen;
  EXPECT_NE(seen.find("reduce number of known cells"), std::string::npos);
  ASSERT_EQ(::write(master, "p", 1), 1);
  std::string closing;
  EXPECT_TRUE(readUntil(master, "production of sudoku's finished", closing)) << closing;
  ASSERT_EQ(::write(master, "x", 1), 1);
  std::string rest;
  readUntil(master, "\x1b[?25h", rest, 10);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  EXPECT_EQ(exitStatus(raw), 0);
  EXPECT_NE(rest.find("\x1b[?25h"), std::string::npos) << "cursor not shown again";

  termios settings{};
  ASSERT_EQ(::tcgetattr(master, &settings), 0);
  EXPECT_TRUE(settings.c_lflag & ECHO);
  EXPECT_TRUE(settings.c_lflag & ICANON);
  ::close(master);
  EXPECT_EQ(puzzleLines(dir.read("verzam.txt")), 200);
  EXPECT_TRUE(dir.exists("zamprint.txt"));
}

}  // namespace
}  // namespace sudoku
