#include "print/collection_print.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "formats/file_names.hpp"
#include "print/collection_reader.hpp"
#include "print/text_layout.hpp"

namespace sudoku {
namespace {

// zamprint.txt a grid at a time. Each puzzle line is shown on `shown` as its grid is laid out.
void printFrom(Files& files, StreamFieldReader& collection, Console* shown) {
  const std::unique_ptr<FileWriter> print = files.openWriter(kPrintFile);
  std::string grid;
  int gridCount = 0;
  forEachEntry(collection, [&](std::size_t m, std::string_view entry) {
    if (!isPuzzleEntry(m, entry)) return;
    if (shown != nullptr) writeLine(*shown, entry);
    grid.clear();
    layOutPuzzle(grid, entry, gridCount);
    print->write(grid);
  });
  print->commit();
}

}  // namespace

Phase printCollection(Platform& platform) {
  platform.files.replace(kPrintFile, "", Durability::Kept);
  StreamFieldReader collection = openStreamFieldReader(platform.files, kCollectionFile);

  platform.console.clear();
  printFrom(platform.files, collection, &platform.console);

  platform.console.clear();
  writeLine(platform.console, "production of sudoku's finished");
  writeLine(platform.console, "");
  writeLine(platform.console, " any key to abort program");
  waitForKey(platform);  // any key stops, and so does the end of input
  return Phase::Stop;
}

}  // namespace sudoku
