#pragma once

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace sudoku::testing {

// A pseudo-terminal whose both ends the test keeps, so its settings can still be read after
// the process on it has gone.
struct PseudoTerminal {
  PseudoTerminal() {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty failed");
  }
  ~PseudoTerminal() {
    ::close(master);
    ::close(slave);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  termios settings() const {
    termios now{};
    ::tcgetattr(slave, &now);
    return now;
  }

  // Adds what the other side wrote to `shown`; false when nothing came within timeoutMs.
  bool readMore(int timeoutMs) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got > 0) shown.append(buffer, static_cast<std::size_t>(got));
    return got > 0;
  }
  bool readUntil(std::string_view text, int timeoutMs = 30000) {
    while (shown.find(text) == std::string::npos)
      if (!readMore(timeoutMs)) return false;
    return true;
  }
  // What is left once the writer has gone.
  void readRest() {
    while (readMore(0)) {
    }
  }

  int master = -1;
  int slave = -1;
  std::string shown;
};

inline bool isRaw(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO)) == 0;
}

inline bool isCooked(const termios& settings) {
  return (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
}

}  // namespace sudoku::testing
