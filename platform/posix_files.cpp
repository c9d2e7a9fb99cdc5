#include "platform/posix_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/fatal_error.hpp"
#include "platform/fd_write.hpp"

namespace sudoku {
namespace {

constexpr std::string_view kTemporaryPrefix = ".sudoku-tmp.";

[[noreturn]] void fail(std::string_view name, std::string_view what) {
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(errno));
}

void writeAll(int fd, std::string_view name, std::string_view content) {
  if (writeFully(fd, content)) return;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  fail(name, "cannot write");
}

void closeChecked(int fd, std::string_view name) {
  if (::close(fd) != 0) fail(name, "cannot write");
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

template <class Visit>
void forEachEntry(const std::string& directory, Visit visit) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) fail(directory, "cannot list the directory");
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
  for (const std::string& name : names) visit(name);
}

}  // namespace

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char ch) {
      return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

PosixFiles::PosixFiles(std::string directory) : directory_(std::move(directory)) {}

std::string PosixFiles::pathOf(std::string_view name) const {
  std::string path = directory_;
  path += '/';
  path += name;
  return path;
}

std::string PosixFiles::temporaryName(std::string_view name) {
  std::string temporary(kTemporaryPrefix);
  temporary += name;
  return temporary;
}

std::string PosixFiles::read(std::string_view name) {
  std::string content;
  readInto(name, content);
  return content;
}

void PosixFiles::readInto(std::string_view name, std::string& content) {
  const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(name, "cannot open");
  content.clear();
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      fail(name, "cannot read");
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
}

void PosixFiles::replace(std::string_view name, std::string_view content, Durability durability) {
  if (durability == Durability::Working) {
    replaceInPlace(name, content);
    return;
  }
  // The program rewrites its settings and tallies unchanged at many steps: a file that holds
  // the content already is left as it is.
  if (holds(name, content)) return;
  // The spare holds nothing anyone needs: the content a replace before took out of its place.
  std::string temporary = spare_.empty() ? pathOf(temporaryName(name)) : std::move(spare_);
  spare_.clear();
  // Written over and cut to length, not truncated first: see replaceInPlace.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fail(name, "cannot create");
  try {
    writeAll(fd, name, content);
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      fail(name, "cannot write");
    }
    closeChecked(fd, name);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  moveOver(temporary, pathOf(name), name);
}

bool PosixFiles::holds(std::string_view name, std::string_view content) {
  const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::size_t>(info.st_size) == content.size();
  if (same) {
    compared_.resize(content.size() + 1);
    std::size_t got = 0;
    // One byte more than expected shows a file that grew since the size was taken.
    while (got < compared_.size()) {
      const ssize_t part = ::read(fd, compared_.data() + got, compared_.size() - got);
      if (part < 0 && errno == EINTR) continue;
      if (part <= 0) break;
      got += static_cast<std::size_t>(part);
    }
    same = got == content.size() && std::string_view(compared_.data(), got) == content;
  }
  ::close(fd);
  return same;
}

// Puts the temporary file in the target's place in one step. Exchanging the two names spares
// the write-out that ext4 starts when a rename replaces a file (auto_da_alloc), some hundred
// microseconds each time, and leaves the old content under the temporary name: that file is
// the spare that the next kept replace writes over, so no file is made or deleted at each
// replace. A plain rename serves where the target is missing or the file system cannot
// exchange. The spare goes at every flush; one left by a killed run goes at the next start.
void PosixFiles::moveOver(const std::string& temporary, const std::string& target,
                          std::string_view name) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    spare_ = temporary;
    return;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    fail(name, "cannot replace");
  }
}

void PosixFiles::flush() {
  if (spare_.empty()) return;
  ::unlink(spare_.c_str());
  spare_.clear();
}

PosixFiles::~PosixFiles() {
  flush();
}

// Overwritten in place and cut to length: truncating to zero first would make the file system
// write the old blocks out at once (ext4's auto_da_alloc), at every replace.
void PosixFiles::replaceInPlace(std::string_view name, std::string_view content) {
  const std::string path = pathOf(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  bool created = false;
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) fail(name, "cannot create");
  try {
    writeAll(fd, name, content);
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      fail(name, "cannot write");
    }
    closeChecked(fd, name);
  } catch (...) {
    // A file that this write brought into being is not left behind half written.
    if (created) ::unlink(path.c_str());
    throw;
  }
}

void PosixFiles::append(std::string_view name, std::string_view content) {
  const int fd = ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) fail(name, "cannot open for appending");
  writeAll(fd, name, content);
  closeChecked(fd, name);
}

void PosixFiles::removeIgnoringCase(std::string_view name) {
  if (!removeAnyIgnoringCase(name)) {
    errno = ENOENT;
    fail(name, "cannot delete");
  }
}

bool PosixFiles::removeAnyIgnoringCase(std::string_view name) {
  bool removed = false;
  forEachEntry(directory_, [&](const std::string& entry) {
    if (!equalIgnoringCase(entry, name)) return;
    if (::unlink(pathOf(entry).c_str()) != 0) fail(entry, "cannot delete");
    removed = true;
  });
  return removed;
}

void PosixFiles::removeStaleTemporaries() {
  forEachEntry(directory_, [&](const std::string& entry) {
    if (entry.starts_with(kTemporaryPrefix)) ::unlink(pathOf(entry).c_str());
  });
}

}  // namespace sudoku
