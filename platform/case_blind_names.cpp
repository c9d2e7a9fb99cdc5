// Files found by a name matched without regard to letter case: the end of a batch deletes the
// working files under names it spells in capitals.

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/file_errors.hpp"
#include "platform/posix_files.hpp"

namespace sudoku {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Visits the names that match once the listing is done, so a visit may delete. Only those are
// kept: a batch's directory holds a file per puzzle.
template <class Matches, class Visit>
void forEachEntry(const std::string& directory, Matches matches, Visit visit) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) failOn(directory, "cannot list the directory");
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get()))
    if (matches(std::string_view(entry->d_name))) names.emplace_back(entry->d_name);
  for (const std::string& name : names) visit(name);
}

char lower(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

int PosixFiles::removeIgnoringCase(std::string_view name) {
  std::erase_if(shownAside_,
                [&](const std::string& shown) { return equalIgnoringCase(shown, name); });
  int removed = 0;
  forEachEntry(
      directory_, [&](std::string_view entry) { return equalIgnoringCase(entry, name); },
      [&](const std::string& entry) {
        if (::unlink(pathOf(entry).c_str()) != 0) failOn(entry, "cannot delete");
        ++removed;
      });
  return removed;
}

void PosixFiles::removeStaleTemporaries() {
  forEachEntry(
      directory_, [](std::string_view entry) { return entry.starts_with(temporaryName("")); },
      [&](const std::string& entry) { ::unlink(pathOf(entry).c_str()); });
}

}  // namespace sudoku
