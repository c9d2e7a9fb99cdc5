#include "platform/input_keyboard.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/cursor_capability.hpp"
#include "support/fakes.hpp"

namespace sudoku {
namespace {

TEST(InputUse, FollowsWhetherInputAndOutputAreTerminals) {
  struct Case {
    bool inputTerminal;
    bool outputTerminal;
    InputUse use;
  };
  for (const Case c :
       {Case{true, true, InputUse::Keystrokes}, Case{false, true, InputUse::Answers},
        Case{false, false, InputUse::Answers}, Case{true, false, InputUse::Nothing}}) {
    SCOPED_TRACE(std::to_string(c.inputTerminal) + std::to_string(c.outputTerminal));
    EXPECT_EQ(inputUse(c.inputTerminal, c.outputTerminal), c.use);
  }
}

// Each use reaches only the keyboard it names: answers are never taken by a poll, and with
// nothing to read neither keyboard is asked at all.
TEST(InputKeyboard, PollsTakeOnlyKeystrokesAndWaitsOnlyWhereInputHoldsSomething) {
  struct Case {
    InputUse use;
    std::optional<char> polled;
    std::optional<char> waited;
    int keystrokeAsks;
    int answerAsks;
  };
  for (const Case c : {Case{InputUse::Keystrokes, 'k', 'K', 2, 0},
                       Case{InputUse::Answers, std::nullopt, 'A', 0, 1},
                       Case{InputUse::Nothing, std::nullopt, std::nullopt, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.use));
    testing::ScriptedKeyboard keystrokes({'K'});
    keystrokes.pollKeys.push_back('k');
    testing::ScriptedKeyboard answers({'A'});
    answers.pollKeys.push_back('a');
    InputKeyboard keyboard(c.use, keystrokes, answers);
    EXPECT_EQ(keyboard.poll(), c.polled);
    EXPECT_EQ(keyboard.waitForKey(), c.waited);
    EXPECT_EQ(keystrokes.polls() + keystrokes.waits(), c.keystrokeAsks);
    EXPECT_EQ(answers.polls() + answers.waits(), c.answerAsks);
  }
}

// A terminfo entry of the test's own, compiled with tic, for a terminal that has no cursor
// addressing under a name that no system entry has.
TEST(TerminalPlacesCursor, OnlyWhereTheTerminalCanAddressTheCursor) {
  testing::TempDir dir;
  const std::string source = dir.pathOf("entry.src");
  {
    std::FILE* file = std::fopen(source.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("sudokutest-teletype|a terminal that prints line by line,\n\tam, cols#80,\n", file);
    std::fclose(file);
  }
  const std::string compile = "tic -o '" + dir.path() + "' '" + source + "' 2>/dev/null";
  const bool compiled = std::system(compile.c_str()) == 0;
  const char* saved = std::getenv("TERMINFO");
  const std::string kept = saved != nullptr ? saved : "";
  ::setenv("TERMINFO", dir.path().c_str(), 1);
  struct Case {
    const char* term;
    bool places;
  };
  for (const Case c : {Case{nullptr, true}, Case{"", true}, Case{"dumb", false},
                       Case{"xterm", true}, Case{"vt100", true}, Case{"no-such-terminal", true}}) {
    SCOPED_TRACE(c.term != nullptr ? c.term : "unset");
    EXPECT_EQ(terminalPlacesCursor(c.term), c.places);
  }
  if (compiled) {
    EXPECT_FALSE(terminalPlacesCursor("sudokutest-teletype"));
  }
  if (saved != nullptr) {
    ::setenv("TERMINFO", kept.c_str(), 1);
  } else {
    ::unsetenv("TERMINFO");
  }
  if (!compiled) GTEST_SKIP() << "tic could not compile a terminfo entry here";
}

}  // namespace
}  // namespace sudoku
