#pragma once

#include <cstdio>
#include <string>

namespace sudoku::testing {

// What a shell command printed on standard output, and whether it succeeded.
struct CommandOutput {
  bool succeeded = false;
  std::string output;
};

inline CommandOutput commandOutput(const std::string& command) {
  CommandOutput result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, got);
  result.succeeded = ::pclose(pipe) == 0;
  return result;
}

}  // namespace sudoku::testing
