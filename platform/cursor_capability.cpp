// Apart from the rest of the terminal code: term.h defines macros with everyday names (lines,
// columns) that would break any other code in the same file.

#include "platform/cursor_capability.hpp"

#include <curses.h>
#include <term.h>

#include <string_view>

namespace sudoku {

bool terminalPlacesCursor(const char* term) {
  if (term == nullptr || *term == '\0') return true;
  if (std::string_view(term) == "dumb") return false;
  int status = 0;
  // Output to no descriptor: only the entry is wanted, not the size of any terminal.
  if (setupterm(term, -1, &status) != OK) return true;
  char* address = tigetstr(const_cast<char*>("cup"));
  const bool places = address != nullptr && address != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return places;
}

}  // namespace sudoku
