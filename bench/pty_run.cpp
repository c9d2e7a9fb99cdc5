// Runs a program in the current directory on a pseudo-terminal of 80x25, reads what it shows as
// fast as a terminal would, types a key as soon as it shows a wait for one ("any key to abort
// program"), and prints the seconds from the start to its end on standard output.
//
//   sudoku_pty_run PROGRAM

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sudoku_pty_run PROGRAM\n");
    return 2;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    ::setenv("TERM", "xterm", 1);
    ::execl(argv[1], argv[1], static_cast<char*>(nullptr));
    ::_exit(127);
  }

  const std::string wait = "any key to abort program";
  std::string tail;  // the end of what was shown, long enough to hold the text of a wait
  int status = 0;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 100) > 0) {
      char bytes[4096];
      const ssize_t got = ::read(master, bytes, sizeof bytes);
      if (got <= 0) break;  // the program has closed the terminal
      tail.append(bytes, static_cast<std::size_t>(got));
      if (tail.find(wait) != std::string::npos) {
        if (::write(master, "x", 1) != 1) break;
        tail.clear();
      } else if (tail.size() > wait.size()) {
        tail.erase(0, tail.size() - wait.size());
      }
    }
    if (::waitpid(child, &status, WNOHANG) == child) break;
  }
  if (::waitpid(child, &status, 0) < 0 && errno != ECHILD) std::perror("waitpid");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.4f\n", seconds);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
