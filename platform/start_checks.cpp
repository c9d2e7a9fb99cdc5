#include "platform/start_checks.hpp"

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
#include "platform/file_errors.hpp"
#include "platform/file_system.hpp"

namespace sudoku {

void checkReplaceable(const std::string& directory, std::string_view name) {
  const std::string path = pathIn(directory, name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;
  auto refuse = [&](const char* why) {
    throw FatalError(std::string(name), std::string("cannot be replaced: ") + why);
  };
  // Nor a FIFO or a device: a rename would take its name, but the run reads it first, and a
  // read of one waits for whatever writes to it.
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
    refuse((std::string("it is ") + kindOfNonFile(info.st_mode)).c_str());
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
  const uid_t self = ::geteuid();
  struct stat folder {};
  if (self != 0 && ::stat(directory.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
      info.st_uid != self && folder.st_uid != self)
    refuse("it belongs to another user, and this directory lets only a file's owner replace it");
}

void checkNotALink(const std::string& directory, std::string_view name) {
  const std::string path = pathIn(directory, name);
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

void checkFolder(const std::string& directory, std::string_view folder) {
  const std::string path = pathIn(directory, folder);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;  // made when a file is first moved there
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    failOn(folder, "cannot keep files here");
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    failOn(folder, "cannot keep files here");
}

void checkWritable(const std::string& directory) {
  // Asked for this process's own user, as the writes will be; root is refused only by a
  // read-only file system.
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return;
  const int error = errno;
  char* resolved = ::realpath(directory.c_str(), nullptr);
  const std::string shown = resolved != nullptr ? resolved : directory;
  std::free(resolved);
  throw FatalError(shown,
                   std::string("this directory cannot be written: ") + std::strerror(error) +
                       "; a run makes its files here, so start it in a directory you can write",
                   error);
}

std::size_t longestName(const std::string& directory) {
  const long most = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : std::size_t{NAME_MAX};
}

}  // namespace sudoku
