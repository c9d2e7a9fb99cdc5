// Kept files replaced whole through a temporary file, so that a kill at any moment leaves the old
// or the new content, complete; and kept files written a piece at a time the same way.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/exit_temporaries.hpp"
#include "platform/file_errors.hpp"
#include "platform/posix_files.hpp"

namespace sudoku {
namespace {

constexpr mode_t kPermissionBits = 07777;

class TemporaryFileWriter : public FileWriter {
 public:
  // Pieces are gathered up to this size before a write: a print comes in grids, a drawn sheet
  // in a great many small parts.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // `mode`: the permission bits of the file it replaces, if there is one.
  TemporaryFileWriter(int fd, std::string temporary, std::string target, std::string_view name,
                      std::optional<mode_t> mode)
      : fd_(fd),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        name_(name),
        mode_(mode) {
    buffer_.reserve(kBufferSize);
  }
  ~TemporaryFileWriter() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
    hideFromSignals(TemporaryKind::Writer);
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
    if (mode_) ::fchmod(fd, *mode_);  // as a kept replace keeps them
    closeOrFail(fd, name_);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) failOn(name_, "cannot replace");
    committed_ = true;
  }

 private:
  void writeBuffer() {
    writeOut(buffer_);
    buffer_.clear();
  }
  void writeOut(std::string_view bytes) {
    if (!writeFully(fd_, bytes)) failOn(name_, "cannot write");
  }

  int fd_;
  std::string temporary_;
  std::string target_;
  std::string name_;
  std::string buffer_;
  std::optional<mode_t> mode_;
  bool committed_ = false;
};

// A new temporary file at `path`, shown to the exit signals first; one left by a killed run
// could have any owner or bits, or be anything, a link among them: it is made anew.
int createTemporary(const std::string& path, TemporaryKind kind, std::string_view name) {
  showToSignals(kind, path);
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int saved = errno;
    hideFromSignals(kind);
    errno = saved;
    failOn(name, "cannot create");
  }
  return fd;
}

}  // namespace

void PosixFiles::replaceKept(std::string_view name, std::string_view content) {
  const Target target = inspect(name);
  const Temporary temporary = openTemporary(name);
  auto fail = [&] {
    closeAfterFailure(temporary.fd);
    ::unlink(temporary.path.c_str());
    hideFromSignals(TemporaryKind::Replace);
    failOn(name, "cannot write");
  };
  if (!writeFully(temporary.fd, content)) fail();
  // Written from the start: only a spare that held more than the content has more to lose.
  const auto size = static_cast<off_t>(content.size());
  if (temporary.size > size && ::ftruncate(temporary.fd, size) != 0) fail();
  // The new file keeps the bits the old one had, a read-only one included. A new name gets what
  // any file made here gets, and so does the name of a file moved aside, which keeps its own
  // bits in its folder.
  const mode_t mode = target.exists && !sharedAside(name) ? target.mode : createdMode_;
  if (mode != temporary.mode) ::fchmod(temporary.fd, mode);
  if (::close(temporary.fd) != 0) {
    ::unlink(temporary.path.c_str());
    hideFromSignals(TemporaryKind::Replace);
    failOn(name, "cannot write");
  }
  endSharing(name);
  moveOver(temporary.path, pathOf(name), name, target.spareable);
  if (!spare_.empty()) {
    spareMode_ = target.mode;
    spareIdentity_ = target.identity;
  }
  placed(name, temporary.identity);
}

void PosixFiles::placed(std::string_view name, const Identity& identity) {
  std::erase_if(placed_, [&](const auto& entry) { return entry.first == name; });
  if (placed_.size() == kPlacedKept) placed_.erase(placed_.begin());
  placed_.emplace_back(std::string(name), identity);
}

PosixFiles::Temporary PosixFiles::openTemporary(std::string_view name) {
  Temporary temporary;
  struct stat info {};
  // The spare holds nothing anyone needs: the content a replace before took out of its place.
  if (!spare_.empty()) {
    temporary.path = std::move(spare_);
    spare_.clear();
    // Written over and cut to length, not truncated first: see replaceInPlace. Only while it is
    // still the file this process put aside: never through a link, never another file.
    const int fd = ::open(temporary.path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
        Identity{info.st_dev, info.st_ino} == spareIdentity_) {
      temporary.fd = fd;
      temporary.mode = spareMode_;
      temporary.identity = spareIdentity_;
      temporary.size = info.st_size;
      return temporary;
    }
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.path.c_str());  // changed from outside: made anew
  }
  temporary.path = pathOf(temporaryName(name));
  temporary.fd = createTemporary(temporary.path, TemporaryKind::Replace, name);
  if (::fstat(temporary.fd, &info) == 0) {
    createdMode_ = info.st_mode & kPermissionBits;
    temporary.identity = {info.st_dev, info.st_ino};
  }
  temporary.mode = createdMode_;
  return temporary;
}

PosixFiles::Target PosixFiles::inspect(std::string_view name) const {
  struct stat info {};
  if (::lstat(pathOf(name).c_str(), &info) != 0) return Target{};
  Target target;
  target.exists = true;
  target.mode = info.st_mode & kPermissionBits;
  target.identity = {info.st_dev, info.st_ino};
  // Root could write any, but a read-only file stays one the program does not write over.
  const bool writable = info.st_uid == self_ && (info.st_mode & S_IWUSR) != 0;
  bool ours = false;
  for (const auto& [placedName, identity] : placed_)
    ours = ours || (placedName == name && identity == target.identity);
  target.spareable = S_ISREG(info.st_mode) && info.st_nlink == 1 && writable && ours;
  return target;
}

// Puts the temporary file in the target's place in one step. Exchanging the two names spares
// the write-out that ext4 starts when a rename replaces a file (auto_da_alloc), and leaves the
// old content under the temporary name: that file is the spare that the next kept replace writes
// over, so no file is made or deleted at each replace. Only a file this process placed, that can
// be written over and that no other name shows, becomes the spare; any other, a read-only one or
// a link among them, goes with a plain rename, as does a missing target or one on a file system
// that cannot exchange. The spare goes at every flush and at the exit signals; one left by a
// killed run goes at the next start. Without it a batch of 1000 puzzles took twice as long
// (1.43 s against 0.70 s, unattended, medians of 9).
void PosixFiles::moveOver(const std::string& temporary, const std::string& target,
                          std::string_view name, bool exchange) {
  if (exchange &&
      ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    spare_ = temporary;
    return;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    hideFromSignals(TemporaryKind::Replace);
    errno = saved;
    failOn(name, "cannot replace");
  }
  hideFromSignals(TemporaryKind::Replace);
}

void PosixFiles::dropSpare() {
  if (spare_.empty()) return;
  ::unlink(spare_.c_str());
  spare_.clear();
  hideFromSignals(TemporaryKind::Replace);
}

std::unique_ptr<FileWriter> PosixFiles::openWriter(std::string_view name) {
  std::optional<mode_t> mode;
  struct stat info {};
  // The name of a file moved aside gets the usual bits; the moved file keeps its own.
  if (!sharedAside(name) && ::lstat(pathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
    mode = info.st_mode & kPermissionBits;
  endSharing(name);  // the commit renames over the old name
  std::string temporary = pathOf(temporaryName(name));
  if (spare_ == temporary) spare_.clear();  // written over now, and renamed away at the commit
  const int fd = createTemporary(temporary, TemporaryKind::Writer, name);
  return std::make_unique<TemporaryFileWriter>(fd, std::move(temporary), pathOf(name), name, mode);
}

}  // namespace sudoku
