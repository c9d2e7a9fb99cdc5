#include "platform/posix_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/fatal_error.hpp"
#include "support/fakes.hpp"

namespace sudoku {
namespace {

using Names = std::vector<std::string>;

TEST(PosixFiles, ReplaceAppendAndReadRoundTrip) {
  for (const Durability durability : {Durability::Working, Durability::Kept}) {
    testing::TempDir dir;
    PosixFiles files(dir.path());
    files.replace("best.txt", "old content that is longer\r\n", durability);
    files.replace("best.txt", "123\r\n", durability);
    EXPECT_EQ(files.read("best.txt"), "123\r\n");
    files.flush();
    EXPECT_EQ(dir.list(), Names{"best.txt"});
  }

  testing::TempDir dir;
  PosixFiles files(dir.path());
  files.append("verzam.txt", "one\r\n");
  files.append("verzam.txt", "two\r\n");
  EXPECT_EQ(files.read("verzam.txt"), "one\r\ntwo\r\n");
  std::string big(100000, 'x');
  files.replace("big.txt", big, Durability::Kept);
  EXPECT_EQ(files.read("big.txt"), big);
}

// Kept replaces reuse one spare temporary file, the content each took out of its place, so a
// replace makes and deletes no file; content already in place is not written at all.
TEST(PosixFiles, KeptReplacesWriteOverOneSpareAndSkipWhatIsInPlace) {
  testing::TempDir dir;
  PosixFiles files(dir.path());
  struct stat before {};
  struct stat after {};
  files.replace("count.txt", "5\r\n", Durability::Kept);
  files.replace("control.txt", "a longer first content\r\n", Durability::Kept);
  files.replace("control.txt", "short\r\n", Durability::Kept);
  files.replace("count.txt", "6\r\n", Durability::Kept);
  files.replace("sud25qz1.txt", "new\r\n", Durability::Kept);  // takes the spare
  files.replace("count.txt", "7\r\n", Durability::Kept);
  EXPECT_EQ(dir.read("control.txt"), "short\r\n");
  EXPECT_EQ(dir.read("count.txt"), "7\r\n");
  EXPECT_EQ(dir.read("sud25qz1.txt"), "new\r\n");
  const Names names = dir.list();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_TRUE(names[0].starts_with(".sudoku-tmp.")) << names[0];

  ASSERT_EQ(::stat(dir.pathOf("control.txt").c_str(), &before), 0);
  files.replace("control.txt", "short\r\n", Durability::Kept);
  ASSERT_EQ(::stat(dir.pathOf("control.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  files.replace("control.txt", "shore\r\n", Durability::Kept);  // same size, new content
  EXPECT_EQ(dir.read("control.txt"), "shore\r\n");

  files.flush();
  EXPECT_EQ(dir.list(), (Names{"control.txt", "count.txt", "sud25qz1.txt"}));
  files.replace("count.txt", "8\r\n", Durability::Kept);
}

// Settings are read at every phase: content read or written here is taken again while the
// file is unchanged, and read anew after any change made from outside.
TEST(PosixFiles, AKeptFileChangedFromOutsideIsReadAnew) {
  testing::TempDir dir;
  PosixFiles files(dir.path());
  files.replace("control.txt", "settings 1\r\n", Durability::Kept);
  EXPECT_EQ(files.read("control.txt"), "settings 1\r\n");

  // In place, the same size; the times of the change told apart from the program's write.
  {
    std::FILE* file = std::fopen(dir.pathOf("control.txt").c_str(), "r+");
    ASSERT_NE(file, nullptr);
    std::fputs("settings 2\r\n", file);
    std::fclose(file);
    const timespec times[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.pathOf("control.txt").c_str(), times, 0), 0);
  }
  EXPECT_EQ(files.read("control.txt"), "settings 2\r\n");
  // A new file in its place.
  dir.write("control.txt", "settings 3\r\n");
  EXPECT_EQ(files.read("control.txt"), "settings 3\r\n");
  // Written back as the program last wrote it: the file holds other content, so it is written.
  files.replace("control.txt", "settings 1\r\n", Durability::Kept);
  EXPECT_EQ(dir.read("control.txt"), "settings 1\r\n");
  // A file removed and appended to is read from the disk.
  files.removeIgnoringCase("CONTROL.TXT");
  EXPECT_THROW(files.read("control.txt"), FatalError);
  files.append("control.txt", "settings 4\r\n");
  EXPECT_EQ(files.read("control.txt"), "settings 4\r\n");
  files.append("control.txt", "more\r\n");
  EXPECT_EQ(files.read("control.txt"), "settings 4\r\nmore\r\n");
}

TEST(PosixFiles, FailuresNameTheFile) {
  testing::TempDir dir;
  PosixFiles files(dir.path());
  PosixFiles nowhere(dir.pathOf("missing-directory"));
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"read a missing file", [&] { files.read("control.txt"); }, "control.txt",
       "cannot open: No such file or directory"},
      {"replace a working file", [&] { nowhere.replace("qsolv.txt", "x", Durability::Working); },
       "qsolv.txt", "cannot create: No such file or directory"},
      {"replace a kept file", [&] { nowhere.replace("count.txt", "x", Durability::Kept); },
       "count.txt", "cannot create: No such file or directory"},
      {"append", [&] { nowhere.append("verzam.txt", "x"); }, "verzam.txt",
       "cannot open for appending: No such file or directory"},
      {"remove what is not there", [&] { files.removeIgnoringCase("best.txt"); }, "best.txt",
       "cannot delete: No such file or directory"},
      {"stream a missing file", [&] { files.openReader("verzam.txt"); }, "verzam.txt",
       "cannot open: No such file or directory"},
      {"stream into a missing directory", [&] { nowhere.openWriter("zamprint.txt"); },
       "zamprint.txt", "cannot create: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.file(), c.file);
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

TEST(PosixFiles, AKeptWriteThatFailsMidwayLeavesTheOldFileWhole) {
  const std::string big(100000, 'n');
  const std::function<void(PosixFiles&)> writes[] = {
      [&](PosixFiles& files) { files.replace("control.txt", big, Durability::Kept); },
      [&](PosixFiles& files) {
        const auto writer = files.openWriter("control.txt");
        for (int piece = 0; piece < 100; ++piece) writer->write(big.substr(0, 1000));
        writer->commit();
      },
  };
  for (const auto& write : writes) {
    testing::TempDir dir;
    dir.write("control.txt", "the old settings\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The file size limit makes a write fail with EFBIG instead of killing the child.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      PosixFiles files(dir.path());
      try {
        write(files);
      } catch (const FatalError& error) {
        ::_exit(error.message() == "cannot write: File too large" ? 0 : 2);
      }
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail, 2: another error";
    EXPECT_EQ(dir.read("control.txt"), "the old settings\r\n");
    EXPECT_EQ(dir.list(), Names{"control.txt"});
  }
}

// A file streamed in is out of sight under a temporary name until its commit; dropped before,
// it leaves the old file and no temporary behind.
TEST(PosixFiles, AStreamedFileTakesItsPlaceOnlyAtTheCommit) {
  testing::TempDir dir;
  PosixFiles files(dir.path());
  dir.write("zamprint.txt", "the old print\r\n");
  EXPECT_EQ(files.read("zamprint.txt"), "the old print\r\n");
  files.replace("zamprint.txt", "", Durability::Kept);  // leaves the old print as the spare

  std::string expected;
  {
    const auto writer = files.openWriter("zamprint.txt");
    for (const std::size_t size : {1, 70, 65536, 3, 200000, 0, 12}) {
      const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
      writer->write(piece);
      expected += piece;
    }
    EXPECT_EQ(dir.read("zamprint.txt"), "");
    EXPECT_EQ(dir.list(), (Names{PosixFiles::temporaryName("zamprint.txt"), "zamprint.txt"}));
    writer->commit();
  }
  EXPECT_EQ(dir.read("zamprint.txt"), expected);
  EXPECT_EQ(files.read("zamprint.txt"), expected);
  files.flush();
  EXPECT_EQ(dir.list(), Names{"zamprint.txt"});

  {
    const auto dropped = files.openWriter("zamprint.txt");
    dropped->write("never seen");
  }
  EXPECT_EQ(dir.list(), Names{"zamprint.txt"});
  EXPECT_EQ(files.read("zamprint.txt"), expected);
  files.replace("zamprint.txt", "after\r\n", Durability::Kept);
  EXPECT_EQ(dir.read("zamprint.txt"), "after\r\n");
}

TEST(PosixFiles, AStreamedReadHandsOutTheFileInPiecesOfAtMostTheSizeAsked) {
  testing::TempDir dir;
  std::string content;
  for (int i = 0; i < 30000; ++i) content += static_cast<char>('0' + i % 10);
  dir.write("verzam.txt", content);
  PosixFiles files(dir.path());
  const auto reader = files.openReader("verzam.txt");
  std::string read = "kept: ";
  std::size_t pieces = 0;
  while (reader->readMore(read, 7000)) ++pieces;
  EXPECT_EQ(read, "kept: " + content);
  EXPECT_EQ(pieces, 5u);
  EXPECT_FALSE(reader->readMore(read, 7000));
}

TEST(PosixFiles, RemoveIgnoringCaseRemovesEveryMatchAndNothingElse) {
  testing::TempDir dir;
  for (const char* name : {"qsolv.txt", "QSolv.TXT", "qsolv.txt.bak", "xqsolv.txt"})
    dir.write(name, "x");
  PosixFiles files(dir.path());
  files.removeIgnoringCase("QSOLV.txt");
  EXPECT_EQ(dir.list(), (Names{"qsolv.txt.bak", "xqsolv.txt"}));
  EXPECT_THROW(files.removeIgnoringCase("QSOLV.txt"), FatalError);
}

TEST(PosixFiles, RemoveStaleTemporariesLeavesOtherFiles) {
  testing::TempDir dir;
  const std::string temporary = PosixFiles::temporaryName("control.txt");
  for (const std::string& name : {temporary, std::string("control.txt"),
                                  PosixFiles::temporaryName("count.txt"), std::string(".sudoku")})
    dir.write(name, "x");
  PosixFiles files(dir.path());
  files.removeStaleTemporaries();
  EXPECT_EQ(dir.list(), (Names{".sudoku", "control.txt"}));
  EXPECT_EQ(temporary, ".sudoku-tmp.control.txt");
}

}  // namespace
}  // namespace sudoku
