// control.txt of any content: read it, and when it reads, write it back and read that. A file
// the program wrote must read back as what it wrote, or the settings would drift at every
// rewrite, a phase at a time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/control_file.hpp"
#include "platform/fatal_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sudoku::ControlSettings settings;
  try {
    settings = sudoku::parseControlSettings(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const sudoku::FatalError&) {
    return 0;  // too few fields, or a line that would be read one field off
  }
  const std::string written = sudoku::controlSettingsText(settings);
  if (sudoku::controlSettingsText(sudoku::parseControlSettings(written)) != written) std::abort();
  return 0;
}
