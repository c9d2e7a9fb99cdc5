#pragma once

#include <string>

namespace sudoku {

// The text form of every number the program writes: a sign slot (blank or minus), up to 7
// significant digits, and one trailing blank. 4 -> " 4 ", -3 -> "-3 ", 0.5 -> " .5 ".
std::string formatConsoleNumber(double value);

// The same with up to 15 significant digits; used for elapsed times only.
std::string formatConsoleNumber15(double value);

// The form built into texts: sign slot and digits, no trailing blank (" 24").
std::string numberText(double value);

// The digits alone, without sign slot or blank ("24").
std::string numberDigits(double value);

}  // namespace sudoku
