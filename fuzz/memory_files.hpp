#pragma once

// Files held in a map, so a fuzz target reads and writes without touching the disk.

#include <map>
#include <string>
#include <string_view>

#include "platform/fatal_error.hpp"
#include "platform/platform.hpp"

namespace sudoku::fuzz {

class MemoryFiles : public Files {
 public:
  std::string read(std::string_view name) override {
    const auto found = files_.find(std::string(name));
    if (found == files_.end()) throw FatalError(std::string(name), "cannot open");
    return found->second;
  }
  void replace(std::string_view name, std::string_view content, Durability) override {
    files_[std::string(name)] = std::string(content);
  }
  void append(std::string_view name, std::string_view content) override {
    files_[std::string(name)] += content;
  }
  void removeIgnoringCase(std::string_view name) override { files_.erase(std::string(name)); }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace sudoku::fuzz
