#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sudoku {

// What the 80x25 screen shows: every console write lands here first.
class ScreenModel {
 public:
  ScreenModel();

  void clear();
  void moveTo(int row, int column);
  // Both tell whether what the screen shows changed.
  bool write(std::string_view text);
  bool endLine();

  // Row 1..25 as 80 characters.
  std::string_view row(int row) const;
  // The rows up to the last one that holds anything but blanks, trailing blanks cut, each
  // followed by "\n".
  std::string text() const;
  int cursorRow() const { return cursorRow_; }
  // 1..80, or 81 right after column 80 was written (the wrap happens at the next character).
  int cursorColumn() const { return cursorColumn_; }

  // Rows changed since the last takeChangedRows(); bit r-1 stands for row r.
  std::bitset<kScreenRows> takeChangedRows();

 private:
  // True when the screen scrolled.
  bool newLine();

  std::array<std::array<char, kScreenColumns>, kScreenRows> cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::bitset<kScreenRows> changed_;
};

// Shows the model somewhere: a terminal, a plain text stream, or nowhere (tests).
class ScreenRenderer {
 public:
  virtual ~ScreenRenderer() = default;
  // The model changed; the renderer may show it now or later.
  virtual void changed(ScreenModel& model) = 0;
  // Show the model now.
  virtual void flush(ScreenModel& model) = 0;
  virtual void beep() = 0;
  // The program is where the screen shows a whole step of its work (a poll for a key): a
  // renderer that shows the screen only now and then shows it here, never halfway through a
  // redraw.
  virtual void settled(ScreenModel& /*model*/) {}
};

// The console of the program: a screen model, copied out by an optional renderer. The renderer
// hears of every cursor move and of every write that changes the screen; a write of what is
// already there shows nothing new.
class ScreenConsole : public Console {
 public:
  explicit ScreenConsole(ScreenRenderer* renderer = nullptr) : renderer_(renderer) {}

  void clear() override;
  void moveTo(int row, int column) override;
  void write(std::string_view text) override;
  void endLine() override;
  void beep() override;
  void flush() override;
  // See ScreenRenderer::settled.
  void settled();

  ScreenModel& model() { return model_; }
  const ScreenModel& model() const { return model_; }
  int beeps() const { return beeps_; }

 private:
  void changed();

  ScreenModel model_;
  ScreenRenderer* renderer_;
  int beeps_ = 0;
};

}  // namespace sudoku
