#include "platform/system_platform.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

namespace sudoku {
namespace {

bool outputIsTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) == 1 && (term == nullptr || std::string_view(term) != "dumb");
}

}  // namespace

SystemPlatform::SystemPlatform()
    : output_(STDOUT_FILENO),
      terminal_(outputIsTerminal()
                    ? std::make_unique<TerminalRenderer>(
                          output_, frameClock_, [] { return queryTerminalSize(STDOUT_FILENO); })
                    : nullptr),
      plain_(terminal_ ? nullptr : std::make_unique<PlainRenderer>(output_)),
      console_(terminal_ ? static_cast<ScreenRenderer*>(terminal_.get()) : plain_.get()),
      keyboard_(STDIN_FILENO),
      polledKeyboard_(keyboard_, frameClock_),
      files_(".", &frameClock_),
      platform_{console_, polledKeyboard_, clock_, random_, files_} {
  // The batch's results are files; a reader of standard output that goes away must not end it.
  std::signal(SIGPIPE, SIG_IGN);
  // Handlers first, so no signal can come between raw mode and its way back.
  installTerminalSignalHandlers(terminal_ ? STDOUT_FILENO : -1);
  if (::isatty(STDIN_FILENO) == 1) rawInput_.emplace(STDIN_FILENO);
  // A resize or a resume while the program waits for a key must not leave the screen stale.
  keyboard_.onInterrupted([this] { console_.flush(); });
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
  files_.flush();
  console_.flush();
  if (terminal_) terminal_->restore();
  if (rawInput_) rawInput_->restore();
}

}  // namespace sudoku
