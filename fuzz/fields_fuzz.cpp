// The field reader on any text: each read moves on, stays inside the text, and ends only with
// the one error it knows, a read past the end. The first byte chooses text or number fields.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/fields.hpp"
#include "platform/fatal_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned kinds = data[0];
  sudoku::FieldReader reader{"fuzz.txt",
                             std::string(reinterpret_cast<const char*>(data) + 1, size - 1), 0};
  for (unsigned read = 0; !sudoku::atEndOfFile(reader); ++read) {
    const std::size_t before = reader.position;
    if ((kinds >> (read % 8)) & 1U) {
      const double number = sudoku::readNumberField(reader);
      if (std::isnan(number)) std::abort();
    } else {
      const std::string text = sudoku::readTextField(reader);
      if (text.size() > reader.text.size()) std::abort();
    }
    // A read that does not move on would hang every loop that reads to the end of a file.
    if (reader.position <= before || reader.position > reader.text.size()) std::abort();
  }
  try {
    sudoku::readTextField(reader);
    std::abort();  // no character was left
  } catch (const sudoku::FatalError& error) {
    if (error.file() != "fuzz.txt") std::abort();
  }
  return 0;
}
