#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/screen.hpp"
#include "platform/terminal.hpp"

namespace sudoku {
namespace {

// Keeps every chunk apart, so a test can count frames as well as read them.
struct RecordingSink : ByteSink {
  void put(std::string_view bytes) override { chunks.emplace_back(bytes); }
  std::string all() const {
    std::string joined;
    for (const auto& chunk : chunks) joined += chunk;
    return joined;
  }
  std::vector<std::string> chunks;
};

struct ManualClock : MonotonicClock {
  double seconds() override { return now; }
  double now = 1000.0;
};

constexpr double kInside = TerminalRenderer::kFrameInterval / 4;
constexpr double kPast = TerminalRenderer::kFrameInterval * 1.01;

struct TerminalFixture : ::testing::Test {
  RecordingSink sink;
  ManualClock clock;
  TerminalSize size;
  int sizeQueries = 0;
  TerminalRenderer renderer{sink, clock, [this] {
                              ++sizeQueries;
                              return size;
                            }};
  ScreenConsole console{&renderer};

  // Draws a first frame and forgets it, so a test sees only what follows.
  void start() {
    writeAt(console, 1, "title");
    console.flush();
    sink.chunks.clear();
  }
};

TEST_F(TerminalFixture, LeavesTheTerminalAloneUntilThereIsText) {
  console.clear();
  console.moveTo(5, 5);
  console.flush();
  renderer.restore();
  EXPECT_TRUE(sink.chunks.empty());
}

TEST_F(TerminalFixture, FirstFrameHidesTheCursorClearsAndDrawsTheText) {
  writeAt(console, 2, "hello  ");
  ASSERT_EQ(sink.chunks.size(), 1U);
  EXPECT_EQ(sink.chunks[0], "\x1b[?25l\x1b[H\x1b[2J\x1b[2;1Hhello");
}

TEST_F(TerminalFixture, LaterFramesRewriteOnlyTheChangedRows) {
  start();
  clock.now += kPast;
  console.moveTo(3, 4);
  console.write("abc");
  ASSERT_EQ(sink.chunks.size(), 1U);
  EXPECT_EQ(sink.chunks[0], "\x1b[3;1H   abc\x1b[K");

  // A shorter row erases what the terminal still shows of the longer one.
  clock.now += kPast;
  writeAt(console, 1, "ab   ");
  EXPECT_EQ(sink.chunks.back(), "\x1b[1;1Hab\x1b[K");

  // A full-width row needs no erase.
  clock.now += kPast;
  writeAt(console, 6, std::string(80, '#'));
  EXPECT_EQ(sink.chunks.back(), "\x1b[6;1H" + std::string(80, '#'));
}

TEST_F(TerminalFixture, ClearingTheModelClearsTheTerminal) {
  start();
  clock.now += kPast;
  console.clear();
  writeAt(console, 2, "again");  // inside the interval: waits for the flush
  console.flush();
  EXPECT_EQ(sink.all(), "\x1b[H\x1b[2J\x1b[2;1Hagain\x1b[K");
}

TEST_F(TerminalFixture, DrawsNoMoreThanOneFramePerInterval) {
  start();
  // One simulated second of progress, a change every millisecond.
  for (int step = 0; step < 1000; ++step) {
    clock.now += 0.001;
    writeAt(console, 10, "step " + std::to_string(step));
  }
  EXPECT_LE(sink.chunks.size(), 31U);
  EXPECT_GE(sink.chunks.size(), 25U);
}

TEST_F(TerminalFixture, ChangesInsideTheIntervalWaitForALaterChangeOrTheFlush) {
  start();
  clock.now += kPast;
  writeAt(console, 5, "one");
  clock.now += kInside;
  writeAt(console, 6, "two");
  EXPECT_EQ(sink.all(), "\x1b[5;1Hone\x1b[K");

  clock.now += kPast;
  console.moveTo(7, 1);
  EXPECT_EQ(sink.chunks.back(), "\x1b[6;1Htwo\x1b[K");

  console.write("three");
  writeAt(console, 8, "four");
  console.flush();
  EXPECT_EQ(sink.chunks.back(), "\x1b[7;1Hthree\x1b[K\x1b[8;1Hfour\x1b[K");

  // Nothing pending: a flush writes nothing.
  const auto frames = sink.chunks.size();
  console.flush();
  EXPECT_EQ(sink.chunks.size(), frames);
}

TEST_F(TerminalFixture, ClipsToATerminalSmallerThanTheScreen) {
  size = {4, 10};
  writeAt(console, 2, "0123456789abcdef");
  writeAt(console, 20, "below");
  console.flush();
  EXPECT_EQ(sink.all(), "\x1b[?25l\x1b[H\x1b[2J\x1b[2;1H0123456789");

  // Rows the terminal has no room for are not drawn, and the restore stays on the terminal.
  clock.now += kPast;
  writeAt(console, 21, "more");
  console.flush();
  sink.chunks.clear();
  renderer.restore();
  EXPECT_EQ(sink.all(), "\x1b[2;1H\r\n\x1b[?25h");
}

TEST_F(TerminalFixture, RedrawsEverythingAtTheNewSizeAfterAResize) {
  size = {4, 10};
  writeAt(console, 2, "0123456789abcdef");
  writeAt(console, 6, "six");
  console.flush();
  sink.chunks.clear();
  const int queriesBefore = sizeQueries;

  size = {24, 80};
  renderer.resized();
  clock.now += kPast;
  console.moveTo(1, 1);  // no change of text, but the resize is due
  EXPECT_EQ(sizeQueries, queriesBefore + 1);
  EXPECT_EQ(sink.all(), "\x1b[H\x1b[2J\x1b[2;1H0123456789abcdef\x1b[6;1Hsix");
}

TEST_F(TerminalFixture, ResizeSignalCausesARedraw) {
  installTerminalSignalHandlers(-1);
  start();
  size = {12, 40};
  ASSERT_EQ(std::raise(SIGWINCH), 0);
  console.flush();
  EXPECT_EQ(sink.all(), "\x1b[H\x1b[2J\x1b[1;1Htitle");
}

TEST_F(TerminalFixture, RestoreShowsTheCursorBelowTheTextOnce) {
  writeAt(console, 3, "three");
  writeAt(console, 9, "nine");
  console.flush();
  sink.chunks.clear();
  renderer.restore();
  renderer.restore();
  EXPECT_EQ(sink.all(), "\x1b[9;1H\r\n\x1b[?25h");
}

TEST_F(TerminalFixture, BeepWritesBel) {
  console.beep();
  EXPECT_EQ(sink.all(), "\a");
}

TEST_F(TerminalFixture, ControlCharactersInTheTextCannotReachTheTerminal) {
  writeAt(console, 1, "a\x1b[2J\tb\xc3\xa9");
  console.flush();
  EXPECT_EQ(sink.all(), "\x1b[?25l\x1b[H\x1b[2J\x1b[1;1Ha?[2J?b??");
}

struct PlainFixture : ::testing::Test {
  RecordingSink sink;
  PlainRenderer renderer{sink};
  ScreenConsole console{&renderer};
};

TEST_F(PlainFixture, PrintsTheTextOnlyAtFlushWithoutEscapes) {
  for (int step = 0; step < 1000; ++step) {
    console.clear();
    writeAt(console, 1, "progress " + std::to_string(step));
    writeAt(console, 3, "\x1b[1mbold");
    console.beep();
  }
  EXPECT_TRUE(sink.chunks.empty());
  console.flush();
  EXPECT_EQ(sink.all(), "progress 999\r\n\r\n?[1mbold\r\n");
}

TEST_F(PlainFixture, PrintsAgainOnlyWhenTheScreenChanged) {
  console.flush();  // blank: nothing to print
  writeAt(console, 2, "press a key");
  console.flush();
  console.flush();
  console.clear();
  writeAt(console, 2, "press a key");  // rewritten, but the same
  console.flush();
  writeAt(console, 3, "done");
  console.flush();
  ASSERT_EQ(sink.chunks.size(), 2U);
  EXPECT_EQ(sink.chunks[0], "\r\npress a key\r\n");
  EXPECT_EQ(sink.chunks[1], "\r\npress a key\r\ndone\r\n");
}

// On a terminal that cannot place the cursor: a changed screen at most once an interval, each
// after an empty line, taken where the program is settled, never as a step clears and draws its
// screen again; the last one at the flush.
TEST(PlainProgress, PrintsAChangedScreenOnceAnIntervalAndTheLastAtTheFlush) {
  RecordingSink sink;
  ManualClock clock;
  PlainRenderer renderer{sink, &clock};
  ScreenConsole console{&renderer};
  constexpr double kInterval = PlainRenderer::kProgressInterval;
  for (int step = 1; step <= 20; ++step) {
    clock.now += kInterval / 8;
    console.clear();
    console.write("step " + std::to_string(step));
    console.settled();
  }
  console.flush();
  console.flush();  // the same screen again: nothing
  ASSERT_EQ(sink.chunks.size(), 3U) << sink.all();
  EXPECT_EQ(sink.chunks[0], "step 8\r\n");
  EXPECT_EQ(sink.chunks[1], "\r\nstep 16\r\n");
  EXPECT_EQ(sink.chunks[2], "\r\nstep 20\r\n");
}

}  // namespace
}  // namespace sudoku
