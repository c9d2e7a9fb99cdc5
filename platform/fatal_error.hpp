#pragma once

#include <stdexcept>
#include <string>

namespace sudoku {

// The one failure the program knows: a file that cannot be read, written or deleted, or a
// setting that makes the run impossible. Nothing in the core catches it; main reports it.
class FatalError : public std::runtime_error {
 public:
  // `systemError` is the errno of a failed system call, 0 for any other failure.
  FatalError(std::string file, std::string message, int systemError = 0)
      : std::runtime_error(file + ": " + message),
        file_(std::move(file)),
        message_(std::move(message)),
        systemError_(systemError) {}

  const std::string& file() const { return file_; }
  const std::string& message() const { return message_; }
  int systemError() const { return systemError_; }

 private:
  std::string file_;
  std::string message_;
  int systemError_;
};

}  // namespace sudoku
