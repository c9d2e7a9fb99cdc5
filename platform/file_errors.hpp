#pragma once

// How the file layer fails: a FatalError that names the file, says what could not be done and
// why, as the system said it. Inside the file layer only.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fatal_error.hpp"
#include "platform/fd_write.hpp"

namespace sudoku {

[[noreturn]] inline void failOn(std::string_view name, std::string_view what) {
  const int error = errno;
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(error), error);
}

// Closes `fd`, keeping the errno of the failure that made the caller give up on it.
inline void closeAfterFailure(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

inline void writeAllOrFail(int fd, std::string_view name, std::string_view content) {
  if (writeFully(fd, content)) return;
  closeAfterFailure(fd);
  failOn(name, "cannot write");
}

inline void closeOrFail(int fd, std::string_view name) {
  if (::close(fd) != 0) failOn(name, "cannot write");
}

}  // namespace sudoku
