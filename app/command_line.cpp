#include "app/command_line.hpp"

#include <optional>

#include "print/paper.hpp"

#ifndef SUDOKU_VERSION
#define SUDOKU_VERSION "unknown"
#endif

namespace sudoku {
namespace {

std::optional<CommandKind> question(std::string_view argument) {
  if (argument == "-h" || argument == "--help") return CommandKind::Help;
  if (argument == "-V" || argument == "--version") return CommandKind::Version;
  return std::nullopt;
}

// "1,3": grades from 1 to 3, separated by commas; one named twice is printed once.
bool readGrades(std::string_view text, std::array<bool, kGradeCount + 1>& grades) {
  grades.fill(false);
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view one = text.substr(0, comma);
    if (one.size() != 1 || one[0] < '1' || one[0] > '0' + kGradeCount) return false;
    grades[static_cast<std::size_t>(one[0] - '0')] = true;
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// The print's options and files; a refusal names the option and its value.
Command parsePrint(const std::vector<std::string_view>& arguments) {
  Command command;
  command.kind = CommandKind::Print;
  PrintArguments& print = command.print;
  bool perPageGiven = false;
  bool onlyFiles = false;
  auto refuse = [](const std::string& why) {
    Command refused;
    refused.kind = CommandKind::Refused;
    refused.refusal = "print: " + why;
    return refused;
  };
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (onlyFiles || !argument.starts_with("-") || argument == "-") {
      if (argument.empty()) return refuse("an empty file name");
      print.files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyFiles = true;
      continue;
    }
    if (const std::optional<CommandKind> asked = question(argument)) {
      // Help is the answer to any question the command line can ask.
      if (command.kind != CommandKind::Help) command.kind = *asked;
      continue;
    }
    // An option with a value takes it after "=" or as the next argument.
    std::string_view name = argument;
    std::optional<std::string_view> value;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    const bool takesValue = name == "--title" || name == "--per-page" || name == "--grade" ||
                            name == "--output" || name == "--paper";
    const bool flag = name == "--large" || name == "--no-solutions" || name == "--bound";
    if (!takesValue && !flag) {
      return refuse("unknown option '" + std::string(argument) + "' (try 'sudoku-batch --help')");
    }
    if (flag && value) return refuse(std::string(name) + " takes no value");
    if (takesValue && !value) {
      if (i + 1 == arguments.size()) return refuse(std::string(name) + " needs a value");
      value = arguments[++i];
    }
    const std::string shown = "\"" + std::string(value.value_or("")) + "\"";
    if (name == "--title") {
      if (value->empty()) return refuse("--title needs a text");
      print.book.title = *value;
    } else if (name == "--per-page") {
      if (*value != "1" && *value != "2" && *value != "4" && *value != "6")
        return refuse("--per-page: " + shown + " is not 1, 2, 4 or 6");
      print.book.perPage = (*value)[0] - '0';
      perPageGiven = true;
    } else if (name == "--grade") {
      if (!readGrades(*value, print.book.grades))
        return refuse("--grade: " + shown + " is not a list of grades from 1 to 3, as 1,2");
    } else if (name == "--output") {
      if (value->empty() || value->ends_with("/"))
        return refuse("--output: " + shown + " is not a file name");
      print.output = *value;
    } else if (name == "--paper") {
      const PaperChoice paper = choosePaper(*value);
      if (!paper.paper) return refuse("--paper: " + paper.error);
      print.book.paper = paper.paper;
    } else if (name == "--large") {
      print.book.large = true;
    } else if (name == "--no-solutions") {
      print.book.solutions = false;
    } else {
      print.book.bound = true;
    }
  }
  if (print.book.large && perPageGiven)
    return refuse("--large and --per-page cannot go together: large print is two a page at most");
  return command;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string_view>& arguments) {
  if (!arguments.empty() && arguments.front() == "print") return parsePrint(arguments);
  Command command;
  for (const std::string_view argument : arguments) {
    const std::optional<CommandKind> kind = question(argument);
    if (!kind) {
      command = Command{};
      command.kind = CommandKind::Unknown;
      command.unknownArgument = argument;
      return command;
    }
    if (command.kind != CommandKind::Help) command.kind = *kind;
  }
  return command;
}

std::string usageText() {
  return "Usage: sudoku-batch [-h | --help] [-V | --version]\n"
         "       sudoku-batch print [OPTION]... [COLLECTION]...\n"
         "\n"
         "Makes the batch of 9x9 sudoku puzzles that control.txt in the current directory\n"
         "asks for: every puzzle solvable by logic alone (hidden singles, naked singles,\n"
         "naked pairs). Each accepted puzzle goes to a file of its own (e.g.\n"
         "sud24qz3.txt) and to the collection verzam.txt; at the end of the batch the\n"
         "collection can be laid out for printing in zamprint.txt and drawn as a book in\n"
         "zamprint.pdf, on the system's default paper (PAPERSIZE, then /etc/papersize; A4\n"
         "where none is set).\n"
         "\n"
         "sudoku-batch print lays a collection out again, without a batch: verzam.txt, or\n"
         "the collections named (earlier/verzam.2026-12-18T19-02-47.txt verzam.txt), in\n"
         "that order, as one book numbered through. It writes zamprint.txt and\n"
         "zamprint.pdf, reads no control.txt and changes no other file. Its options shape\n"
         "the drawn book:\n"
         "\n"
         "  --title TEXT      the book's title (default: Sudoku)\n"
         "  --per-page N      puzzles a page: 1, 2, 4 or 6 (default: 6)\n"
         "  --large           large print: cells of 20 mm or more, two a page at most\n"
         "  --no-solutions    no solution pages\n"
         "  --grade LIST      only puzzles of these grades, as 1,2 (1 to 3 stars),\n"
         "                    numbered as printed\n"
         "  --output FILE     the book in FILE instead of zamprint.pdf; zamprint.txt is\n"
         "                    then not written\n"
         "  --paper PAPER     a paper name (a4, letter, a5, ...) or a trim size with its\n"
         "                    unit (6x9in, 210x297mm; mm, cm, in or pt) instead of the\n"
         "                    system's\n"
         "  --bound           for a bound book: wider inner margins, mirrored on left and\n"
         "                    right pages, page numbers on the outer side\n"
         "\n"
         "A grade is what the program's own solver needs: one star when singles solve the\n"
         "puzzle within 3 passes, two when singles take more, three when it needs naked\n"
         "pairs.\n"
         "\n"
         "A start replaces verzam.txt and count.txt, and rewrites control.txt as the\n"
         "batch goes on. Only one sudoku-batch runs in a directory at a time; a second\n"
         "start there is refused.\n"
         "\n"
         "Keys: none while the batch runs. At its end, p writes zamprint.txt and\n"
         "zamprint.pdf (unless printMode is 1000, which writes them at once) and any\n"
         "other key ends the program; after the print layout any key ends it. Standard\n"
         "input that is not a terminal holds answers, read only where the program asks\n"
         "(echo p | sudoku-batch); its end counts as a key other than p. With standard\n"
         "output not a terminal nobody sees a question, so the program waits for no key.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status: 0 when the batch or the print ends; 1 when it cannot start,\n"
         "another run holds the directory, a file named is not a collection or a file\n"
         "fails (the error goes to standard error); 2 for an unknown argument, option or\n"
         "value; 128 plus its number when a signal ends it.\n"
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

std::string refusalText(std::string_view refusal) {
  return "sudoku-batch: " + std::string(refusal) + "\n";
}

}  // namespace sudoku
