#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sudoku::testing {

// Files held in memory, name to content, failing as the disk does: for runs whose file work
// must cost nothing but the program's own.
class MemoryFiles : public Files {
 public:
  std::string read(std::string_view name) override;
  void readInto(std::string_view name, std::string& content) override;
  void replace(std::string_view name, std::string_view content, Durability durability) override;
  void append(std::string_view name, std::string_view content) override;
  void removeIgnoringCase(std::string_view name) override;

  bool exists(std::string_view name) const { return files_.find(name) != files_.end(); }
  const std::map<std::string, std::string, std::less<>>& all() const { return files_; }

 private:
  const std::string& content(std::string_view name) const;
  std::string& slot(std::string_view name);  // created empty when missing

  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace sudoku::testing
