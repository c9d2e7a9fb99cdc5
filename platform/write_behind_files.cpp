/*
 * Answers file operations from whole contents in held_ and passes the rest to the disk. A replace
 * that is not Kept puts a file there, and it stays until a Kept replace, a new writer or a removal
 * drops it. Changes set its changed flag, and a write to the disk clears it. There is no timer, so
 * a run must end with flush for its last changes to reach the disk.
 */
#include "platform/write_behind_files.hpp"

#include <algorithm>

namespace sudoku {

WriteBehindFiles::WriteBehindFiles(PosixFiles& disk, MonotonicClock& clock)
    : disk_(disk), clock_(clock), lastWrite_(clock.seconds()) {}

WriteBehindFiles::HeldFile* WriteBehindFiles::find(std::string_view name) {
  for (HeldFile& file : held_)
    if (sameFileName(file.name, name)) return &file;
  return nullptr;
}

std::string WriteBehindFiles::read(std::string_view name) {
  if (const HeldFile* file = find(name)) return file->content;
  return disk_.read(name);
}

void WriteBehindFiles::readInto(std::string_view name, std::string& content) {
  if (const HeldFile* file = find(name)) {
    content.assign(file->content);
    return;
  }
  disk_.readInto(name, content);
}

std::string_view WriteBehindFiles::readView(std::string_view name, std::string& buffer) {
  // For a held file the view points into held_, not into buffer, and is good until that file or
  // held_ changes.
  if (const HeldFile* file = find(name)) return file->content;
  return disk_.readView(name, buffer);
}

void WriteBehindFiles::replace(std::string_view name, std::string_view content,
                               Durability durability) {
  HeldFile* file = find(name);
  if (durability == Durability::Kept) {
    // The disk is about to hold the newer content.
    if (file != nullptr) held_.erase(held_.begin() + (file - held_.data()));
    disk_.replace(name, content, durability);
    return;
  }
  if (file == nullptr) file = &held_.emplace_back(HeldFile{std::string(name), {}, false});
  file->content.assign(content);
  file->changed = true;
  writeWhenDue();
}

void WriteBehindFiles::append(std::string_view name, std::string_view content) {
  HeldFile* file = find(name);
  if (file == nullptr) {
    // Held content must be whole, so an append alone does not start holding a file.
    disk_.append(name, content);
    return;
  }
  file->content.append(content);
  file->changed = true;
  writeWhenDue();
}

void WriteBehindFiles::removeIgnoringCase(std::string_view name) {
  const auto dropped = std::erase_if(
      held_, [&](const HeldFile& file) { return equalIgnoringCase(file.name, name); });
  if (dropped == 0) {
    disk_.removeIgnoringCase(name);
  } else {
    disk_.removeAnyIgnoringCase(name);  // a file held but never written is not on the disk
  }
}

std::unique_ptr<FileReader> WriteBehindFiles::openReader(std::string_view name) {
  if (find(name) != nullptr) return Files::openReader(name);
  return disk_.openReader(name);
}

std::unique_ptr<FileWriter> WriteBehindFiles::openWriter(std::string_view name) {
  // A changed copy left here would later be written over the new file.
  std::erase_if(held_, [&](const HeldFile& file) { return sameFileName(file.name, name); });
  return disk_.openWriter(name);
}

std::optional<std::string> WriteBehindFiles::moveAside(std::string_view name,
                                                       std::string_view folder) {
  if (HeldFile* file = find(name); file != nullptr && file->changed) {
    disk_.replace(file->name, file->content, Durability::Working);
    file->changed = false;
  }
  return disk_.moveAside(name, folder);
}

void WriteBehindFiles::flush() {
  writeHeld();
  disk_.flush();  // at a wait or a stop, nothing but the program's files is left
}

void WriteBehindFiles::writeHeld() {
  for (HeldFile& file : held_) {
    if (!file.changed) continue;
    disk_.replace(file.name, file.content, Durability::Working);
    file.changed = false;
  }
  // Moves on even when no file was changed.
  lastWrite_ = clock_.seconds();
}

void WriteBehindFiles::writeWhenDue() {
  // With the last pass at 5.00, a replace at 5.06 stays in memory and one at 5.11 writes every
  // changed file.
  if (clock_.seconds() - lastWrite_ >= kWriteInterval) writeHeld();
}

}  // namespace sudoku
