#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/platform.hpp"

namespace sudoku {

// What standard input holds for the program, from what it and standard output are.
enum class InputUse {
  Keystrokes,  // a user at a terminal: keys typed while a batch runs are taken and dropped
  Answers,     // a pipe or a file: answers written beforehand, read only where a question is
  Nothing,     // a terminal whose user sees no question: nothing is read, nothing waited for
};

// A terminal for input and output is a user watching; input that is not a terminal holds
// answers; a terminal for input with output elsewhere (a file, a pipe) has a user who sees no
// prompt, so the run is unattended.
InputUse inputUse(bool inputIsTerminal, bool outputIsTerminal);

// The program's keyboard as the use of standard input allows it: polls reach `keystrokes` only
// for keystrokes, waits reach `keystrokes` or `answers`, or end at once.
class InputKeyboard : public Keyboard {
 public:
  InputKeyboard(InputUse use, Keyboard& keystrokes, Keyboard& answers)
      : use_(use), keystrokes_(keystrokes), answers_(answers) {}

  std::optional<char> poll() override;
  std::optional<char> waitForKey() override;

  // Called at every poll, whatever the input: the program polls where a step of its work is done.
  void onPoll(std::function<void()> polled) { onPoll_ = std::move(polled); }
  // Called where a wait for a key ends with none: no keystrokes, and no answer left.
  void onNoKey(std::function<void()> none) { onNoKey_ = std::move(none); }

 private:
  InputUse use_;
  std::function<void()> onPoll_;
  std::function<void()> onNoKey_;
  Keyboard& keystrokes_;
  Keyboard& answers_;
};

}  // namespace sudoku
