#pragma once

// How the file layer fails: a FatalError that names the file, says what could not be done and
// why, as the system said it. Inside the file layer only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fatal_error.hpp"
#include "platform/file_system.hpp"

namespace sudoku {

[[noreturn]] inline void failOn(std::string_view name, std::string_view what) {
  const int error = errno;
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(error), error);
}

// What a name that is not a file is, for a refusal: "a folder", "a FIFO (a named pipe)", ...
inline const char* kindOfNonFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (a named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Opens a file the program reads whole, never waiting: a FIFO or a device in its place would
// hold the read up for as long as nothing writes to it. FatalError naming it when it is not a
// file.
inline int openToRead(FileSystem& system, const std::string& path, std::string_view name) {
  const int fd = system.open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) failOn(name, "cannot open");
  struct stat info {};
  if (system.fstat(fd, info) == 0 && !S_ISREG(info.st_mode)) {
    system.close(fd);
    throw FatalError::sentence(std::string(name), std::string("is ") + kindOfNonFile(info.st_mode) +
                                                      ", not a file; the program reads it as "
                                                      "one, so put a file of that name here");
  }
  return fd;
}

// Closes `fd`, keeping the errno of the failure that made the caller give up on it.
inline void closeAfterFailure(FileSystem& system, int fd) {
  const int saved = errno;
  system.close(fd);
  errno = saved;
}

}  // namespace sudoku
