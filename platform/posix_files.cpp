#include "platform/posix_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  const int error = errno;
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(error), error);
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

// Writes the content from the start of the file and cuts what lies beyond it.
void writeOverAndClose(int fd, std::string_view name, std::string_view content) {
  writeAll(fd, name, content);
  if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    fail(name, "cannot write");
  }
  closeChecked(fd, name);
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Visits the names that match once the listing is done, so a visit may delete. Only those are
// kept: a batch's directory holds a file per puzzle.
template <class Matches, class Visit>
void forEachEntry(const std::string& directory, Matches matches, Visit visit) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) fail(directory, "cannot list the directory");
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get()))
    if (matches(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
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

namespace {

PosixFiles::Signature signatureOf(const struct stat& info) {
  return {info.st_dev,          info.st_ino,         info.st_size,        info.st_mtim.tv_sec,
          info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

}  // namespace

PosixFiles::KnownFile* PosixFiles::knownAsIs(std::string_view name) {
  KnownFile* file = nullptr;
  for (KnownFile& known : known_)
    if (known.name == name) file = &known;
  if (file == nullptr) return nullptr;
  struct stat info {};
  if (::stat(pathOf(name).c_str(), &info) != 0 || signatureOf(info) != file->signature) {
    forget(name);
    return nullptr;
  }
  return file;
}

void PosixFiles::remember(std::string_view name, std::string_view content,
                          const Signature& signature) {
  forget(name);
  known_.push_back(KnownFile{std::string(name), std::string(content), signature});
}

bool PosixFiles::forget(std::string_view name) {
  return std::erase_if(known_, [&](const KnownFile& known) {
           return equalIgnoringCase(known.name, name);
         }) != 0;
}

// A kept file read before, or written here, whose inode, size and times are still the same
// holds what it held then: a change by anyone, in place or by a new file, moves one of them.
void PosixFiles::readInto(std::string_view name, std::string& content) {
  if (const KnownFile* known = knownAsIs(name)) {
    content.assign(known->content);
    return;
  }
  const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(name, "cannot open");
  content.clear();
  struct stat info {};
  const bool stated = ::fstat(fd, &info) == 0;
  // One byte more than the size: a short read then shows the end, without another call.
  std::size_t chunk =
      stated && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 8192;
  for (;;) {
    const std::size_t at = content.size();
    content.resize(at + chunk);
    const ssize_t got = ::read(fd, content.data() + at, chunk);
    if (got < 0) {
      content.resize(at);
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      fail(name, "cannot read");
    }
    content.resize(at + static_cast<std::size_t>(got));
    if (got == 0 || (stated && content.size() == static_cast<std::size_t>(info.st_size))) break;
    chunk = 8192;
  }
  ::close(fd);
  if (stated && S_ISREG(info.st_mode) && content.size() == static_cast<std::size_t>(info.st_size))
    remember(name, content, signatureOf(info));
}

void PosixFiles::replace(std::string_view name, std::string_view content, Durability durability) {
  if (durability == Durability::Working) {
    forget(name);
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
    writeOverAndClose(fd, name, content);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // Only files that are read come to be known: the per-puzzle files, written once each and
  // never read, would make the list grow with the batch.
  const bool known = forget(name);
  const std::string target = pathOf(name);
  moveOver(temporary, target, name);
  struct stat info {};
  if (known && ::stat(target.c_str(), &info) == 0 &&
      static_cast<std::size_t>(info.st_size) == content.size())
    remember(name, content, signatureOf(info));
}

bool PosixFiles::holds(std::string_view name, std::string_view content) {
  if (const KnownFile* known = knownAsIs(name)) return known->content == content;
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
    writeOverAndClose(fd, name, content);
  } catch (...) {
    // A file that this write brought into being is not left behind half written.
    if (created) ::unlink(path.c_str());
    throw;
  }
}

void PosixFiles::append(std::string_view name, std::string_view content) {
  forget(name);
  const int fd = ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) fail(name, "cannot open for appending");
  writeAll(fd, name, content);
  closeChecked(fd, name);
}

namespace {

class DescriptorReader : public FileReader {
 public:
  DescriptorReader(int fd, std::string_view name) : fd_(fd), name_(name) {}
  ~DescriptorReader() override { ::close(fd_); }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  bool readMore(std::string& into, std::size_t most) override {
    const std::size_t at = into.size();
    into.resize(at + most);
    ssize_t got = 0;
    do {
      got = ::read(fd_, into.data() + at, most);
    } while (got < 0 && errno == EINTR);
    into.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) fail(name_, "cannot read");
    return got > 0;
  }

 private:
  int fd_;
  std::string name_;
};

class TemporaryFileWriter : public FileWriter {
 public:
  // Pieces are gathered up to this size before a write: a print comes in grids, a drawn sheet
  // in a great many small parts.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  TemporaryFileWriter(int fd, std::string temporary, std::string target, std::string_view name)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)), name_(name) {
    buffer_.reserve(kBufferSize);
  }
  ~TemporaryFileWriter() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
  }
  TemporaryFileWriter(const TemporaryFileWriter&) = delete;
  TemporaryFileWriter& operator=(const TemporaryFileWriter&) = delete;

  void write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kBufferSize) writeBuffer();
    if (bytes.size() >= kBufferSize) {
      writeOut(bytes);
    } else {
      buffer_.append(bytes);
    }
  }

  void commit() override {
    writeBuffer();
    const int fd = fd_;
    fd_ = -1;
    closeChecked(fd, name_);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(name_, "cannot replace");
    committed_ = true;
  }

 private:
  void writeBuffer() {
    writeOut(buffer_);
    buffer_.clear();
  }
  void writeOut(std::string_view bytes) {
    if (!writeFully(fd_, bytes)) fail(name_, "cannot write");
  }

  int fd_;
  std::string temporary_;
  std::string target_;
  std::string name_;
  std::string buffer_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<FileReader> PosixFiles::openReader(std::string_view name) {
  const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(name, "cannot open");
  return std::make_unique<DescriptorReader>(fd, name);
}

std::unique_ptr<FileWriter> PosixFiles::openWriter(std::string_view name) {
  forget(name);
  std::string temporary = pathOf(temporaryName(name));
  if (spare_ == temporary) spare_.clear();  // written over now, and renamed away at the commit
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail(name, "cannot create");
  return std::make_unique<TemporaryFileWriter>(fd, std::move(temporary), pathOf(name), name);
}

void PosixFiles::removeIgnoringCase(std::string_view name) {
  if (!removeAnyIgnoringCase(name)) {
    errno = ENOENT;
    fail(name, "cannot delete");
  }
}

bool PosixFiles::removeAnyIgnoringCase(std::string_view name) {
  forget(name);
  bool removed = false;
  forEachEntry(
      directory_, [&](std::string_view entry) { return equalIgnoringCase(entry, name); },
      [&](const std::string& entry) {
        if (::unlink(pathOf(entry).c_str()) != 0) fail(entry, "cannot delete");
        removed = true;
      });
  return removed;
}

void PosixFiles::removeStaleTemporaries() {
  forEachEntry(
      directory_, [](std::string_view entry) { return entry.starts_with(kTemporaryPrefix); },
      [&](const std::string& entry) { ::unlink(pathOf(entry).c_str()); });
}

}  // namespace sudoku
