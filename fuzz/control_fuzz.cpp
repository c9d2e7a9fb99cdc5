// control.txt of any content: read it, and when it reads, write it back and read that. A file
// the program wrote must read back as what it wrote, or the settings would drift at every
// rewrite, a phase at a time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/control_file.hpp"
#include "platform/fatal_error.hpp"
#include "support/memory_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sudoku::testing::MemoryFiles files;
  files.replace(sudoku::kControlFile, std::string(reinterpret_cast<const char*>(data), size),
                sudoku::Durability::Kept);
  sudoku::ControlSettings settings;
  try {
    settings = sudoku::readControlSettings(files);
  } catch (const sudoku::FatalError&) {
    return 0;  // too few fields, or a line that would be read one field off
  }
  sudoku::writeControlSettings(files, settings);
  const std::string written = files.read(sudoku::kControlFile);
  sudoku::writeControlSettings(files, sudoku::readControlSettings(files));
  if (files.read(sudoku::kControlFile) != written) std::abort();
  return 0;
}
