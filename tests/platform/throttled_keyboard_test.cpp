#include "platform/throttled_keyboard.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/fakes.hpp"

namespace sudoku {
namespace {

// Keys typed by the test, found by the keyboard's polls one at a time.
struct Typed {
  testing::ScriptedKeyboard keys;
  testing::SetClock clock;
  ThrottledKeyboard keyboard{keys, clock};
  void type(const std::string& text) {
    for (const char key : text) keys.pollKeys.push_back(key);
  }
};

constexpr double kInterval = ThrottledKeyboard::kAskInterval;

TEST(ThrottledKeyboard, AsksTheKeyboardOnceAnIntervalAndOnlyThen) {
  Typed typed;
  EXPECT_EQ(typed.keyboard.poll(), std::nullopt);
  EXPECT_EQ(typed.keys.polls(), 1) << "the first poll asks";
  typed.type("a");
  typed.clock.now = 0.5 * kInterval;
  EXPECT_EQ(typed.keyboard.poll(), std::nullopt);
  EXPECT_EQ(typed.keys.polls(), 1) << "inside the interval nothing is asked";
  typed.clock.now = kInterval;
  EXPECT_EQ(typed.keyboard.poll(), 'a');
  EXPECT_EQ(typed.keyboard.poll(), std::nullopt);
  EXPECT_EQ(typed.keys.polls(), 3) << "an ask that finds a key asks on for the rest";
}

TEST(ThrottledKeyboard, KeysFoundTogetherGoOneAPollInOrderAndWaitsTakeThemFirst) {
  Typed typed;
  typed.type("xyz");
  EXPECT_EQ(typed.keyboard.poll(), 'x');
  EXPECT_EQ(typed.keyboard.poll(), 'y');
  EXPECT_EQ(typed.keyboard.waitForKey(), 'z');
  EXPECT_EQ(typed.keys.waits(), 0);
  EXPECT_EQ(typed.keyboard.poll(), std::nullopt);
  EXPECT_EQ(typed.keyboard.waitForKey(), std::nullopt) << "then the keyboard's own wait";
  EXPECT_EQ(typed.keys.waits(), 1);
}

}  // namespace
}  // namespace sudoku
