#pragma once

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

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
  // A file read through one descriptor, a piece at a time.
  std::unique_ptr<FileReader> openReader(std::string_view name) override;
  // The pieces go to the temporary file of a kept replace, which a rename puts in the file's
  // place at the commit. No kept replace of the same file may come while the writer is open.
  std::unique_ptr<FileWriter> openWriter(std::string_view name) override;
  // Deletes the spare temporary file that kept replaces write over.
  void flush() override;
  // The same, but false instead of a FatalError when there is no such file.
  bool removeAnyIgnoringCase(std::string_view name);

  // Removes temporary files that a killed run left behind.
  void removeStaleTemporaries();

  // The name of the temporary file that a kept replace of `name` writes first.
  static std::string temporaryName(std::string_view name);

  // What tells a file's content from any other it may have had: device, inode, size and the
  // times of the last change to its data and to the file.
  struct Signature {
    dev_t device;
    ino_t inode;
    off_t size;
    time_t modifiedSeconds;
    long modifiedNanoseconds;
    time_t changedSeconds;
    long changedNanoseconds;
    bool operator==(const Signature&) const = default;
  };

 private:
  std::string pathOf(std::string_view name) const;
  void replaceInPlace(std::string_view name, std::string_view content);
  void moveOver(const std::string& temporary, const std::string& target, std::string_view name);
  // True when the file holds exactly `content`.
  bool holds(std::string_view name, std::string_view content);

  // Files whose content was last read or written whole here, with their signature then: the
  // program reads its settings at every phase and rewrites them unchanged at many.
  struct KnownFile {
    std::string name;
    std::string content;
    Signature signature;
  };
  // The file's entry while its signature is still the one remembered.
  KnownFile* knownAsIs(std::string_view name);
  void remember(std::string_view name, std::string_view content, const Signature& signature);
  // True when the file was known.
  bool forget(std::string_view name);

  std::string directory_;
  std::string spare_;     // path of the spare temporary file, if there is one
  std::string compared_;  // read buffer of holds()
  std::vector<KnownFile> known_;
};

}  // namespace sudoku
