#include "platform/input_keyboard.hpp"

namespace sudoku {

InputUse inputUse(bool inputIsTerminal, bool outputIsTerminal) {
  if (!inputIsTerminal) return InputUse::Answers;
  return outputIsTerminal ? InputUse::Keystrokes : InputUse::Nothing;
}

std::optional<char> InputKeyboard::poll() {
  if (onPoll_) onPoll_();
  if (use_ != InputUse::Keystrokes) return std::nullopt;
  return keystrokes_.poll();
}

std::optional<char> InputKeyboard::waitForKey() {
  std::optional<char> key;
  switch (use_) {
    case InputUse::Keystrokes:
      return keystrokes_.waitForKey();
    case InputUse::Answers:
      key = answers_.waitForKey();
      break;
    case InputUse::Nothing:
      break;
  }
  if (!key && onNoKey_) onNoKey_();
  return key;
}

}  // namespace sudoku
