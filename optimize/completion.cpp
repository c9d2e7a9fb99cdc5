#include "optimize/completion.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/collection_file.hpp"
#include "formats/earlier_files.hpp"
#include "formats/file_names.hpp"
#include "formats/grid_file.hpp"
#include "formats/number_format.hpp"
#include "formats/puzzle_file.hpp"

namespace sudoku {
namespace {

constexpr int kFewGivens = 23;  // fewer than this sounds the beep

// The run's earlier puzzles in verzam.txt with `knownCount` givens. Read a piece at a time: the
// collection grows with the batch.
int collectedWithGivens(Files& files, int knownCount) {
  constexpr std::size_t kPieceSize = 64 * 1024;
  const std::string givensText = puzzleLineEnd(knownCount);
  int count = 0;
  int lineNumber = 0;
  auto countLine = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (++lineNumber > kCollectionHeaderLines && line.ends_with(givensText)) ++count;
  };
  const std::unique_ptr<FileReader> collection = files.openReader(kCollectionFile);
  std::string lines;  // the line not ended yet, then the next piece
  while (collection->readMore(lines, kPieceSize)) {
    std::size_t start = 0;
    for (std::size_t end = lines.find('\n'); end != std::string::npos;
         end = lines.find('\n', start)) {
      countLine(std::string_view(lines).substr(start, end - start));
      start = end + 1;
    }
    lines.erase(0, start);
  }
  if (!lines.empty()) countLine(lines);
  return count;
}

// Everything the per-puzzle file shows.
struct PuzzleRecord {
  GridLines puzzle;    // best.txt
  GridLines solution;  // origine.txt
  int knownCount = 0;
  float sameGivensCount = 0;  // this puzzle's number among the run's puzzles with as many givens
  float trialCounter = 0;
};

struct AcceptedPuzzle {
  std::string fileName;
  float sameGivensCount = 0;
};

// The batch steps from the beep to the file name: the tallies counted in memory. The control
// and tally files are written only once the puzzle is in its files.
AcceptedPuzzle acceptPuzzle(Platform& platform, const ControlSettings& settings, int knownCount,
                            GivensHistogram& histogram) {
  if (knownCount < kFewGivens) platform.console.beep();
  AcceptedPuzzle accepted;
  const bool tallied = knownCount >= kLowestTalliedGivens && knownCount <= kHighestTalliedGivens;
  const auto histogramSlot =
      static_cast<std::size_t>(tallied ? knownCount - kLowestTalliedGivens : 0);
  if (tallied) histogram[histogramSlot] += 1;
  // Only stored slots count across the run; any other number comes from the collection, so no
  // two puzzles of the run get the same file name.
  if (tallied && histogramSlot < kStoredHistogramSlots)
    accepted.sameGivensCount = histogram[histogramSlot];
  else
    accepted.sameGivensCount =
        static_cast<float>(collectedWithGivens(platform.files, knownCount) + 1);
  accepted.fileName = puzzleFileName(settings.filePrefix, knownCount, accepted.sameGivensCount);
  return accepted;
}

// runNumber counts the puzzle and count.txt tallies it once it is in the collection: a run
// stopped at any moment leaves no count of a puzzle that no file holds.
void countAccepted(Files& files, ControlSettings& settings, const GivensHistogram& histogram) {
  settings.runNumber += 1;
  writeControlSettings(files, settings);
  writeTallies(files, settings.runNumber - 1, histogram);
}

// "-  " and then five blanks for an empty position, the digit and three blanks for a given.
std::string layoutLine(const std::string& line) {
  std::string text = "-  ";
  for (std::size_t c = 0; c < 9; ++c) {
    const char ch = c < line.size() ? line[c] : '0';
    if (ch >= '1' && ch <= '9') {
      text += ch;
      text += "   ";
    } else {
      text += "     ";
    }
  }
  return text;
}

std::string puzzleFileText(const PuzzleRecord& record) {
  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line("                               Hello");
  line(std::string(kPuzzleFileCredit));
  line("The sudoku is not difficult to solve and has perhaps more than 1 solution");
  line("");
  line(oneLineGrid(record.puzzle));
  line(oneLineGrid(record.solution));
  line("");
  for (const std::string& row : record.puzzle) line(row);
  line("");
  for (const std::string& row : record.solution) line(row);
  line("");
  line("lay out for paint grid");
  for (const std::string& row : record.puzzle) line(layoutLine(row));
  line("-                   -" + formatConsoleNumber(record.sameGivensCount) + "-");
  line("");
  line("number of known cells: " + formatConsoleNumber(record.knownCount));
  line("counter trials between" + formatConsoleNumber(record.trialCounter));
  return text;
}

// A file of this name is an earlier run's: names do not repeat within a run.
void writePuzzleFile(Files& files, const std::string& puzzleFileName, const PuzzleRecord& record) {
  keepEarlierFile(files, puzzleFileName);
  files.replace(puzzleFileName, puzzleFileText(record), Durability::Kept);
}

void appendToCollection(Files& files, const PuzzleRecord& record) {
  files.append(kCollectionFile, oneLineGrid(record.puzzle) + puzzleLineEnd(record.knownCount) +
                                    "\r\n" + oneLineGrid(record.solution) + "\r\n");
}

}  // namespace

Phase completePuzzle(Platform& platform, int knownCount, Tallies tallies) {
  writeAt(platform.console, 15,
          "Sudoku is optimized; press some key to terminate program; result see final.txt");
  platform.console.endLine();
  ControlSettings settings = readControlSettings(platform.files);

  const bool singlePuzzle = settings.runNumber == 0;
  std::string puzzleFileName = kFinalFile;
  float sameGivensCount = tallies.givensHistogram[0];  // slot 0 when no slot is chosen
  if (!singlePuzzle) {
    writeTallies(platform.files, tallies.trialCounter, tallies.givensHistogram);
    if (static_cast<float>(knownCount) > settings.maxGivens) return Phase::CycleStart;
    const AcceptedPuzzle accepted =
        acceptPuzzle(platform, settings, knownCount, tallies.givensHistogram);
    puzzleFileName = accepted.fileName;
    sameGivensCount = accepted.sameGivensCount;
  }

  PuzzleRecord record;
  record.puzzle = readGridLines(platform.files, kBestFile);
  record.solution = readGridLines(platform.files, kOrigineFile);
  record.knownCount = knownCount;
  record.sameGivensCount = sameGivensCount;
  record.trialCounter = tallies.trialCounter;
  if (settings.puzzleFileMode != kNoPuzzleFile)
    writePuzzleFile(platform.files, puzzleFileName, record);
  appendToCollection(platform.files, record);
  if (!singlePuzzle) countAccepted(platform.files, settings, tallies.givensHistogram);

  if (!singlePuzzle && settings.runTotal >= settings.runNumber) return Phase::CycleStart;
  return endBatch(platform, settings);
}

Phase endBatch(Platform& platform, ControlSettings settings) {
  Console& console = platform.console;
  console.clear();
  settings.runNumber = 1;
  writeControlSettings(platform.files, settings);
  for (const char* name : kWorkingFileDeletions) platform.files.removeIgnoringCase(name);
  if (settings.printMode == kPrintAtOnce) return Phase::Print;

  writeLine(console, "no grid printing");
  console.endLine();
  writeLine(console, "hit any key to abort program  (p is printing grids)");
  const std::optional<char> key = waitForKey(platform);
  return key == 'p' ? Phase::Print : Phase::Stop;
}

}  // namespace sudoku
