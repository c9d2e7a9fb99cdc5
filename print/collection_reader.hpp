#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "formats/collection_file.hpp"
#include "formats/fields.hpp"
#include "platform/platform.hpp"

namespace sudoku {

// Entry m of the collection (from 1) is a puzzle line; the header lines are not, whatever they
// end with.
inline bool isPuzzleEntry(std::size_t m, std::string_view entry) {
  return m > static_cast<std::size_t>(kCollectionHeaderLines) && isPuzzleLine(entry);
}

// A text file read field by field, by the rules of FieldReader, a bounded piece at a time: the
// collection may hold any number of puzzles, and only the part not yet read (at least one whole
// field) is held.
struct StreamFieldReader {
  static constexpr std::size_t kPieceSize = 64 * 1024;

  std::unique_ptr<FileReader> source;
  FieldReader window;  // the bytes read from the file and not yet taken as fields
  std::size_t pieceSize = kPieceSize;
  bool drained = false;  // the file has no more bytes than the window holds
};

StreamFieldReader openStreamFieldReader(Files& files, std::string_view name,
                                        std::size_t pieceSize = StreamFieldReader::kPieceSize);

// Reads one text field; FatalError when no character is left.
void readTextField(StreamFieldReader& reader, std::string& field);

bool atEndOfFile(StreamFieldReader& reader);

// Calls visit(m, entry) for every entry m = 1, 2, ... of the collection, in order.
template <class Visit>
void forEachEntry(StreamFieldReader& reader, Visit visit) {
  std::string entry;
  for (std::size_t m = 1; !atEndOfFile(reader); ++m) {
    readTextField(reader, entry);
    visit(m, std::string_view(entry));
  }
}

}  // namespace sudoku
