#include "app/make_command.hpp"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/batch_report.hpp"
#include "formats/collection_file.hpp"
#include "formats/earlier_files.hpp"

namespace sudoku {
namespace {

Grid gridOfPuzzle(const rater::Puzzle& cells) {
  Grid grid{};
  for (int k = 0; k < 81; ++k)
    grid[static_cast<std::size_t>(k / 9 + 1)][static_cast<std::size_t>(k % 9 + 1)] =
        cells[static_cast<std::size_t>(k)];
  return grid;
}

std::string levelsAsked(const generator::PuzzleOrder& order) {
  std::string text;
  for (int l = 0; l < rater::kLevelCount; ++l) {
    if (!order.levels[static_cast<std::size_t>(l)]) continue;
    if (!text.empty()) text += ", ";
    text += rater::levelName(static_cast<rater::Level>(l));
  }
  return text;
}

std::string progressText(const generator::MakeProgress& progress) {
  char head[160];
  const double rate = progress.seconds > 0 ? progress.made / progress.seconds : 0;
  const std::string eta = timeLeftText(progress.count - progress.made, rate);
  std::snprintf(head, sizeof head, "sudoku-batch: make: %d of %d puzzles, %.1f a second, %s",
                progress.made, progress.count, rate, eta.c_str());
  std::string text = head;
  std::string away;
  for (int l = 0; l < rater::kLevelCount; ++l) {
    const long n = progress.discards.byLevel[static_cast<std::size_t>(l)];
    if (n == 0) continue;
    away += (away.empty() ? "" : ", ") + std::to_string(n) + " " +
            std::string(rater::levelName(static_cast<rater::Level>(l)));
  }
  if (progress.discards.byClues > 0)
    away += (away.empty() ? "" : ", ") + std::to_string(progress.discards.byClues) +
            " with too many clues";
  if (!away.empty()) text += "; thrown away: " + away;
  return text;
}

}  // namespace

int checkMakeOrder(const MakeArguments& arguments, const MakeOutput& output) {
  const generator::PuzzleOrder& order = arguments.settings.order;
  // Each level on its own comes at least once in 80 tries with any symmetry and the clues a try
  // leaves (measured); bounds on the clues are tried before the run.
  if (order.fewestClues == 17 && order.mostClues == 81) return 0;
  constexpr int kTries = 300;
  const double share = generator::acceptedShare(order, arguments.settings.seed, kTries);
  const std::string what = levelsAsked(order) + " puzzles with " +
                           std::to_string(order.fewestClues) + " to " +
                           std::to_string(order.mostClues) + " clues (" +
                           std::string(generator::symmetryName(order.symmetry)) + ")";
  if (share == 0) {
    output.error("sudoku-batch: make: no try of " + std::to_string(kTries) + " made " + what +
                 ": the clues taken away as far as one solution allows leave from about 22 to "
                 "34, and easy puzzles have the most; widen --clues or ask for other levels\n");
    return 2;
  }
  if (share < 0.01) {
    output.error("sudoku-batch: make: " + what + " are rare: about one try in " +
                 std::to_string(static_cast<long>(std::lround(1 / share))) +
                 " makes one, so this run may take long\n");
  }
  return 0;
}

int makeCollection(const MakeArguments& arguments, Files& files, std::string_view name,
                   const std::atomic<int>& stop, const MakeOutput& output) {
  generator::MakeSettings settings = arguments.settings;
  if (settings.jobs == 0)
    settings.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (!arguments.seedGiven)
    output.error("sudoku-batch: make: seed " + std::to_string(settings.seed) +
                 " (the same puzzles again: --seed " + std::to_string(settings.seed) + ")\n");
  if (collectionHoldsPuzzle(files, name)) keepEarlierFile(files, name);
  files.replace(name, collectionHeader(), Durability::Kept);

  std::array<int, rater::kLevelCount> byLevel{};
  bool shownInPlace = false;
  const double every = output.progressOnTerminal ? 0.25 : 5.0;
  const int made = generator::makePuzzles(
      settings,
      [&](const generator::MadePuzzle& puzzle) {
        files.append(name, collectionLines(gridOfPuzzle(puzzle.puzzle),
                                           gridOfPuzzle(puzzle.solution), puzzle.clues));
        ++byLevel[static_cast<std::size_t>(puzzle.level)];
      },
      [&](const generator::MakeProgress& progress) {
        if (arguments.quiet) return;
        if (output.progressOnTerminal) {
          output.error("\r" + progressText(progress) + "\x1b[K");
          shownInPlace = true;
        } else if (progress.made < progress.count) {
          output.error(progressText(progress) + "\n");
        }
      },
      every, stop);
  if (shownInPlace) output.error("\n");
  files.flush();

  std::string levels;
  for (int l = 0; l < rater::kLevelCount; ++l) {
    if (byLevel[static_cast<std::size_t>(l)] == 0) continue;
    levels += (levels.empty() ? "" : ", ") + std::to_string(byLevel[static_cast<std::size_t>(l)]) +
              " " + std::string(rater::levelName(static_cast<rater::Level>(l)));
  }
  const std::string held = std::string(name) + ": " + std::to_string(made) +
                           (made == 1 ? " puzzle" : " puzzles") +
                           (levels.empty() ? "" : " (" + levels + ")");
  if (const int signal = stop.load(); signal != 0) {
    const char* named = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    output.error("sudoku-batch: make: stopped by " + std::string(named) + "; " + held +
                 ", each whole; make the rest with a new run\n");
    return 128 + stop.load();
  }
  output.out(held + "\n");
  return 0;
}

}  // namespace sudoku
