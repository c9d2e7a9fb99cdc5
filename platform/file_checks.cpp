// What a run cannot replace, found before it changes anything.

#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fatal_error.hpp"
#include "platform/posix_files.hpp"

namespace sudoku {

void PosixFiles::checkReplaceable(std::string_view name) {
  const std::string path = pathOf(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;
  auto refuse = [&](const char* why) {
    throw FatalError(std::string(name), std::string("cannot be replaced: ") + why);
  };
  if (S_ISDIR(info.st_mode)) refuse("it is a folder");
  if (S_ISREG(info.st_mode)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      int flags = 0;
      const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
      ::close(fd);
      if (fixed) refuse("its immutable or append-only attribute is set (see chattr)");
    }
  }
  // In a directory with the sticky bit, as /tmp has it, only a file's owner, the directory's
  // owner or root may take a file's name away.
  struct stat directory {};
  if (self_ != 0 && ::stat(directory_.c_str(), &directory) == 0 &&
      (directory.st_mode & S_ISVTX) != 0 && info.st_uid != self_ && directory.st_uid != self_)
    refuse("it belongs to another user, and this directory lets only a file's owner replace it");
}

void PosixFiles::checkNotALink(std::string_view name) {
  const std::string path = pathOf(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return;
  char target[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
  const std::string shown = length > 0 ? std::string(target, static_cast<std::size_t>(length))
                                       : std::string("somewhere else");
  throw FatalError::sentence(
      std::string(name),
      "is a link to " + shown + "; a run rewrites this file, so put a copy here");
}

void PosixFiles::checkWritable() {
  // Asked for this process's own user, as the writes will be; root is refused only by a
  // read-only file system.
  if (::faccessat(AT_FDCWD, directory_.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return;
  const int error = errno;
  char* resolved = ::realpath(directory_.c_str(), nullptr);
  const std::string shown = resolved != nullptr ? resolved : directory_;
  std::free(resolved);
  throw FatalError(shown,
                   std::string("this directory cannot be written: ") + std::strerror(error) +
                       "; a run makes its files here, so start it in a directory you can write",
                   error);
}

std::size_t PosixFiles::longestName() const {
  const long most = ::pathconf(directory_.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : std::size_t{NAME_MAX};
}

}  // namespace sudoku
