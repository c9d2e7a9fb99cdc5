#include "platform/system_platform.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/cursor_capability.hpp"

namespace sudoku {
namespace {

bool isTerminal(int fd) {
  return ::isatty(fd) == 1;
}

bool outputPlacesCursor() {
  return isTerminal(STDOUT_FILENO) && terminalPlacesCursor(std::getenv("TERM"));
}

}  // namespace

SystemPlatform::SystemPlatform()
    : output_(STDOUT_FILENO),
      terminal_(outputPlacesCursor()
                    ? std::make_unique<TerminalRenderer>(
                          output_, frameClock_, [] { return queryTerminalSize(STDOUT_FILENO); })
                    : nullptr),
      // A terminal that cannot place the cursor still has a watcher who wants progress.
      plain_(terminal_ ? nullptr
                       : std::make_unique<PlainRenderer>(
                             output_, isTerminal(STDOUT_FILENO) ? &frameClock_ : nullptr)),
      console_(terminal_ ? static_cast<ScreenRenderer*>(terminal_.get()) : plain_.get()),
      keyboard_(STDIN_FILENO),
      polledKeyboard_(keyboard_, frameClock_),
      inputUse_(inputUse(isTerminal(STDIN_FILENO), isTerminal(STDOUT_FILENO))),
      input_(inputUse_, polledKeyboard_, keyboard_),
      files_(".", &frameClock_),
      platform_{console_, input_, clock_, random_, files_} {
  // The batch goes on while its files are written.
  files_.writeBehind();
  // The batch's results are files; a reader of standard output that goes away must not end it.
  std::signal(SIGPIPE, SIG_IGN);
  // Handlers first, so no signal can come between raw mode and its way back.
  installTerminalSignalHandlers(terminal_ ? STDOUT_FILENO : -1);
  if (inputUse_ == InputUse::Keystrokes) rawInput_.emplace(STDIN_FILENO);
  // A resize or a resume while the program waits for a key must not leave the screen stale.
  keyboard_.onInterrupted([this] { console_.flush(); });
  // Where the program polls, its screen shows a whole step: the plain progress is taken there.
  if (plain_ && isTerminal(STDOUT_FILENO)) input_.onPoll([this] { console_.settled(); });
  // A log of the screens says where their questions went unanswered, so that it ends with
  // nothing that is not so.
  if (!isTerminal(STDOUT_FILENO)) {
    input_.onNoKey([this] {
      console_.flush();
      output_.put("(no key was read here: the run went on as for a key other than p)\r\n");
    });
  }
}

SystemPlatform::~SystemPlatform() {
  try {
    finish();
  } catch (...) {  // NOLINT: a destructor reports nothing; main finishes first
  }
}

void SystemPlatform::finish() {
  if (finished_) return;
  finished_ = true;
  // The terminal comes back even when the last checkpoint fails; the failure is told after.
  std::exception_ptr failure;
  try {
    files_.flush();
  } catch (...) {
    failure = std::current_exception();
  }
  console_.flush();
  if (terminal_) terminal_->restore();
  if (rawInput_) rawInput_->restore();
  if (failure) std::rethrow_exception(failure);
}

std::string SystemPlatform::screenNote() const {
  if (!terminal_) return "";
  const std::optional<TerminalSize> clipped = terminal_->clippedTo();
  if (!clipped) return "";
  return "the screens need a terminal of " + std::to_string(kScreenColumns) + "x" +
         std::to_string(kScreenRows) + " characters; this one was " +
         std::to_string(clipped->columns) + "x" + std::to_string(clipped->rows) +
         ", so parts of them were not shown";
}

}  // namespace sudoku
