// The working files as the phases hold them: written when they changed and it is time, in the
// forms the phases gave them, and deleted at the end of a batch.

#include "phase/working_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "formats/grid_file.hpp"
#include "platform/fatal_error.hpp"
#include "support/memory_files.hpp"
#include "support/phase_fixtures.hpp"

namespace sudoku {
namespace {

// Files in memory that take working files only when told it is time, and note each replace.
class TimedFiles : public testing::MemoryFiles {
 public:
  bool workingWritesDue() override { return due; }
  void replace(std::string_view name, std::string_view content, Durability durability) override {
    written.emplace_back(name);
    MemoryFiles::replace(name, content, durability);
  }
  bool due = true;
  std::vector<std::string> written;
};

Grid solution() {
  GridLines rows;
  for (std::size_t r = 0; r < 9; ++r) rows[r] = testing::kSolutionRows[r];
  return gridFromLines(rows);
}

TEST(WorkingFiles, ChangedFilesAreWrittenInTheirFormsWhenItIsTime) {
  TimedFiles files;
  WorkingFiles working;
  Grid puzzle = solution();
  puzzle[5][3] = 0;
  working.showGrid(WorkingFile::SavedStep, solution());
  working.showGridWithTrailer(WorkingFile::Trial, puzzle);
  SolveLog log;
  log.solved = solution();
  working.appendLog(WorkingFile::Trial, log);
  files.due = false;
  working.settle(files);
  EXPECT_TRUE(files.written.empty());

  files.due = true;
  working.settle(files);
  EXPECT_EQ(files.written, (std::vector<std::string>{"qsolv.txt", "savthis.txt"}));
  EXPECT_EQ(files.read("savthis.txt"), gridFileText(solution()));
  std::string trial;
  appendGridFileWithTrailer(trial, "qsolv.txt", puzzle);
  appendSolveLogText(trial, log);
  EXPECT_EQ(files.read("qsolv.txt"), trial);

  // Only what changed since, and a grid shown again drops the log behind it.
  working.showGrid(WorkingFile::Trial, solution());
  working.settle(files);
  EXPECT_EQ(files.written.size(), 3U);
  EXPECT_EQ(files.read("qsolv.txt"), gridFileText(solution()));
  working.settle(files);
  EXPECT_EQ(files.written.size(), 3U);
}

// At the end of a batch: whatever the disk holds of them goes, and a file no step wrote must be
// there to go, as the user's origine.txt of single-puzzle mode is.
TEST(WorkingFiles, TheEndOfABatchDeletesThemAll) {
  TimedFiles files;
  WorkingFiles working;
  for (const WorkingFile file : {WorkingFile::Origine, WorkingFile::Trial, WorkingFile::SavedStep,
                                 WorkingFile::Best, WorkingFile::SavedBest})
    working.showGrid(file, solution());
  working.writeOut(files);
  working.showGrid(WorkingFile::Best, Grid{});            // not written yet: dropped, not written
  ASSERT_EQ(files.removeIgnoringCase("savthis.txt"), 1);  // gone already: nothing to miss
  working.removeAll(files);
  EXPECT_TRUE(files.all().empty());
  EXPECT_EQ(files.written.size(), 5U);

  WorkingFiles single;
  files.replace("origine.txt", gridFileText(solution()), Durability::Kept);
  for (const WorkingFile file :
       {WorkingFile::Trial, WorkingFile::SavedStep, WorkingFile::Best, WorkingFile::SavedBest})
    single.showGrid(file, solution());
  single.writeOut(files);
  single.removeAll(files);
  EXPECT_TRUE(files.all().empty());
  try {
    WorkingFiles none;
    none.removeAll(files);
    FAIL() << "a missing origine.txt was not missed";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.report(), "origine.txt: cannot delete: No such file or directory");
  }
}

// On its way out a failure leaves the files as held, and no failure of that write replaces it.
TEST(WorkingFiles, AFailureOnItsWayOutWritesThemQuietly) {
  class FullFiles : public testing::MemoryFiles {
   public:
    void replace(std::string_view name, std::string_view, Durability) override {
      throw FatalError(std::string(name), "cannot write: No space left on device", ENOSPC);
    }
  } full;
  WorkingFiles working;
  working.showGrid(WorkingFile::Best, solution());
  EXPECT_NO_THROW(working.writeOutQuietly(full));
  EXPECT_THROW(working.writeOut(full), FatalError);
  TimedFiles files;
  files.due = false;
  working.writeOutQuietly(files);
  EXPECT_EQ(files.read("best.txt"), gridFileText(solution()));
}

}  // namespace
}  // namespace sudoku
