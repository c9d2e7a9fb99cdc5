// The command line through the real executable: what it answers, and that no answer touches a
// file, not even in a directory where a batch is waiting.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/fakes.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

using testing::Outcome;
using testing::RunOptions;
using testing::TempDir;

// A directory an earlier batch left, which a start would replace.
void writeEarlierBatch(const TempDir& dir) {
  dir.write("control.txt", testing::Control{}.text());
  dir.write("verzam.txt", "made by Jostavrin Varnokel\r\n\r\n\r\nan earlier puzzle  24s\r\n");
  dir.write("count.txt", "3\r\n");
}

Outcome runWith(const TempDir& dir, std::vector<std::string> arguments) {
  RunOptions options;
  options.arguments = std::move(arguments);
  return testing::runExecutable(dir.path(), options);
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string shows;  // a pattern for the whole of standard output
  };
  const Case cases[] = {
      {{"--help"}, "Usage: sudoku-batch [^]*control.txt[^]*man sudoku-batch[^]*"},
      {{"-h"}, "Usage: sudoku-batch [^]*"},
      {{"--version"}, "sudoku-batch [0-9]+\\.[0-9]+\\.[0-9]+\n"},
      {{"-V"}, "sudoku-batch [0-9]+\\.[0-9]+\\.[0-9]+\n"},
      {{"--version", "--help"}, "Usage: sudoku-batch [^]*"},
      {{"print", "--help"}, "Usage: sudoku-batch [^]*"},
      {{"print", "-V"}, "sudoku-batch [0-9]+\\.[0-9]+\\.[0-9]+\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    TempDir dir;
    writeEarlierBatch(dir);
    const auto before = dir.contents();
    const Outcome run = runWith(dir, c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::regex_match(run.out, std::regex(c.shows))) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.contents(), before);
  }
}

TEST(CommandLine, TheHelpNamesWhatAStartReplacesTheKeysAndTheExitStatuses) {
  TempDir dir;
  const std::string help = runWith(dir, {"--help"}).out;
  for (const char* text : {"verzam.txt", "count.txt", "control.txt", "Keys:", "Exit status:",
                           "-h, --help", "-V, --version", "sudoku-batch print", "zamprint.pdf"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  EXPECT_TRUE(dir.list().empty());
}

TEST(CommandLine, AnUnknownArgumentIsRefusedWithStatus2AndTouchesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
  };
  const Case cases[] = {{{"bogus"}, "bogus"},
                        {{"-"}, "-"},
                        {{"--"}, "--"},
                        {{"--help=x"}, "--help=x"},
                        {{"-hV"}, "-hV"},
                        {{""}, ""},
                        {{"--help", "extra"}, "extra"},
                        {{"-x", "-h"}, "-x"},
                        {{"-V", "print"}, "print"},
                        {{"PRINT"}, "PRINT"}};
  for (const auto& [arguments, refused] : cases) {
    SCOPED_TRACE(refused);
    TempDir dir;
    writeEarlierBatch(dir);
    const auto before = dir.contents();
    const Outcome run = runWith(dir, arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "sudoku-batch: unknown argument '" + refused + "' (try 'sudoku-batch --help')\n");
    EXPECT_EQ(dir.contents(), before);
  }
}

}  // namespace
}  // namespace sudoku
