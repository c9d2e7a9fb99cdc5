#include "platform/posix_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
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

// Writes the content from the start of the file and cuts what lies beyond it; closes the file
// when that fails.
void writeOver(int fd, std::string_view name, std::string_view content) {
  writeAll(fd, name, content);
  if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    fail(name, "cannot write");
  }
}

void writeOverAndClose(int fd, std::string_view name, std::string_view content) {
  writeOver(fd, name, content);
  closeChecked(fd, name);
}

constexpr mode_t kPermissionBits = 07777;

// The temporary files that may stand in the directory, for the exit signals to remove: the one
// of a kept replace, the spare among them, and the one of a file written a piece at a time.
// Plain values only, as the handler reads them.
struct SignalTemporary {
  char path[PATH_MAX];
  volatile std::sig_atomic_t set = 0;
};
enum TemporaryKind { kReplaceTemporary, kWriterTemporary };
SignalTemporary gTemporaries[2];

void showToSignals(TemporaryKind kind, const std::string& path) {
  SignalTemporary& temporary = gTemporaries[kind];
  temporary.set = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof temporary.path) return;
  std::memcpy(temporary.path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  temporary.set = 1;
}

void hideFromSignals(TemporaryKind kind = kReplaceTemporary) {
  gTemporaries[kind].set = 0;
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

bool PosixFiles::exists(std::string_view name) {
  return ::access(pathOf(name).c_str(), F_OK) == 0;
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

PosixFiles::KnownFile* PosixFiles::knownAsIs(std::string_view name, struct stat& info) {
  KnownFile* file = nullptr;
  for (KnownFile& known : known_)
    if (known.name == name) file = &known;
  if (file == nullptr) return nullptr;
  if (::lstat(pathOf(name).c_str(), &info) != 0 || signatureOf(info) != file->signature) {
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
  struct stat info {};
  if (const KnownFile* known = knownAsIs(name, info)) {
    content.assign(known->content);
    return;
  }
  const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(name, "cannot open");
  content.clear();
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
  // A file moved aside and still shown under its old name must not be written over in place.
  if (durability == Durability::Working && !sharedAside(name)) {
    forget(name);
    replaceInPlace(name, content);
    return;
  }
  replaceKept(name, content);
}

void PosixFiles::replaceKept(std::string_view name, std::string_view content) {
  const Target target = inspect(name, content);
  // The program rewrites its settings and tallies unchanged at many steps: a file that holds
  // the content already is left as it is, unless a folder of moved files shows it too.
  if (target.holdsContent && !sharedAside(name)) return;
  std::string temporary;
  mode_t temporaryMode = 0;
  const int fd = openTemporary(name, temporary, temporaryMode);
  try {
    writeOver(fd, name, content);
    // The new file keeps the bits the old one had, a read-only one included. A new name gets
    // what any file made here gets, and so does the name of a file moved aside, which keeps
    // its own bits in its folder.
    const mode_t mode = target.exists && !sharedAside(name) ? target.mode : createdMode_;
    if (mode != temporaryMode) ::fchmod(fd, mode);
    closeChecked(fd, name);
  } catch (...) {
    ::unlink(temporary.c_str());
    hideFromSignals();
    throw;
  }
  // Only files that are read come to be known: the per-puzzle files, written once each and
  // never read, would make the list grow with the batch.
  const bool known = forget(name);
  std::erase(shownAside_, std::string(name));
  const std::string path = pathOf(name);
  moveOver(temporary, path, name, target.spareable);
  if (!spare_.empty()) {
    spareMode_ = target.mode;
    spareIdentity_ = target.identity;
  }
  placed(name, path);
  struct stat info {};
  if (known && ::lstat(path.c_str(), &info) == 0 &&
      static_cast<std::size_t>(info.st_size) == content.size())
    remember(name, content, signatureOf(info));
}

void PosixFiles::placed(std::string_view name, const std::string& path) {
  std::erase_if(placed_, [&](const auto& entry) { return entry.first == name; });
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (placed_.size() == kPlacedKept) placed_.erase(placed_.begin());
  placed_.emplace_back(std::string(name), Identity{info.st_dev, info.st_ino});
}

int PosixFiles::openTemporary(std::string_view name, std::string& path, mode_t& mode) {
  // The spare holds nothing anyone needs: the content a replace before took out of its place.
  if (!spare_.empty()) {
    path = std::move(spare_);
    spare_.clear();
    // Written over and cut to length, not truncated first: see replaceInPlace. Only while it is
    // still the file this process put aside: never through a link, never another file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
        Identity{info.st_dev, info.st_ino} == spareIdentity_) {
      mode = spareMode_;
      return fd;
    }
    if (fd >= 0) ::close(fd);
    ::unlink(path.c_str());  // changed from outside: made anew
  }
  path = pathOf(temporaryName(name));
  showToSignals(kReplaceTemporary, path);
  // One left by a killed run could have any owner or bits.
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int saved = errno;
    hideFromSignals();
    errno = saved;
    fail(name, "cannot create");
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0) createdMode_ = info.st_mode & kPermissionBits;
  mode = createdMode_;
  return fd;
}

PosixFiles::Target PosixFiles::describe(std::string_view name, const struct stat& info) const {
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

PosixFiles::Target PosixFiles::inspect(std::string_view name, std::string_view content) {
  struct stat info {};
  if (const KnownFile* known = knownAsIs(name, info)) {
    Target target = describe(name, info);
    target.holdsContent = known->content == content;
    return target;
  }
  const std::string path = pathOf(name);
  if (::lstat(path.c_str(), &info) != 0) return Target{};
  Target target = describe(name, info);
  // Only a regular file can hold the content already; a link is replaced, never followed.
  if (!S_ISREG(info.st_mode)) return target;
  // Not blocking on a FIFO put there since; a regular file opens as ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return target;
  if (::fstat(fd, &info) != 0 || !(Identity{info.st_dev, info.st_ino} == target.identity)) {
    ::close(fd);
    target.spareable = false;
    return target;
  }
  bool same = S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == content.size();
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
  target.holdsContent = same;
  return target;
}

// Puts the temporary file in the target's place in one step. Exchanging the two names spares
// the write-out that ext4 starts when a rename replaces a file (auto_da_alloc), some hundred
// microseconds each time, and leaves the old content under the temporary name: that file is
// the spare that the next kept replace writes over, so no file is made or deleted at each
// replace. Only a file that can be written over, and that no other name shows, becomes the
// spare; any other, a read-only one among them, goes with a plain rename, as does a missing
// target or one on a file system that cannot exchange. The spare goes at every flush and at the
// exit signals; one left by a killed run goes at the next start.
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
    hideFromSignals();
    errno = saved;
    fail(name, "cannot replace");
  }
  hideFromSignals();
}

void PosixFiles::dropSpare() {
  if (spare_.empty()) return;
  ::unlink(spare_.c_str());
  spare_.clear();
  hideFromSignals();
}

void PosixFiles::flush() {
  dropSpare();
}

PosixFiles::~PosixFiles() {
  flush();
}

// Overwritten in place and cut to length: truncating to zero first would make the file system
// write the old blocks out at once (ext4's auto_da_alloc), at every replace.
void PosixFiles::replaceInPlace(std::string_view name, std::string_view content) {
  const std::string path = pathOf(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == ELOOP)) {
    // A working file is the program's own: one left read-only, or a link put in its place, is
    // made anew.
    if (::unlink(path.c_str()) != 0) {
      errno = EACCES;
      fail(name, "cannot create");
    }
    errno = ENOENT;
  }
  bool created = false;
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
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
  // Appended to, a file moved aside would change in its folder as well: it gets a file of its own.
  if (sharedAside(name)) replaceKept(name, read(name));
  forget(name);
  const int fd =
      ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EACCES && exists(name)) {
    // A read-only file the program keeps adding to, as a user may leave verzam.txt: written
    // whole, as any kept file, and read-only still.
    std::string whole = read(name);
    whole += content;
    replaceKept(name, whole);
    return;
  }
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
    hideFromSignals(kWriterTemporary);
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
  std::optional<mode_t> mode_;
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
  std::optional<mode_t> mode;
  struct stat info {};
  // The name of a file moved aside gets the usual bits; the moved file keeps its own.
  if (!sharedAside(name) && ::lstat(pathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
    mode = info.st_mode & kPermissionBits;
  std::erase(shownAside_, std::string(name));  // the commit renames over the old name
  std::string temporary = pathOf(temporaryName(name));
  if (spare_ == temporary) spare_.clear();  // written over now, and renamed away at the commit
  showToSignals(kWriterTemporary, temporary);
  // One left by a killed run could be anything, a link among them: made anew.
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int saved = errno;
    hideFromSignals(kWriterTemporary);
    errno = saved;
    fail(name, "cannot create");
  }
  return std::make_unique<TemporaryFileWriter>(fd, std::move(temporary), pathOf(name), name, mode);
}

void PosixFiles::removeIgnoringCase(std::string_view name) {
  if (!removeAnyIgnoringCase(name)) {
    errno = ENOENT;
    fail(name, "cannot delete");
  }
}

bool PosixFiles::removeAnyIgnoringCase(std::string_view name) {
  forget(name);
  std::erase_if(shownAside_,
                [&](const std::string& shown) { return equalIgnoringCase(shown, name); });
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

bool PosixFiles::sharedAside(std::string_view name) const {
  for (const std::string& shown : shownAside_)
    if (shown == name) return true;
  return false;
}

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

std::size_t PosixFiles::longestName() const {
  const long most = ::pathconf(directory_.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : std::size_t{NAME_MAX};
}

void PosixFiles::checkFolder(std::string_view folder) {
  const std::string path = pathOf(folder);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;  // made when a file is first moved there
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    fail(folder, "cannot keep files here");
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    fail(folder, "cannot keep files here");
}

namespace {

// verzam.txt as verzam.2026-12-18T19-02-47.txt, and verzam.2026-12-18T19-02-47-2.txt for the
// second of that time: the local time of the file's last change.
std::string asideName(std::string_view name, time_t changed, int counter) {
  const std::size_t dot = name.rfind('.');
  const bool extension = dot != std::string_view::npos && dot > 0;
  std::tm local{};
  ::localtime_r(&changed, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
  std::string aside(extension ? name.substr(0, dot) : name);
  aside += '.';
  aside += stamp;
  if (counter > 1) aside += '-' + std::to_string(counter);
  if (extension) aside += name.substr(dot);
  return aside;
}

bool linkUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

}  // namespace

// A hard link puts the file in the folder while its old name still shows it, and the next
// replace takes the old name away: at no moment is either name missing or torn. Where the file
// system has no hard links, or will not link another user's file, it is renamed there and its
// content written anew under the old name.
std::optional<std::string> PosixFiles::moveAside(std::string_view name, std::string_view folder) {
  const std::string path = pathOf(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    fail(name, "cannot look at the file");
  }
  const bool link = S_ISLNK(info.st_mode);
  if (!link && (!S_ISREG(info.st_mode) || info.st_size == 0))
    return std::nullopt;  // nothing to lose
  const std::string folderPath = pathOf(folder);
  if (::mkdir(folderPath.c_str(), 0777) != 0 && errno != EEXIST)
    fail(folder, "cannot create the folder");
  if (link) return moveLinkAside(name, folder, info);
  std::string content;
  bool linking = true;
  for (int counter = 1;; ++counter) {
    const std::string aside = asideName(name, info.st_mtim.tv_sec, counter);
    const std::string asidePath = folderPath + '/' + aside;
    bool placed = false;
    if (linking) {
      placed = ::link(path.c_str(), asidePath.c_str()) == 0;
      if (!placed && errno == EEXIST) {
        // Linked there already by a run killed before it replaced the file.
        struct stat there {};
        placed = ::stat(asidePath.c_str(), &there) == 0 && there.st_dev == info.st_dev &&
                 there.st_ino == info.st_ino;
        if (!placed) continue;
      } else if (!placed && linkUnsupported(errno)) {
        linking = false;
        readInto(name, content);
      } else if (!placed) {
        fail(name, "cannot move it into " + std::string(folder) + "/");
      }
    }
    if (!linking) {
      if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, asidePath.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) continue;
        fail(name, "cannot move it into " + std::string(folder) + "/");
      }
      forget(name);
      replaceKept(name, content);
    } else {
      shownAside_.emplace_back(name);
    }
    recordMove(name, folder, aside);
    return std::string(folder) + '/' + aside;
  }
}

// A link goes as the link it is, its target untouched: made again in the folder, pointing where
// it pointed (a relative target one folder further up), then taken from its old name, which is
// then free for the replace that follows to make a file of the program's own there. A kill in
// between leaves the link under both names.
std::string PosixFiles::moveLinkAside(std::string_view name, std::string_view folder,
                                      const struct stat& info) {
  const std::string path = pathOf(name);
  char target[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
  if (length < 0) fail(name, "cannot read the link");
  std::string pointsTo(target, static_cast<std::size_t>(length));
  if (!pointsTo.starts_with('/')) pointsTo = "../" + pointsTo;
  forget(name);
  for (int counter = 1;; ++counter) {
    const std::string aside = asideName(name, info.st_mtim.tv_sec, counter);
    const std::string asidePath = pathOf(folder) + '/' + aside;
    if (::symlink(pointsTo.c_str(), asidePath.c_str()) != 0) {
      if (errno == EEXIST) continue;
      fail(name, "cannot move it into " + std::string(folder) + "/");
    }
    if (::unlink(path.c_str()) != 0) fail(name, "cannot move it into " + std::string(folder) + "/");
    recordMove(name, folder, aside);
    return std::string(folder) + '/' + aside;
  }
}

void PosixFiles::recordMove(std::string_view name, std::string_view folder,
                            const std::string& aside) {
  moved_.folder = folder;
  ++moved_.count;
  if (moved_.first.size() < MovedAside::kNamed) moved_.first.push_back({std::string(name), aside});
}

void removeTemporaryOnSignal() {
  for (const SignalTemporary& temporary : gTemporaries)
    if (temporary.set != 0) ::unlink(temporary.path);
}

}  // namespace sudoku
