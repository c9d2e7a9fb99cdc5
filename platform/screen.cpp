#include "platform/screen.hpp"

#include <algorithm>
#include <cstring>

namespace sudoku {

ScreenModel::ScreenModel() {
  clear();
}

void ScreenModel::clear() {
  for (auto& line : cells_) line.fill(' ');
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_.set();
}

void ScreenModel::moveTo(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

bool ScreenModel::newLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < kScreenRows) {
    ++cursorRow_;
    return false;
  }
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(' ');
  changed_.set();
  return true;
}

bool ScreenModel::write(std::string_view text) {
  bool changed = false;
  // What fits on the cursor's row is compared and copied at once.
  while (!text.empty()) {
    if (cursorColumn_ > kScreenColumns) changed = newLine() || changed;
    const auto row = static_cast<std::size_t>(cursorRow_ - 1);
    char* at = cells_[row].data() + (cursorColumn_ - 1);
    const std::size_t count =
        std::min(text.size(), static_cast<std::size_t>(kScreenColumns - cursorColumn_ + 1));
    if (std::memcmp(at, text.data(), count) != 0) {
      std::memcpy(at, text.data(), count);
      changed_.set(row);
      changed = true;
    }
    cursorColumn_ += static_cast<int>(count);
    text.remove_prefix(count);
  }
  return changed;
}

bool ScreenModel::endLine() {
  return newLine();
}

std::string_view ScreenModel::row(int row) const {
  const auto& line = cells_[static_cast<std::size_t>(std::clamp(row, 1, kScreenRows) - 1)];
  return std::string_view(line.data(), line.size());
}

std::string ScreenModel::text() const {
  int last = kScreenRows;
  auto blank = [](std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
  };
  while (last > 0 && blank(row(last))) --last;
  std::string out;
  for (int r = 1; r <= last; ++r) {
    std::string_view line = row(r);
    const std::size_t end = line.find_last_not_of(' ');
    out.append(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
    out += '\n';
  }
  return out;
}

std::bitset<kScreenRows> ScreenModel::takeChangedRows() {
  const auto rows = changed_;
  changed_.reset();
  return rows;
}

void ScreenConsole::changed() {
  if (renderer_ != nullptr) renderer_->changed(model_);
}

void ScreenConsole::settled() {
  if (renderer_ != nullptr) renderer_->settled(model_);
}

void ScreenConsole::clear() {
  model_.clear();
  changed();
}

void ScreenConsole::moveTo(int row, int column) {
  model_.moveTo(row, column);
  // Nothing new to show, but a frame held back by the throttle may be due.
  changed();
}

void ScreenConsole::write(std::string_view text) {
  if (model_.write(text)) changed();
}

void ScreenConsole::endLine() {
  if (model_.endLine()) changed();
}

void ScreenConsole::beep() {
  ++beeps_;
  if (renderer_ != nullptr) renderer_->beep();
}

void ScreenConsole::flush() {
  if (renderer_ != nullptr) renderer_->flush(model_);
}

}  // namespace sudoku
