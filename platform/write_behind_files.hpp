#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/monotonic_clock.hpp"
#include "platform/platform.hpp"
#include "platform/posix_files.hpp"

namespace sudoku {

// Whether two file names are the same, byte for byte. Names of 8 to 16 characters, as the
// working files have, compare in two loads each, without a call.
inline bool sameFileName(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  if (size < 8 || size > 16) return a == b;
  std::uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a.data(), 8);
  std::memcpy(&a1, a.data() + size - 8, 8);
  std::memcpy(&b0, b.data(), 8);
  std::memcpy(&b1, b.data() + size - 8, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Working files held in memory and written to the disk behind the program's back: each cycle
// rewrites them hundreds of times, and only the last content matters. Reads and appends of a
// held file are answered from memory; the disk gets every changed file at most about every
// kWriteInterval (checked at each write) and at every flush. Kept files go straight to the disk,
// every time. A killed run may leave working files behind that are out of date; every cycle
// rebuilds them from scratch.
class WriteBehindFiles : public Files {
 public:
  static constexpr double kWriteInterval = 0.1;

  WriteBehindFiles(PosixFiles& disk, MonotonicClock& clock);

  std::string read(std::string_view name) override;
  bool exists(std::string_view name) override {
    return find(name) != nullptr || disk_.exists(name);
  }
  void readInto(std::string_view name, std::string& content) override;
  std::string_view readView(std::string_view name, std::string& buffer) override;
  void replace(std::string_view name, std::string_view content, Durability durability) override;
  void append(std::string_view name, std::string_view content) override;
  // Drops the held files of that name and deletes those on the disk; FatalError only when
  // neither had one.
  void removeIgnoringCase(std::string_view name) override;
  // A held file is read from memory, any other from the disk.
  std::unique_ptr<FileReader> openReader(std::string_view name) override;
  // Kept files go straight to the disk; a held file of the name is dropped.
  std::unique_ptr<FileWriter> openWriter(std::string_view name) override;
  // Writes every held file changed since it last reached the disk, and lets the disk drop
  // what it keeps for the next write.
  void flush() override;
  void checkReplaceable(std::string_view name) override { disk_.checkReplaceable(name); }
  void checkNotALink(std::string_view name) override { disk_.checkNotALink(name); }
  void checkFolder(std::string_view folder) override { disk_.checkFolder(folder); }
  std::size_t longestName() const override { return disk_.longestName(); }
  // A held file reaches the disk first, so what moves is what the program last wrote.
  std::optional<std::string> moveAside(std::string_view name, std::string_view folder) override;
  MovedAside movedAside() const override { return disk_.movedAside(); }

 private:
  struct HeldFile {
    std::string name;
    std::string content;
    bool changed = false;  // since it last reached the disk
  };

  HeldFile* find(std::string_view name);
  // Writes every held file changed since it last reached the disk.
  void writeHeld();
  // Writes the changed files when the last write to the disk is kWriteInterval old.
  void writeWhenDue();

  PosixFiles& disk_;
  MonotonicClock& clock_;
  double lastWrite_;
  // A handful of files: a list searched by name beats a map.
  std::vector<HeldFile> held_;
};

}  // namespace sudoku
