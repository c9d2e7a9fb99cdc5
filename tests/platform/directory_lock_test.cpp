#include "platform/directory_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/fakes.hpp"

namespace sudoku {
namespace {

using testing::TempDir;

// The lock works on the current directory: each test runs in a fresh one.
class DirectoryLockTest : public ::testing::Test {
 protected:
  DirectoryLockTest() : before_(::get_current_dir_name()) {
    EXPECT_EQ(::chdir(dir.path().c_str()), 0);
  }
  ~DirectoryLockTest() override {
    EXPECT_EQ(::chdir(before_), 0);
    std::free(before_);
  }

  TempDir dir;

 private:
  char* before_;
};

TEST_F(DirectoryLockTest, TheHolderWritesItsPidAndLeavesTheDirectoryAsItWasFound) {
  DirectoryLock lock;
  ASSERT_EQ(lock.state(), LockState::Held);
  EXPECT_EQ(dir.read(kLockFile), std::to_string(::getpid()) + "\n");
  lock.release();
  EXPECT_TRUE(dir.list().empty());
  lock.release();  // a second release does nothing
}

TEST_F(DirectoryLockTest, ASecondLockIsRefusedAndNamesTheHolder) {
  // flock belongs to the open file, so a second open in this process stands for another run.
  DirectoryLock first;
  ASSERT_EQ(first.state(), LockState::Held);
  {
    DirectoryLock second;
    EXPECT_EQ(second.state(), LockState::HeldElsewhere);
    EXPECT_EQ(second.holder(), ::getpid());
  }
  EXPECT_TRUE(dir.exists(kLockFile)) << "a refused start must not remove the holder's file";
  first.release();
  DirectoryLock third;
  EXPECT_EQ(third.state(), LockState::Held);
}

TEST_F(DirectoryLockTest, ALockFileLeftByAKilledRunIsTakenOver) {
  dir.write(kLockFile, "99999999\n");
  DirectoryLock lock;
  ASSERT_EQ(lock.state(), LockState::Held);
  EXPECT_EQ(dir.read(kLockFile), std::to_string(::getpid()) + "\n");
}

int refuseLocks(int, int) {
  errno = ENOLCK;
  return -1;
}

TEST_F(DirectoryLockTest, AFileSystemWithoutLocksOrALinkInTheWayIsReportedNotFatal) {
  {
    DirectoryLock lock(refuseLocks);
    EXPECT_EQ(lock.state(), LockState::Unavailable);
    EXPECT_EQ(lock.problem(), std::string("cannot lock ") + kLockFile + ": No locks available");
  }
  EXPECT_TRUE(dir.exists(kLockFile)) << "not held, so not removed";
  ::unlink(kLockFile);
  // A link is never followed: the pid would be written wherever it points.
  ASSERT_EQ(::symlink("elsewhere", kLockFile), 0);
  DirectoryLock lock;
  EXPECT_EQ(lock.state(), LockState::Unavailable);
  EXPECT_NE(lock.problem().find("cannot open"), std::string::npos) << lock.problem();
  EXPECT_FALSE(dir.exists("elsewhere"));
}

}  // namespace
}  // namespace sudoku
