#include "app/command_line.hpp"

#ifndef SUDOKU_VERSION
#define SUDOKU_VERSION "unknown"
#endif

namespace sudoku {

Command parseCommandLine(const std::vector<std::string_view>& arguments) {
  Command command;
  // A command comes first; the options after it still answer their questions.
  std::size_t first = 0;
  if (!arguments.empty() && arguments.front() == "print") {
    command.kind = CommandKind::Print;
    first = 1;
  }
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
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
         "       sudoku-batch print\n"
         "\n"
         "Makes the batch of 9x9 sudoku puzzles that control.txt in the current directory asks\n"
         "for: every puzzle solvable by logic alone (hidden singles, naked singles, naked pairs).\n"
         "Each accepted puzzle goes to a file of its own (e.g. sud24qz3.txt) and to the\n"
         "collection verzam.txt; at the end of the batch the collection can be laid out for\n"
         "printing in zamprint.txt and drawn in zamprint.pdf, on the system's default paper\n"
         "(PAPERSIZE, then /etc/papersize; A4 where none is set).\n"
         "\n"
         "sudoku-batch print lays the collection verzam.txt out again, in zamprint.txt and\n"
         "zamprint.pdf, without a batch: it reads no control.txt and changes no other file.\n"
         "\n"
         "A start replaces verzam.txt and count.txt, and rewrites control.txt as the batch goes\n"
         "on. Only one sudoku-batch runs in a directory at a time; a second start there is\n"
         "refused.\n"
         "\n"
         "Keys: none while the batch runs. At its end, p writes zamprint.txt and\n"
         "zamprint.pdf (unless printMode is 1000, which writes them at once) and any other\n"
         "key ends the program; after the print layout any key ends it. With standard input\n"
         "not a terminal, keys are read from it, and its end counts as a key other than p.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status: 0 when the batch or the print ends; 1 when it cannot start, another\n"
         "run holds the directory or a file fails (the error goes to standard error); 2 for\n"
         "an unknown argument; 128 plus its number when a signal ends it.\n"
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
