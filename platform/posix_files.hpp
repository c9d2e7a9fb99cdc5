#pragma once

#include <string>

#include "platform/platform.hpp"

namespace sudoku {

// File names as the program compares them: ASCII letters without regard to case.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Files in one directory (the current one for the program, a temporary one in tests).
class PosixFiles : public Files {
 public:
  explicit PosixFiles(std::string directory = ".");
  ~PosixFiles() override;
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  std::string read(std::string_view name) override;
  void readInto(std::string_view name, std::string& content) override;
  void replace(std::string_view name, std::string_view content, Durability durability) override;
  void append(std::string_view name, std::string_view content) override;
  void removeIgnoringCase(std::string_view name) override;
  // Deletes the spare temporary file that kept replaces write over.
  void flush() override;
  // The same, but false instead of a FatalError when there is no such file.
  bool removeAnyIgnoringCase(std::string_view name);

  // Removes temporary files that a killed run left behind.
  void removeStaleTemporaries();

  // The name of the temporary file that a kept replace of `name` writes first.
  static std::string temporaryName(std::string_view name);

 private:
  std::string pathOf(std::string_view name) const;
  void replaceInPlace(std::string_view name, std::string_view content);
  void moveOver(const std::string& temporary, const std::string& target, std::string_view name);
  // True when the file holds exactly `content`.
  bool holds(std::string_view name, std::string_view content);

  std::string directory_;
  std::string spare_;     // path of the spare temporary file, if there is one
  std::string compared_;  // read buffer of holds()
};

}  // namespace sudoku
