#pragma once

namespace sudoku {

// Whether the terminal that TERM names can place the cursor, as the terminal renderer needs.
// "dumb" cannot; nor can a terminal whose terminfo entry has no cursor addressing. An unset
// TERM, or one terminfo does not know, is taken for the ANSI terminal nearly every one is.
bool terminalPlacesCursor(const char* term);

}  // namespace sudoku
