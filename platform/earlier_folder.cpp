// Files of earlier runs moved into a folder before this run replaces them: nothing there is ever
// written over.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/file_errors.hpp"
#include "platform/posix_files.hpp"

namespace sudoku {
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
    failOn(name, "cannot look at the file");
  }
  const bool link = S_ISLNK(info.st_mode);
  if (!link && (!S_ISREG(info.st_mode) || info.st_size == 0))
    return std::nullopt;  // nothing to lose
  const std::string folderPath = pathOf(folder);
  if (::mkdir(folderPath.c_str(), 0777) != 0 && errno != EEXIST)
    failOn(folder, "cannot create the folder");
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
        content = read(name);
      } else if (!placed) {
        failOn(name, "cannot move it into " + std::string(folder) + "/");
      }
    }
    if (!linking) {
      if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, asidePath.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) continue;
        failOn(name, "cannot move it into " + std::string(folder) + "/");
      }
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
  if (length < 0) failOn(name, "cannot read the link");
  std::string pointsTo(target, static_cast<std::size_t>(length));
  if (!pointsTo.starts_with('/')) pointsTo = "../" + pointsTo;
  for (int counter = 1;; ++counter) {
    const std::string aside = asideName(name, info.st_mtim.tv_sec, counter);
    const std::string asidePath = pathOf(folder) + '/' + aside;
    if (::symlink(pointsTo.c_str(), asidePath.c_str()) != 0) {
      if (errno == EEXIST) continue;
      failOn(name, "cannot move it into " + std::string(folder) + "/");
    }
    if (::unlink(path.c_str()) != 0)
      failOn(name, "cannot move it into " + std::string(folder) + "/");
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

bool PosixFiles::sharedAside(std::string_view name) const {
  return std::find(shownAside_.begin(), shownAside_.end(), name) != shownAside_.end();
}

void PosixFiles::endSharing(std::string_view name) {
  std::erase(shownAside_, std::string(name));
}

void PosixFiles::checkFolder(std::string_view folder) {
  const std::string path = pathOf(folder);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;  // made when a file is first moved there
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    failOn(folder, "cannot keep files here");
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    failOn(folder, "cannot keep files here");
}

}  // namespace sudoku
