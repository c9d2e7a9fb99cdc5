#include "app/command_line.hpp"

#ifndef SUDOKU_VERSION
#define SUDOKU_VERSION "unknown"
#endif

namespace sudoku {

Command parseCommandLine(const std::vector<std::string_view>& arguments) {
  Command command;
  for (const std::string_view argument : arguments) {
    CommandKind kind = CommandKind::Unknown;
    if (argument == "-h" || argument == "--help") kind = CommandKind::Help;
    if (argument == "-V" || argument == "--version") kind = CommandKind::Version;
    if (kind == CommandKind::Unknown) return {CommandKind::Unknown, std::string(argument)};
    // Help is the answer to any question the command line can ask.
    if (command.kind != CommandKind::Help) command.kind = kind;
  }
  return command;
}

std::string usageText() {
  return "Usage: sudoku-batch [-h | --help] [-V | --version]\n"
         "\n"
         "Makes the batch of 9x9 sudoku puzzles that control.txt in the current directory asks\n"
         "for: every puzzle solvable by logic alone (hidden singles, naked singles, naked pairs).\n"
         "Each accepted puzzle goes to a file of its own (e.g. sud24qz3.txt) and to the\n"
         "collection verzam.txt; at the end of the batch the collection can be laid out for\n"
         "printing in zamprint.txt.\n"
         "\n"
         "A start replaces verzam.txt and count.txt, and rewrites control.txt as the batch goes\n"
         "on. Only one sudoku-batch runs in a directory at a time; a second start there is\n"
         "refused.\n"
         "\n"
         "Keys: none while the batch runs. At its end, p writes zamprint.txt (unless printMode\n"
         "is 1000, which writes it at once) and any other key ends the program; after the print\n"
         "layout any key ends it. With standard input not a terminal, keys are read from it, and\n"
         "its end counts as a key other than p.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status: 0 when the batch ends; 1 when it cannot start, another run holds the\n"
         "directory or a file fails (the error goes to standard error); 2 for an unknown\n"
         "argument; 128 plus its number when a signal ends it.\n"
         "\n"
         "The manual: man sudoku-batch (docs/sudoku-batch.1 in the source tree).\n";
}

std::string versionText() {
  return std::string("sudoku-batch ") + SUDOKU_VERSION + "\n";
}

std::string unknownArgumentText(std::string_view argument) {
  return "sudoku-batch: unknown argument '" + std::string(argument) +
         "' (try 'sudoku-batch --help')\n";
}

}  // namespace sudoku
