#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sudoku::testing {

// Files held in memory, name to content, failing as the disk does: for runs whose file work
// must cost nothing but the program's own. Nothing is ever a link, a folder or another user's,
// and nothing is moved aside.
class MemoryFiles : public Files {
 public:
  using Map = std::map<std::string, std::string, std::less<>>;

  std::string read(std::string_view name) override;
  std::optional<FileVersion> version(std::string_view name) override;
  void replace(std::string_view name, std::string_view content, Durability durability) override;
  void append(std::string_view name, std::string_view content) override;
  int removeIgnoringCase(std::string_view name) override;
  // Reads at most readPiece bytes at a time, from a copy taken at the open.
  std::unique_ptr<FileReader> openReader(std::string_view name) override;

  void checkReplaceable(std::string_view) override {}
  void checkNotALink(std::string_view) override {}
  void checkFolder(std::string_view) override {}
  void checkWritable() override {}
  std::size_t longestName() const override { return 255; }
  std::optional<std::string> moveAside(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  MovedAside movedAside() const override { return {}; }
  void putBack(std::string_view) override {}

  // Every working write is due, so a test sees each step's files; a benchmark that times the
  // program's own work takes them as seldom as a disk does, which is next to never.
  bool workingWritesDue() override { return everyWorkingWrite; }
  bool everyWorkingWrite = true;

  // Small pieces put the edge of a piece at every place in a file somewhere, for readers that
  // must not depend on where a piece ends.
  std::size_t readPiece = SIZE_MAX;

  // Every file's content by name.
  Map all() const;

 private:
  struct Stored {
    std::string content;
    std::uint64_t serial = 0;  // changes with every write, as an inode and times do on a disk
  };
  Stored& slot(std::string_view name);  // created empty when missing
  const Stored& stored(std::string_view name);

  std::map<std::string, Stored, std::less<>> stored_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace sudoku::testing
