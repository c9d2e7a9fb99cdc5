#pragma once

// Every file the program reads or writes, all in the current directory.

#include <array>

namespace sudoku {

// Kept: the user's settings, tallies and results.
inline constexpr const char* kControlFile = "control.txt";
inline constexpr const char* kCountFile = "count.txt";
inline constexpr const char* kCollectionFile = "verzam.txt";
inline constexpr const char* kPrintFile = "zamprint.txt";
inline constexpr const char* kPrintSheetFile = "zamprint.pdf";  // the same collection, drawn
inline constexpr const char* kFinalFile = "final.txt";          // the puzzle of single-puzzle mode

// The folder that files of earlier runs move into before this run would replace them.
inline constexpr const char* kEarlierFolder = "earlier";

// Working files, handed from phase to phase while a puzzle is made.
// The scrambled solution.
inline constexpr const char* kOrigineFile = "origine.txt";
// The reduction: the current step's puzzle, and the step before.
inline constexpr const char* kTrialFile = "qsolv.txt";
inline constexpr const char* kSavedStepFile = "savthis.txt";
// The reduction's result, the optimization's puzzle; and the optimization's before the attempt.
inline constexpr const char* kBestFile = "best.txt";
inline constexpr const char* kSavedBestFile = "savbest.txt";

// The working files as the end of a batch deletes them, in its order and under its own spelling
// of the last four in capitals. Names compare without regard to letter case, so these are the
// files the phases wrote.
inline constexpr std::array<const char*, 5> kWorkingFileDeletions = {
    kOrigineFile, "SAVBEST.txt", "SAVTHIS.txt", "QSOLV.txt", "BEST.txt"};

}  // namespace sudoku
