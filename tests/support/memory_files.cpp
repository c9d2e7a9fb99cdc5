#include "support/memory_files.hpp"

#include <cerrno>
#include <cstring>

#include "platform/fatal_error.hpp"
#include "platform/posix_files.hpp"

namespace sudoku::testing {
namespace {

[[noreturn]] void fail(std::string_view name, std::string_view what, int error) {
  throw FatalError(std::string(name), std::string(what) + ": " + std::strerror(error));
}

}  // namespace

const std::string& MemoryFiles::content(std::string_view name) const {
  const auto found = files_.find(name);
  if (found == files_.end()) fail(name, "cannot open", ENOENT);
  return found->second;
}

std::string MemoryFiles::read(std::string_view name) {
  return content(name);
}

void MemoryFiles::readInto(std::string_view name, std::string& text) {
  text.assign(content(name));
}

std::string& MemoryFiles::slot(std::string_view name) {
  auto found = files_.find(name);
  if (found == files_.end()) found = files_.emplace(std::string(name), std::string()).first;
  return found->second;
}

void MemoryFiles::replace(std::string_view name, std::string_view text, Durability) {
  slot(name).assign(text);
}

void MemoryFiles::append(std::string_view name, std::string_view text) {
  slot(name).append(text);
}

void MemoryFiles::removeIgnoringCase(std::string_view name) {
  const auto removed =
      std::erase_if(files_, [&](const auto& file) { return equalIgnoringCase(file.first, name); });
  if (removed == 0) fail(name, "cannot delete", ENOENT);
}

}  // namespace sudoku::testing
