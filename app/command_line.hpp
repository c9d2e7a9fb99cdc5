#pragma once

// What the command line asks for. A start without arguments makes the batch of control.txt;
// "print" lays the collection out again; anything the program does not know is refused before
// any file is touched.

#include <string>
#include <string_view>
#include <vector>

namespace sudoku {

enum class CommandKind { Batch, Print, Help, Version, Unknown };

struct Command {
  CommandKind kind = CommandKind::Batch;
  std::string unknownArgument;  // the first argument not understood, for Unknown
};

Command parseCommandLine(const std::vector<std::string_view>& arguments);

// The texts the command line prints, each ending in a line end.
std::string usageText();
std::string versionText();
std::string unknownArgumentText(std::string_view argument);

}  // namespace sudoku
