// Whole batches under fixed draws and times, every change to a file and every screen the user
// can see at a poll or a wait recorded in order and reduced to one digest. The digests were
// taken from a build checked by hand; work that only makes the program faster must leave them
// as they are. On a mismatch the trace is written out, to compare with one of a build before.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/program.hpp"
#include "formats/file_names.hpp"
#include "platform/screen.hpp"
#include "support/fakes.hpp"
#include "support/file_texts.hpp"
#include "support/memory_files.hpp"

namespace sudoku {
namespace {

// The events of a run as text; kept whole so a mismatch can be shown.
struct Trace {
  std::string text;

  void add(std::string_view what, std::string_view name, std::string_view content = {}) {
    text.append(what).append(" ").append(name).append(" ");
    text.append(std::to_string(content.size())).append("\n");
    text.append(content).append("\n");
  }

  std::uint64_t digest() const {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char ch : text) {
      hash ^= static_cast<unsigned char>(ch);
      hash *= 1099511628211ull;
    }
    return hash;
  }
};

// Every change that reaches a file, in order; reads are free to come and go. The drawn print
// sheet is left out: its bytes hold the time it was made and the drawing library's own choices,
// and the print tests read it back.
class RecordingFiles : public Files {
 public:
  explicit RecordingFiles(Trace& trace) : trace_(trace) {}

  std::string read(std::string_view name) override { return files.read(name); }
  void readInto(std::string_view name, std::string& content) override {
    files.readInto(name, content);
  }
  void replace(std::string_view name, std::string_view content, Durability durability) override {
    if (name != kPrintSheetFile)
      trace_.add(durability == Durability::Kept ? "kept" : "working", name, content);
    files.replace(name, content, durability);
  }
  void append(std::string_view name, std::string_view content) override {
    trace_.add("append", name, content);
    files.append(name, content);
  }
  void removeIgnoringCase(std::string_view name) override {
    trace_.add("remove", name);
    files.removeIgnoringCase(name);
  }

  testing::MemoryFiles files;

 private:
  Trace& trace_;
};

// The screen, cursor and beeps at every poll and wait, where it differs from the last one seen.
class RecordingKeyboard : public Keyboard {
 public:
  RecordingKeyboard(Trace& trace, const ScreenConsole& console, testing::ScriptedKeyboard& keys)
      : trace_(trace), console_(console), keys_(keys) {}

  std::optional<char> poll() override {
    seen("poll");
    return keys_.poll();
  }
  std::optional<char> waitForKey() override {
    seen("wait");
    return keys_.waitForKey();
  }

  void seen(std::string_view when) {
    const ScreenModel& model = console_.model();
    std::string screen;
    for (int row = 1; row <= kScreenRows; ++row) screen.append(model.row(row)).append("|");
    screen += std::to_string(model.cursorRow()) + "," + std::to_string(model.cursorColumn()) +
              " beeps " + std::to_string(console_.beeps());
    if (screen == last_) return;
    last_ = screen;
    trace_.add("screen", when, screen);
  }

 private:
  Trace& trace_;
  const ScreenConsole& console_;
  testing::ScriptedKeyboard& keys_;
  std::string last_;
};

struct TracedRun {
  Trace trace;
  RecordingFiles files{trace};
  ScreenConsole console;
  testing::ScriptedKeyboard keys;
  RecordingKeyboard keyboard{trace, console, keys};
  testing::ScriptedClock clock{{}, 36000.0, 0.0007};
  testing::ScriptedRandom random{{}, 20261218};
  Platform platform{console, keyboard, clock, random, files};

  void run() {
    runProgram(platform);
    keyboard.seen("end");
    for (const auto& [name, content] : files.files.all())
      if (name != kPrintSheetFile) trace.add("left", name, content);
  }
};

// SUDOKU_TRACE_DIR names a folder to write every trace to, mismatch or not: to compare two builds.
void expectDigest(const TracedRun& run, std::uint64_t expected, const std::string& scenario) {
  const std::uint64_t digest = run.trace.digest();
  const char* always = std::getenv("SUDOKU_TRACE_DIR");
  if (digest == expected && always == nullptr) return;
  const char* directory = always != nullptr ? always : std::getenv("TMPDIR");
  const std::string path =
      std::string(directory != nullptr ? directory : "/tmp") + "/sudoku-trace-" + scenario + ".txt";
  std::ofstream(path, std::ios::binary) << run.trace.text;
  if (digest == expected) return;
  ADD_FAILURE() << scenario << ": digest " << std::hex << digest << ", expected " << expected
                << "; the trace is in " << path;
}

TEST(BatchTrace, BatchWithPuzzleFilesAndPrint) {
  TracedRun run;
  testing::Control control;
  control.runTotal = " 5 ";
  control.maxGivens = " 28 ";
  control.targetGivens = " 34 ";
  control.puzzleFileMode = " 0 ";
  control.printMode = " 1000 ";
  run.files.files.replace("control.txt", control.text(), Durability::Kept);
  run.run();
  expectDigest(run, 0xfd81f47465c9734cull, "batch");
}

TEST(BatchTrace, SinglePuzzleWithPromptAndPrint) {
  TracedRun run;
  testing::Control control;
  control.runNumber = " 0 ";
  control.targetGivens = " 30 ";
  control.printMode = " 0 ";
  control.puzzleFileMode = " 0 ";
  run.files.files.replace("control.txt", control.text(), Durability::Kept);
  run.files.files.replace("origine.txt", testing::kSolutionGrid, Durability::Kept);
  run.keys = testing::ScriptedKeyboard({'p'});
  run.run();
  expectDigest(run, 0x49df4c2bdd2d4333ull, "single");
}

}  // namespace
}  // namespace sudoku
