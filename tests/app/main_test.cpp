// The executable's own part: the platform it builds, its error report and its exit status.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/fakes.hpp"
#include "support/pseudo_terminal.hpp"

namespace sudoku {
namespace {

using testing::ChildProgram;
using testing::Outcome;
using testing::runExecutable;

// Splits at each line feed and drops whatever follows the last one: "a\nb" gives only "a". A count
// of lines therefore counts finished lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

TEST(Main, AMissingControlFileIsReportedWithWhereTheExampleIs) {
  testing::TempDir dir;
  // A temporary file from an interrupted run. The empty listing at the end shows that it is
  // removed even though this start fails for want of control.txt.
  dir.write(".sudoku-tmp.count.txt", "left by a killed run");
  const Outcome run = runExecutable(dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const auto report = lines(run.err);
  // Stops the test here when the count is wrong, because both lines are indexed below.
  ASSERT_EQ(report.size(), 2U) << run.err;
  EXPECT_EQ(report[0], "sudoku-batch: control.txt: cannot open: No such file or directory");
  EXPECT_TRUE(report[1].starts_with("sudoku-batch: ")) << report[1];
  EXPECT_NE(report[1].find("/examples/control.txt"), std::string::npos) << report[1];
  EXPECT_TRUE(dir.list().empty());
}

TEST(Main, AControlFileThatExistsButCannotBeOpenedGetsNoHint) {
  testing::TempDir dir;
  // A link that points to itself exists as a directory entry, but opening it fails with too many
  // levels of links and not with a missing file. That separates this case from the one that earns
  // the second line with the example's path.
  ASSERT_EQ(::symlink("control.txt", dir.pathOf("control.txt").c_str()), 0);
  const Outcome run = runExecutable(dir.path());
  EXPECT_EQ(run.status, 1);
  // Comparing the whole of standard error also proves that no second line follows.
  EXPECT_EQ(run.err, "sudoku-batch: control.txt: cannot open: Too many levels of symbolic links\n");
}

TEST(Main, OnATerminalAFailureLeavesTheTerminalAsItWas) {
  testing::TempDir dir;
  testing::PseudoTerminal tty;
  const termios before = tty.settings();
  // Errors go to the terminal as well, so the message ends up in tty.shown, where the test can
  // look for it and for escape sequences around it.
  testing::RunOptions options = testing::onTerminal();
  options.errorsOnTerminal = true;
  const Outcome run = ChildProgram(dir.path(), options, &tty).finish();
  const termios after = tty.settings();

  EXPECT_EQ(run.status, 1);
  EXPECT_NE(tty.shown.find("sudoku-batch: control.txt: cannot open"), std::string::npos)
      << tty.shown;
  // Nothing was on the screen yet, so the terminal was not drawn on at all.
  EXPECT_EQ(tty.shown.find('\x1b'), std::string::npos) << tty.shown;
  // The local flags hold echo and line editing, the input flags the translation of carriage
  // returns; raw mode changes both groups.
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
  ChildProgram program(dir.path(), testing::onTerminal(), &tty);
  // The key may be sent only once the prompt is visible. By then the program has to be in raw
  // mode, so a single q without a line end is enough to answer it.
  const bool prompted = program.outputShows("any key");
  if (prompted) {
    EXPECT_TRUE(testing::isRaw(tty.settings()));
    EXPECT_EQ(::write(tty.master, "q", 1), 1);
  }
  // The sequence that shows the cursor again marks the end of the screen output. A child that
  // never gets that far is killed, since otherwise finish could wait for it without end.
  const bool restored = prompted && program.outputShows("\x1b[?25h");
  if (!restored) ::kill(program.pid(), SIGKILL);
  const Outcome run = program.finish();
  const std::string& shown = tty.shown;

  // The fatal checks come after finish, so a failure does not leave the test while the child is
  // still running.
  ASSERT_TRUE(prompted) << shown;
  ASSERT_TRUE(restored) << shown;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(tty.settings().c_lflag, before.c_lflag);
  // Hidden once while running, shown once at the end, after the last of the text.
  const std::size_t hide = shown.find("\x1b[?25l");
  const std::size_t show = shown.find("\x1b[?25h");
  // The first and the last occurrence being the same place means that the sequence was sent
  // exactly once.
  EXPECT_EQ(hide, shown.rfind("\x1b[?25l"));
  EXPECT_EQ(show, shown.rfind("\x1b[?25h"));
  EXPECT_LT(shown.rfind("any key"), show);
  EXPECT_TRUE(dir.exists("zamprint.txt"));
}

}  // namespace
}  // namespace sudoku
