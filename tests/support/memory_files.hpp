#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sudoku::testing {

// Files held in memory, name to content, failing as the disk does: for runs whose file work
// must cost nothing but the program's own.
class MemoryFiles : public Files {
 public:
  using Map = std::map<std::string, std::string, std::less<>>;

  std::string read(std::string_view name) override;
  void readInto(std::string_view name, std::string& content) override;
  std::string_view readView(std::string_view name, std::string& buffer) override;
  void replace(std::string_view name, std::string_view content, Durability durability) override;
  void append(std::string_view name, std::string_view content) override;
  void removeIgnoringCase(std::string_view name) override;
  // Reads at most readPiece bytes at a time, from a copy taken at the open.
  std::unique_ptr<FileReader> openReader(std::string_view name) override;

  // Small pieces put the edge of a piece at every place in a file somewhere, for readers that
  // must not depend on where a piece ends.
  std::size_t readPiece = SIZE_MAX;

  bool exists(std::string_view name) override { return files_.find(name) != files_.end(); }
  const Map& all() const { return files_; }

 private:
  const std::string& content(std::string_view name);
  std::string& slot(std::string_view name);  // created empty when missing
  // The file of that name, or end. A phase works on a few files at a time: those found last
  // are tried before the map.
  Map::iterator find(std::string_view name);

  Map files_;
  std::array<Map::iterator, 4> recent_{};
  std::size_t recentCount_ = 0;
  std::size_t nextRecent_ = 0;
};

}  // namespace sudoku::testing
