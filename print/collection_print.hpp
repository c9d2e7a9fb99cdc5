#pragma once

#include <string>

#include "platform/platform.hpp"

namespace sudoku {

// What a print of the collection laid out.
struct PrintSummary {
  int puzzles = 0;
  int pages = 0;  // of zamprint.pdf
};

// Phase D: lays every puzzle of verzam.txt out as a drawn grid in zamprint.txt, draws the
// collection in zamprint.pdf, then shows that it is done and waits for a key.
PrintSummary printCollection(Platform& platform);

// Lays the collection verzam.txt out again, as the end of a batch does: zamprint.txt, byte for
// byte what the batch writes, and zamprint.pdf. Reads no settings and changes no other file; a
// missing verzam.txt is a FatalError before anything is written.
PrintSummary reprintCollection(Files& files);

// The line that tells it: "zamprint.txt, zamprint.pdf: 9 puzzles on 3 pages".
std::string describePrint(const PrintSummary& summary);

}  // namespace sudoku
