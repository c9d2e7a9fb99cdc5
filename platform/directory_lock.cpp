#include "platform/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/fd_write.hpp"

namespace sudoku {
namespace {

// Set while this process holds the lock and its file is named kLockFile, for the exit signals.
volatile std::sig_atomic_t gLockHeld = 0;

// A holder writes its pid just after it takes the lock: a start that comes in between waits
// for it a little.
pid_t readHolder(int fd) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    if (got > 0 && std::from_chars(text, text + got, pid).ec == std::errc() && pid > 0)
      return static_cast<pid_t>(pid);
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return 0;
}

// Whether `fd` is still the file under the lock's name: a holder removes it as it ends, and
// a lock on a file that has lost its name guards nothing.
bool stillNamed(int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(kLockFile, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

DirectoryLock::DirectoryLock(int (*lockCall)(int, int)) {
  if (lockCall == nullptr) lockCall = ::flock;
  for (;;) {
    fd_ = ::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock needs no writing: one that this user may only read still locks.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
      fd_ = ::open(kLockFile, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
      // Where no lock file can be made, no run can change a file either: nothing to guard.
      if (errno != ENOENT)
        problem_ = std::string("cannot open ") + kLockFile + ": " + std::strerror(errno);
      return;
    }
    if (lockCall(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) {
        state_ = LockState::HeldElsewhere;
        holder_ = readHolder(fd_);
      } else {
        problem_ = std::string("cannot lock ") + kLockFile + ": " + std::strerror(error);
      }
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (stillNamed(fd_)) break;
    ::close(fd_);  // the last holder removed it while this start opened it: take a fresh one
  }
  state_ = LockState::Held;
  gLockHeld = 1;
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text - 1, static_cast<long>(::getpid())).ptr;
  *end = '\n';
  if (::ftruncate(fd_, 0) == 0) writeFully(fd_, {text, static_cast<std::size_t>(end + 1 - text)});
}

DirectoryLock::~DirectoryLock() {
  release();
}

void DirectoryLock::release() {
  if (fd_ < 0) return;
  if (state_ == LockState::Held) {
    gLockHeld = 0;
    ::unlink(kLockFile);
  }
  ::close(fd_);
  fd_ = -1;
}

void removeLockOnSignal() {
  if (gLockHeld != 0) ::unlink(kLockFile);
}

}  // namespace sudoku
