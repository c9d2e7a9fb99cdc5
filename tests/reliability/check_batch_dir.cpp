// Checks that the files a user keeps in a batch directory are whole, whatever moment the
// program was stopped at. Exit status 0 when they are; otherwise each fault on standard error.
//
//   check_batch_dir DIR CONTROL-BEFORE [--same-run] [--finished] [--no-temporaries]
//                   [--collection-before FILE] [--kept FOLDER]...
//
// --kept names a folder of copies of the files that held puzzles or the user's grid before a
// start: each must still be in DIR, in its place or in DIR/earlier/, byte for byte.
// --collection-before names a copy of verzam.txt as it was before the start: while verzam.txt
// is still that, the start has collected nothing.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "reliability/batch_dir_check.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: check_batch_dir DIR CONTROL-BEFORE [--same-run] [--finished] "
                 "[--no-temporaries] [--collection-before FILE] [--kept FOLDER]...\n");
    return 2;
  }
  sudoku::testing::BatchDirExpectation expected;
  std::ifstream before(argv[2], std::ios::binary);
  std::ostringstream text;
  text << before.rdbuf();
  expected.controlBefore = text.str();
  for (int i = 3; i < argc; ++i) {
    const std::string_view option = argv[i];
    expected.sameRun |= option == "--same-run";
    expected.finished |= option == "--finished";
    expected.noTemporaries |= option == "--no-temporaries";
    if (option == "--kept" && i + 1 < argc) expected.keptFrom.emplace_back(argv[++i]);
    if (option == "--collection-before" && i + 1 < argc) {
      std::ifstream collection(argv[++i], std::ios::binary);
      std::ostringstream content;
      content << collection.rdbuf();
      expected.collectionBefore = content.str();
    }
  }
  const auto faults = sudoku::testing::batchDirFaults(argv[1], expected);
  for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
  return faults.empty() ? 0 : 1;
}
