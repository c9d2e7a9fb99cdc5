// The real executable with no keyboard and no terminal: every waiting point ends, nothing spins,
// and standard output is plain text whose amount does not grow with the length of the batch.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "reliability/batch_dir_check.hpp"
#include "support/child_process.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

using testing::Control;
using testing::Input;
using testing::Outcome;
using testing::Output;
using testing::RunOptions;
using testing::TempDir;

// CPU seconds the process has used so far: fields 14 and 15 of /proc/PID/stat, counted after the
// command name, which may hold blanks.
double cpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field) rest >> skipped;
  long user = 0;
  long system = 0;
  rest >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

TEST(Unattended, EveryWaitingPointEndsWhenInputEnds) {
  struct Case {
    const char* what;
    Input input;
    std::string keys;
    const char* printMode;
    bool printed;
  };
  const Case cases[] = {
      {"/dev/null at the prompt", Input::DevNull, "", " 0 ", false},
      {"closed at the prompt", Input::Closed, "", " 0 ", false},
      {"a pipe that ends at the prompt", Input::Pipe, "", " 0 ", false},
      // Input that is not a terminal holds answers: the batch's polls leave them for the prompt.
      {"p sent before the prompt", Input::Pipe, "p\n", " 0 ", true},
      {"closed after the print", Input::Closed, "", " 1000 ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Control control;
    control.printMode = c.printMode;
    dir.write("control.txt", control.text());
    RunOptions options;
    options.input = c.input;
    options.keys = c.keys;
    const Outcome run = testing::runExecutable(dir.path(), options);
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.exists("zamprint.txt"), c.printed);
    EXPECT_EQ(testing::finishedBatchFaults(dir.path(), control.text()), "");
  }
}

// A pipe that stays open with no key: the program waits without using the processor, and ends as
// soon as the pipe does.
TEST(Unattended, WaitingOnASilentPipeDoesNotSpin) {
  TempDir dir;
  Control control;
  control.printMode = " 0 ";
  dir.write("control.txt", control.text());
  RunOptions options;
  options.input = Input::Pipe;
  options.keepInputOpen = true;
  testing::ChildProgram program(dir.path(), options);
  ASSERT_TRUE(program.outputShows("hit any key to abort program"));
  const double before = cpuSeconds(program.pid());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LT(cpuSeconds(program.pid()) - before, 0.1);
  program.closeInput();
  const Outcome run = program.finish(10);
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.status, 0);
}

TEST(Unattended, OutputIsPlainAndTheSameForAShortAndALongBatch) {
  struct Case {
    const char* what;
    Output output;
  };
  for (const Case& c : {Case{"a file", Output::File}, Case{"a pipe", Output::Pipe}}) {
    SCOPED_TRACE(c.what);
    std::string outputs[2];
    const char* const runTotals[2] = {" 1 ", " 6 "};
    for (int i = 0; i < 2; ++i) {
      TempDir dir;
      Control control;
      control.runTotal = runTotals[i];
      dir.write("control.txt", control.text());
      RunOptions options;
      options.output = c.output;
      const Outcome run = testing::runExecutable(dir.path(), options);
      EXPECT_EQ(run.status, 0);
      for (const char ch : run.out)
        EXPECT_TRUE(ch == '\r' || ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << int{ch};
      outputs[i] = run.out;
    }
    EXPECT_NE(outputs[0].find("production of sudoku's finished"), std::string::npos) << outputs[0];
    // Only the closing screen: the solver's passes and progress screens leave nothing behind.
    EXPECT_EQ(outputs[0], outputs[1]);
  }
}

// A log of the screens says where a question went unanswered, and ends with nothing that is not
// so; an exit signal says, attended or not, where the batch stood and how to go on.
TEST(Unattended, ALogSaysWhereNoKeyWasReadAndASignalWhereTheBatchStood) {
  {
    TempDir dir;
    Control control;
    control.printMode = " 0 ";
    dir.write("control.txt", control.text());
    const Outcome run = testing::runExecutable(dir.path(), RunOptions{});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(
        run.out.ends_with("hit any key to abort program  (p is printing grids)\r\n"
                          "(no key was read here: the run went on as for a key other "
                          "than p)\r\n"))
        << run.out;
  }
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    Control control;
    control.runTotal = " 100000 ";
    dir.write("control.txt", control.text());
    testing::ChildProgram program(dir.path(), RunOptions{});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (testing::puzzlesCollected(dir.path()) < 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(::kill(program.pid(), signal), 0);
    const Outcome run = program.finish();
    EXPECT_EQ(run.status, 128 + signal);
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("sudoku-batch: stopped by SIG(INT|TERM|HUP) while it made puzzle "
                            "[0-9]+ of 100000; start sudoku-batch again in this directory to go "
                            "on from the puzzle control.txt's runNumber names\n$")))
        << run.err;
    EXPECT_EQ(testing::batchDirFaultText(dir.path(), {control.text(), true, false, true}), "");
  }
}

// A reader of standard output that has gone away does not stop the batch.
TEST(Unattended, AnOutputWithoutReaderStillFinishesTheBatch) {
  TempDir dir;
  Control control;
  dir.write("control.txt", control.text());
  RunOptions options;
  options.output = Output::PipeWithoutReader;
  const Outcome run = testing::runExecutable(dir.path(), options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(testing::finishedBatchFaults(dir.path(), control.text()), "");
}

}  // namespace
}  // namespace sudoku
