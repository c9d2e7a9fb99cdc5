#include "platform/screen.hpp"

#include <algorithm>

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

void ScreenModel::newLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < kScreenRows) {
    ++cursorRow_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(' ');
  changed_.set();
}

void ScreenModel::write(std::string_view text) {
  for (const char ch : text) {
    if (cursorColumn_ > kScreenColumns) newLine();
    auto& line = cells_[static_cast<std::size_t>(cursorRow_ - 1)];
    char& cell = line[static_cast<std::size_t>(cursorColumn_ - 1)];
    if (cell != ch) {
      cell = ch;
      changed_.set(static_cast<std::size_t>(cursorRow_ - 1));
    }
    ++cursorColumn_;
  }
}

void ScreenModel::endLine() {
  newLine();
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

void ScreenConsole::clear() {
  model_.clear();
  changed();
}

void ScreenConsole::moveTo(int row, int column) {
  model_.moveTo(row, column);
  changed();
}

void ScreenConsole::write(std::string_view text) {
  model_.write(text);
  changed();
}

void ScreenConsole::endLine() {
  model_.endLine();
  changed();
}

void ScreenConsole::beep() {
  ++beeps_;
  if (renderer_ != nullptr) renderer_->beep();
}

void ScreenConsole::flush() {
  if (renderer_ != nullptr) renderer_->flush(model_);
}

}  // namespace sudoku
