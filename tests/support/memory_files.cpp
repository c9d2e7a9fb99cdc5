#include "support/memory_files.hpp"

#include <cerrno>
#include <cstring>

#include "platform/fatal_error.hpp"

namespace sudoku::testing {
namespace {

[[noreturn]] void fail(std::string_view name, std::string_view what, int error) {
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(error), error);
}

}  // namespace

const MemoryFiles::Stored& MemoryFiles::stored(std::string_view name) {
  const auto found = stored_.find(name);
  if (found == stored_.end()) fail(name, "cannot open", ENOENT);
  return found->second;
}

MemoryFiles::Stored& MemoryFiles::slot(std::string_view name) {
  auto found = stored_.find(name);
  if (found == stored_.end()) found = stored_.emplace(std::string(name), Stored{}).first;
  found->second.serial = nextSerial_++;
  return found->second;
}

std::string MemoryFiles::read(std::string_view name) {
  return stored(name).content;
}

std::optional<FileVersion> MemoryFiles::version(std::string_view name) {
  const auto found = stored_.find(name);
  if (found == stored_.end()) return std::nullopt;
  FileVersion version;
  version.inode = found->second.serial;
  version.size = static_cast<std::int64_t>(found->second.content.size());
  return version;
}

void MemoryFiles::replace(std::string_view name, std::string_view text, Durability) {
  slot(name).content.assign(text);
}

void MemoryFiles::append(std::string_view name, std::string_view text) {
  slot(name).content.append(text);
}

std::unique_ptr<FileReader> MemoryFiles::openReader(std::string_view name) {
  return contentReader(stored(name).content, readPiece);
}

int MemoryFiles::removeIgnoringCase(std::string_view name) {
  return static_cast<int>(std::erase_if(
      stored_, [&](const auto& file) { return equalIgnoringCase(file.first, name); }));
}

MemoryFiles::Map MemoryFiles::all() const {
  Map contents;
  for (const auto& [name, file] : stored_) contents.emplace(name, file.content);
  return contents;
}

}  // namespace sudoku::testing
