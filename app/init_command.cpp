#include "app/init_command.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "formats/file_names.hpp"
#include "platform/fd_write.hpp"

namespace sudoku {

int writeExampleControl(const std::string& directory, std::string_view example,
                        const std::function<void(const std::string&)>& out,
                        const std::function<void(const std::string&)>& err) {
  const std::string path = directory + "/" + kControlFile;
  // Made here or not at all: a control.txt there, or a link in its place, stays as it is.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) {
      err("sudoku-batch: init: control.txt is here already; init writes the example only where "
          "there is none, so edit that one, or move it away first");
    } else {
      err(std::string("sudoku-batch: init: control.txt: cannot create: ") + std::strerror(errno));
    }
    return 1;
  }
  const bool written = writeFully(fd, example) && ::fsync(fd) == 0;
  const int error = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    err(std::string("sudoku-batch: init: control.txt: cannot write: ") +
        std::strerror(written ? errno : error));
    return 1;
  }
  out("control.txt: written with the example settings; edit them as its notes say, then start "
      "sudoku-batch here");
  return 0;
}

}  // namespace sudoku
