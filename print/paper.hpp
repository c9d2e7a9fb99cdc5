#pragma once

#include <string>

namespace sudoku {

// A sheet of paper, in PostScript points (1/72 inch), upright.
struct PaperSize {
  std::string name;
  double width = 0;
  double height = 0;
};

PaperSize a4Paper();

// The system's default paper, as libpaper finds it (the PAPERSIZE variable, then the file that
// PAPERCONF names or /etc/papersize); A4 where none is set or the name is not a paper libpaper
// knows.
PaperSize systemPaper();

}  // namespace sudoku
