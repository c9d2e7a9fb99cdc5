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
      : FatalError(std::move(file), ": ", std::move(message), systemError) {}

  // A report that reads on from the file's name as one sentence: "control.txt is a link to ...".
  static FatalError sentence(std::string file, std::string rest) {
    return FatalError(std::move(file), " ", std::move(rest), 0);
  }

  const std::string& file() const { return file_; }
  const std::string& message() const { return message_; }
  int systemError() const { return systemError_; }
  // The report as standard error shows it after "sudoku-batch: ".
  std::string report() const { return file_ + joint_ + message_; }

 private:
  FatalError(std::string file, const char* joint, std::string message, int systemError)
      : std::runtime_error(file + joint + message),
        file_(std::move(file)),
        joint_(joint),
        message_(std::move(message)),
        systemError_(systemError) {}

  std::string file_;
  const char* joint_;
  std::string message_;
  int systemError_;
};

}  // namespace sudoku
