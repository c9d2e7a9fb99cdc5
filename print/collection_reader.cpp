#include "print/collection_reader.hpp"

namespace sudoku {
namespace {

// Drops the bytes taken already and appends the next piece of the file.
void readPiece(StreamFieldReader& reader) {
  FieldReader& window = reader.window;
  window.text.erase(0, window.position);
  window.position = 0;
  if (!reader.source->readMore(window.text, reader.pieceSize)) reader.drained = true;
}

}  // namespace

StreamFieldReader openStreamFieldReader(Files& files, std::string_view name,
                                        std::size_t pieceSize) {
  StreamFieldReader reader;
  reader.source = files.openReader(name);
  reader.window.name.assign(name);
  reader.pieceSize = pieceSize;
  return reader;
}

bool atEndOfFile(StreamFieldReader& reader) {
  while (atEndOfFile(reader.window) && !reader.drained) readPiece(reader);
  return atEndOfFile(reader.window);
}

// A field read to the very end of the window may go on in the next piece, or its separator may
// (the LF after a CR): such a read is made again over a longer window. A read that stops short
// of the end never looked at the end, so it is the same as over the whole file.
void readTextField(StreamFieldReader& reader, std::string& field) {
  atEndOfFile(reader);
  for (;;) {
    const std::size_t from = reader.window.position;
    readTextField(reader.window, field);
    if (reader.drained || reader.window.position < reader.window.text.size()) return;
    reader.window.position = from;
    readPiece(reader);
  }
}

}  // namespace sudoku
