#include "print/collection_print.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "formats/collection_file.hpp"
#include "formats/earlier_files.hpp"
#include "formats/file_names.hpp"
#include "print/paper.hpp"
#include "print/print_sheet.hpp"
#include "print/text_layout.hpp"

namespace sudoku {
namespace {

constexpr std::size_t kCreditEntry = 1;  // the footer of every page of the sheet shows it

// zamprint.txt a grid at a time, then zamprint.pdf from a count of what it laid out. Each
// puzzle line is shown on `shown`, where there is one, as its grid is laid out.
PrintSummary printFrom(Files& files, CollectionReader& collection, Console* shown) {
  keepEarlierFile(files, kPrintSheetFile);  // a run draws once: this is an earlier sheet
  CollectionCount count;
  const std::unique_ptr<FileWriter> print = files.openWriter(kPrintFile);
  std::string grid;
  int gridCount = 0;
  collection.forEachEntry([&](std::size_t m, std::string_view entry) {
    if (m == kCreditEntry) count.creditLine.assign(entry);
    if (!isPuzzleEntry(m, entry)) return;
    if (shown != nullptr) writeLine(*shown, entry);
    grid.clear();
    layOutPuzzle(grid, entry, gridCount);
    print->write(grid);
  });
  print->commit();
  count.puzzles = gridCount;

  writePrintSheet(files, systemPaper(), count);
  return {count.puzzles, printSheetPages(count.puzzles)};
}

}  // namespace

PrintSummary printCollection(Platform& platform) {
  keepEarlierFile(platform.files, kPrintFile);  // a run prints once: this is an earlier print
  platform.files.replace(kPrintFile, "", Durability::Kept);
  CollectionReader collection(platform.files, kCollectionFile);

  platform.console.clear();
  const PrintSummary summary = printFrom(platform.files, collection, &platform.console);

  platform.console.clear();
  writeLine(platform.console, "production of sudoku's finished");
  writeLine(platform.console, "");
  writeLine(platform.console, " any key to abort program");
  waitForKey(platform);  // any key stops, and so does the end of input
  return summary;
}

PrintSummary reprintCollection(Files& files) {
  // Opened first: without a collection nothing is written, and nothing moves.
  CollectionReader collection(files, kCollectionFile);
  files.checkWritable();
  files.checkNotALink(kPrintFile);
  files.checkNotALink(kPrintSheetFile);
  keepEarlierFile(files, kPrintFile);
  return printFrom(files, collection, nullptr);
}

std::string describePrint(const PrintSummary& summary) {
  auto counted = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return std::string(kPrintFile) + ", " + kPrintSheetFile + ": " +
         counted(summary.puzzles, "puzzle", "puzzles") + " on " +
         counted(summary.pages, "page", "pages");
}

}  // namespace sudoku
