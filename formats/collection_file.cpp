#include "formats/collection_file.hpp"

#include "formats/fields.hpp"

namespace sudoku {

bool collectionHoldsPuzzle(Files& files) {
  if (!files.exists(kCollectionFile)) return false;
  // Read as the print layout reads it.
  FieldReader reader = openFieldReader(files, kCollectionFile);
  for (int line = 1; !atEndOfFile(reader); ++line) {
    const std::string text = readTextField(reader);
    if (line > kCollectionHeaderLines && isPuzzleLine(text)) return true;
  }
  return false;
}

}  // namespace sudoku
