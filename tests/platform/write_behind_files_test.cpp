#include "platform/write_behind_files.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/fatal_error.hpp"
#include "support/fakes.hpp"

namespace sudoku {
namespace {

using Names = std::vector<std::string>;

struct WriteBehind {
  testing::TempDir dir;
  PosixFiles disk{dir.path()};
  testing::SetClock clock;
  WriteBehindFiles files{disk, clock};
};

TEST(WriteBehindFiles, ReadsSeeTheLatestWriteAndTheDiskCatchesUpAtAFlush) {
  WriteBehind run;
  run.files.replace("qsolv.txt", "a longer first content\r\n", Durability::Working);
  run.files.replace("qsolv.txt", "grid\r\n", Durability::Working);
  run.files.append("qsolv.txt", "log\r\n");
  run.files.replace("savthis.txt", "saved\r\n", Durability::Working);
  EXPECT_EQ(run.files.read("qsolv.txt"), "grid\r\nlog\r\n");
  EXPECT_EQ(run.files.read("savthis.txt"), "saved\r\n");
  std::string buffer = "untouched";
  EXPECT_EQ(run.files.readView("qsolv.txt", buffer), "grid\r\nlog\r\n");
  EXPECT_EQ(buffer, "untouched") << "held content is shown where it lies";
  EXPECT_EQ(run.dir.list(), Names{}) << "nothing written before a flush or the interval";

  run.files.flush();
  EXPECT_EQ(run.dir.list(), (Names{"qsolv.txt", "savthis.txt"}));
  EXPECT_EQ(run.dir.read("qsolv.txt"), "grid\r\nlog\r\n");
  EXPECT_EQ(run.dir.read("savthis.txt"), "saved\r\n");

  // A shorter content replaces the file on the disk whole, and unchanged files are left alone.
  run.dir.write("savthis.txt", "edited by hand\r\n");
  run.files.replace("qsolv.txt", "9\r\n", Durability::Working);
  run.files.flush();
  EXPECT_EQ(run.dir.read("qsolv.txt"), "9\r\n");
  EXPECT_EQ(run.dir.read("savthis.txt"), "edited by hand\r\n");
}

// A wait for a key or a stop leaves nothing in the directory but the program's own files.
TEST(WriteBehindFiles, AFlushRemovesTheSpareTemporaryOfKeptFiles) {
  WriteBehind run;
  run.files.replace("control.txt", "1\r\n", Durability::Kept);
  run.files.replace("control.txt", "2\r\n", Durability::Kept);
  run.clock.now = 1.0;
  run.files.replace("qsolv.txt", "grid\r\n", Durability::Working);  // written out when due
  EXPECT_EQ(run.dir.list().size(), 3u) << "the spare stays between replaces";
  run.files.flush();
  EXPECT_EQ(run.dir.list(), (Names{"control.txt", "qsolv.txt"}));
}

TEST(WriteBehindFiles, AWriteOnceTheIntervalHasPassedWritesEveryChangedFile) {
  WriteBehind run;
  constexpr double kInterval = WriteBehindFiles::kWriteInterval;
  run.files.replace("best.txt", "1\r\n", Durability::Working);
  run.clock.now = 0.5 * kInterval;
  run.files.replace("savbest.txt", "2\r\n", Durability::Working);
  EXPECT_EQ(run.dir.list(), Names{});

  run.clock.now = kInterval;
  run.files.append("best.txt", "log\r\n");
  EXPECT_EQ(run.dir.read("best.txt"), "1\r\nlog\r\n");
  EXPECT_EQ(run.dir.read("savbest.txt"), "2\r\n");

  // The interval counts again from that write.
  run.clock.now = 1.5 * kInterval;
  run.files.replace("best.txt", "3\r\n", Durability::Working);
  EXPECT_EQ(run.dir.read("best.txt"), "1\r\nlog\r\n");
}

TEST(WriteBehindFiles, KeptFilesAndAppendsToFilesNotHeldGoStraightToTheDisk) {
  WriteBehind run;
  run.files.replace("count.txt", "0\r\n", Durability::Kept);
  run.files.append("verzam.txt", "one\r\n");
  run.files.append("verzam.txt", "two\r\n");
  EXPECT_EQ(run.dir.read("count.txt"), "0\r\n");
  EXPECT_EQ(run.dir.read("verzam.txt"), "one\r\ntwo\r\n");

  // A kept write of a held file makes the disk the one that holds it.
  run.files.replace("origine.txt", "working\r\n", Durability::Working);
  run.files.replace("origine.txt", "kept\r\n", Durability::Kept);
  run.dir.write("origine.txt", "changed on the disk\r\n");
  EXPECT_EQ(run.files.read("origine.txt"), "changed on the disk\r\n");
  std::string buffer;
  EXPECT_EQ(run.files.readView("origine.txt", buffer), "changed on the disk\r\n");
  EXPECT_EQ(buffer, "changed on the disk\r\n");
  run.files.flush();
  EXPECT_EQ(run.dir.read("origine.txt"), "changed on the disk\r\n");
}

TEST(WriteBehindFiles, StreamsReadHeldFilesFromMemoryAndWriteStraightToTheDisk) {
  WriteBehind run;
  run.files.replace("qsolv.txt", "held\r\n", Durability::Working);
  run.dir.write("verzam.txt", "on the disk\r\n");
  auto readWhole = [&](const char* name) {
    const auto reader = run.files.openReader(name);
    std::string content;
    while (reader->readMore(content, 4)) {
    }
    return content;
  };
  EXPECT_EQ(readWhole("qsolv.txt"), "held\r\n");
  EXPECT_EQ(readWhole("verzam.txt"), "on the disk\r\n");

  const auto writer = run.files.openWriter("qsolv.txt");
  writer->write("streamed\r\n");
  writer->commit();
  EXPECT_EQ(run.dir.read("qsolv.txt"), "streamed\r\n");
  run.files.flush();
  EXPECT_EQ(run.dir.read("qsolv.txt"), "streamed\r\n") << "the held content is gone";
  EXPECT_EQ(run.files.read("qsolv.txt"), "streamed\r\n");
}

TEST(WriteBehindFiles, AWorkingFileDeletedByHandIsWrittenAgainAtTheNextFlush) {
  WriteBehind run;
  run.files.replace("best.txt", "1\r\n", Durability::Working);
  run.files.flush();
  std::remove(run.dir.pathOf("best.txt").c_str());
  EXPECT_EQ(run.files.read("best.txt"), "1\r\n");
  run.files.append("best.txt", "log\r\n");
  run.files.flush();
  EXPECT_EQ(run.dir.read("best.txt"), "1\r\nlog\r\n");
}

TEST(WriteBehindFiles, RemovesHeldAndDiskFilesWithoutRegardToCase) {
  struct Case {
    const char* what;
    bool held;
    bool flushed;
    bool onDisk;  // a file of the name on the disk that the layer did not write
  };
  const Case cases[] = {
      {"held, never written", true, false, false},
      {"held and written", true, true, false},
      {"held, and an old copy on the disk", true, false, true},
      {"on the disk only", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBehind run;
    if (c.onDisk) run.dir.write("qsolv.txt", "left by a killed run\r\n");
    if (c.held) run.files.replace("qsolv.txt", "grid\r\n", Durability::Working);
    if (c.flushed) run.files.flush();
    run.files.removeIgnoringCase("QSOLV.txt");
    EXPECT_EQ(run.dir.list(), Names{});
    EXPECT_THROW(run.files.read("qsolv.txt"), FatalError);
    run.files.flush();
    EXPECT_EQ(run.dir.list(), Names{}) << "a removed file is not written again";
  }
}

TEST(WriteBehindFiles, FileNamesCompareByteForByteAtEveryLength) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"a.txt", "a.txt", true},
      {"a.txt", "b.txt", false},
      {"best.txt", "best.txt", true},
      {"best.txt", "bust.txt", false},
      {"savthis.txt", "savthis.txt", true},
      {"savthis.txt", "savbest.txt", false},  // differs in the bytes both loads cover
      {"savthis.txt", "savthis.tx", false},
      {"qsolv.txt", "QSOLV.txt", false},
      {"sixteen-chars.tx", "sixteen-chars.tx", true},
      {"sixteen-chars.tx", "sixteen-charz.tx", false},
      {"a name of twenty ch", "a name of twenty ch", true},
      {"a name of twenty ch", "a name of twenty cH", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(sameFileName(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

TEST(WriteBehindFiles, RemovingWhatNeitherHoldsFailsAsTheDiskDoes) {
  WriteBehind run;
  run.files.replace("best.txt", "1\r\n", Durability::Working);
  try {
    run.files.removeIgnoringCase("SAVBEST.txt");
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.file(), "SAVBEST.txt");
    EXPECT_EQ(error.message(), "cannot delete: No such file or directory");
  }
  EXPECT_EQ(run.files.read("best.txt"), "1\r\n");
}

}  // namespace
}  // namespace sudoku
