#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix_files.hpp"
#include "support/fakes.hpp"
#include "support/file_texts.hpp"

namespace sudoku::testing {

// Real files in a directory, with a record of every replace: which file, how durable.
class RecordingFiles : public PosixFiles {
 public:
  using PosixFiles::PosixFiles;

  struct Replace {
    std::string name;
    Durability durability;
  };

  void replace(std::string_view name, std::string_view content, Durability durability) override {
    replaces.push_back({std::string(name), durability});
    PosixFiles::replace(name, content, durability);
  }

  std::vector<Replace> replaces;
};

// A fresh directory and the files in it, for the tests of one file format.
class FileTest : public ::testing::Test {
 protected:
  TempDir dir;
  RecordingFiles files{dir.path()};
};

}  // namespace sudoku::testing
