#pragma once

// sudoku-batch init: the example control.txt, written into the current directory for a new
// user to edit, never over a control.txt that is there.

#include <functional>
#include <string>
#include <string_view>

namespace sudoku {

// Writes `example` to `directory`/control.txt, whole or not at all; the exit status, 0 when it
// was written, 1 when one is there already or the write fails, each told in one line: through
// `out` when it was written, through `err` when not.
int writeExampleControl(const std::string& directory, std::string_view example,
                        const std::function<void(const std::string&)>& out,
                        const std::function<void(const std::string&)>& err);

}  // namespace sudoku
