// `sudoku-batch print` through the real executable: the collection of a batch laid out again,
// with every other file as the batch left it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/child_process.hpp"
#include "support/fakes.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

using testing::ChildProgram;
using testing::Control;
using testing::Outcome;
using testing::RunOptions;
using testing::TempDir;

Outcome print(const TempDir& dir) {
  RunOptions options;
  options.arguments = {"print"};
  return testing::runExecutable(dir.path(), options);
}

TEST(PrintCommand, LaysOutTheBatchsCollectionAgainAndTouchesNothingElse) {
  TempDir dir;
  Control control;
  control.runTotal = " 7 ";
  control.printMode = " 1000 ";
  dir.write("control.txt", control.text());
  ASSERT_EQ(testing::runExecutable(dir.path()).status, 0);
  const std::string batchPrint = dir.read("zamprint.txt");
  ASSERT_FALSE(batchPrint.empty());

  dir.write("zamprint.txt", "");
  std::filesystem::remove(dir.pathOf("zamprint.pdf"));
  std::map<std::string, std::string> before = dir.contents();
  const Outcome run = print(dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "zamprint.txt, zamprint.pdf: 7 puzzles on 3 pages\n");
  EXPECT_EQ(run.err, "");

  std::map<std::string, std::string> after = dir.contents();
  EXPECT_EQ(after["zamprint.txt"], batchPrint);
  EXPECT_TRUE(after["zamprint.pdf"].starts_with("%PDF-"));
  before.erase("zamprint.txt");
  after.erase("zamprint.txt");
  after.erase("zamprint.pdf");
  EXPECT_EQ(after, before) << "control.txt, count.txt, verzam.txt and the puzzle files";
}

TEST(PrintCommand, AMissingCollectionIsReportedAndNothingIsWritten) {
  TempDir dir;
  dir.write("control.txt", Control{}.text());
  dir.write("zamprint.txt", "an earlier print\r\n");
  const auto before = dir.contents();
  const Outcome run = print(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "sudoku-batch: verzam.txt: cannot open: No such file or directory\n");
  EXPECT_EQ(dir.contents(), before);
}

TEST(PrintCommand, IsRefusedWhileABatchRunsInTheDirectory) {
  TempDir dir;
  Control control;
  control.runTotal = " 2 ";
  control.printMode = " 0 ";  // waits at its prompt while its input stays open
  dir.write("control.txt", control.text());
  RunOptions waiting;
  waiting.input = testing::Input::Pipe;
  waiting.keepInputOpen = true;
  ChildProgram batch(dir.path(), waiting);
  ASSERT_TRUE(batch.outputShows("hit any key"));

  const Outcome run = print(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sudoku-batch: another sudoku-batch (pid " + std::to_string(batch.pid()) +
                         ") is running in this directory\n");
  EXPECT_FALSE(dir.exists("zamprint.txt"));
  batch.closeInput();
  EXPECT_EQ(batch.finish().status, 0);
}

}  // namespace
}  // namespace sudoku
