#include "support/memory_files.hpp"

#include <cerrno>
#include <cstring>

#include "platform/fatal_error.hpp"
#include "platform/posix_files.hpp"
#include "platform/write_behind_files.hpp"

namespace sudoku::testing {
namespace {

[[noreturn]] void fail(std::string_view name, std::string_view what, int error) {
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(error), error);
}

}  // namespace

MemoryFiles::Map::iterator MemoryFiles::find(std::string_view name) {
  for (std::size_t i = 0; i < recentCount_; ++i)
    if (sameFileName(recent_[i]->first, name)) return recent_[i];
  const auto found = files_.find(name);
  if (found == files_.end()) return found;
  recent_[nextRecent_] = found;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
  if (recentCount_ < recent_.size()) ++recentCount_;
  return found;
}

const std::string& MemoryFiles::content(std::string_view name) {
  const auto found = find(name);
  if (found == files_.end()) fail(name, "cannot open", ENOENT);
  return found->second;
}

std::string MemoryFiles::read(std::string_view name) {
  return content(name);
}

void MemoryFiles::readInto(std::string_view name, std::string& text) {
  text.assign(content(name));
}

std::string_view MemoryFiles::readView(std::string_view name, std::string&) {
  return content(name);
}

std::string& MemoryFiles::slot(std::string_view name) {
  auto found = find(name);
  if (found == files_.end()) found = files_.emplace(std::string(name), std::string()).first;
  return found->second;
}

void MemoryFiles::replace(std::string_view name, std::string_view text, Durability) {
  slot(name).assign(text);
}

void MemoryFiles::append(std::string_view name, std::string_view text) {
  slot(name).append(text);
}

std::unique_ptr<FileReader> MemoryFiles::openReader(std::string_view name) {
  return contentReader(content(name), readPiece);
}

void MemoryFiles::removeIgnoringCase(std::string_view name) {
  // Erasing invalidates the files found last.
  recentCount_ = 0;
  nextRecent_ = 0;
  const auto removed =
      std::erase_if(files_, [&](const auto& file) { return equalIgnoringCase(file.first, name); });
  if (removed == 0) fail(name, "cannot delete", ENOENT);
}

}  // namespace sudoku::testing
