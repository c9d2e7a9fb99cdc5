#include "formats/collection_file.hpp"

#include "formats/grid_file.hpp"
#include "formats/number_format.hpp"

namespace sudoku {

std::string collectionHeader() {
  std::string header;
  appendLine(header, kCollectionCredit);
  appendLine(header, "");
  appendLine(header, "");
  return header;
}

std::string collectionLines(const Grid& puzzle, const Grid& solution, int knownCount) {
  std::string lines = oneLineGrid(puzzle);
  lines += "  ";
  lines += numberText(knownCount);
  appendLine(lines, "s");
  appendLine(lines, oneLineGrid(solution));
  return lines;
}

CollectionReader::CollectionReader(Files& files, std::string_view name, std::size_t pieceSize)
    : source_(files.openReader(name)), window_{std::string(name), {}, 0}, pieceSize_(pieceSize) {}

// Drops the bytes taken already and appends the next piece of the file.
void CollectionReader::readPiece() {
  window_.text.erase(0, window_.position);
  window_.position = 0;
  if (!source_->readMore(window_.text, pieceSize_)) drained_ = true;
}

bool CollectionReader::atEnd() {
  while (atEndOfFile(window_) && !drained_) readPiece();
  return atEndOfFile(window_);
}

// A field read to the very end of the window may go on in the next piece, or its separator may
// (the LF after a CR): such a read is made again over a longer window. A read that stops short
// of the end never looked at the end, so it is the same as over the whole file.
void CollectionReader::readEntry(std::string& entry) {
  atEnd();
  entryLine_ = nextLine_;
  for (;;) {
    const std::size_t from = window_.position;
    readTextField(window_, entry);
    if (drained_ || window_.position < window_.text.size()) break;
    window_.position = from;
    readPiece();
  }
  // A field ended by a comma leaves the next one on the same line.
  if (window_.lastEnd == FieldEnd::LineEnd) ++nextLine_;
}

bool collectionHoldsPuzzle(Files& files) {
  if (!files.exists(kCollectionFile)) return false;
  CollectionReader collection(files, kCollectionFile);
  bool holds = false;
  collection.forEachEntry(
      [&](std::size_t m, std::string_view entry) { holds = holds || isPuzzleEntry(m, entry); });
  return holds;
}

}  // namespace sudoku
