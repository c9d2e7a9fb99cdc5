#pragma once

// The temporary files that may stand in the directory while the program runs, for the exit
// signals to remove: the one of a kept replace (the spare among them), and the one of a file
// written a piece at a time. Inside the file layer only.

#include <string>

namespace sudoku {

enum class TemporaryKind { Replace, Writer };

// From now on an exit signal removes `path`.
void showToSignals(TemporaryKind kind, const std::string& path);
// The temporary of that kind is gone, or in its place: nothing to remove.
void hideFromSignals(TemporaryKind kind);

}  // namespace sudoku
