#include "platform/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sudoku {
namespace {

std::string padded(const std::string& text) {
  return text + std::string(static_cast<std::size_t>(kScreenColumns) - text.size(), ' ');
}

std::string blankRow() {
  return padded("");
}

TEST(ScreenModel, WritesAtTheCursorAndOverwritesOnlyWhatItCovers) {
  ScreenModel model;
  model.moveTo(3, 5);
  model.write("abcdef");
  model.moveTo(3, 6);
  model.write("XY");
  EXPECT_EQ(model.row(3), padded("    aXYdef"));
  EXPECT_EQ(model.row(2), blankRow());
  EXPECT_EQ(model.row(4), blankRow());
  EXPECT_EQ(model.cursorRow(), 3);
  EXPECT_EQ(model.cursorColumn(), 8);
}

TEST(ScreenModel, WrapsAtTheCharacterAfterColumn80) {
  ScreenModel model;
  model.moveTo(2, 79);
  model.write("ab");
  // Column 80 written: the cursor waits past the edge, and a line end moves down only once.
  EXPECT_EQ(model.cursorRow(), 2);
  EXPECT_EQ(model.cursorColumn(), 81);
  model.write("cd");
  EXPECT_EQ(model.row(2).substr(78), "ab");
  EXPECT_EQ(model.row(3), padded("cd"));

  model.moveTo(5, 80);
  model.write("z");
  model.endLine();
  EXPECT_EQ(model.cursorRow(), 6);
  EXPECT_EQ(model.cursorColumn(), 1);
}

TEST(ScreenModel, ScrollsBelowRow25) {
  ScreenModel model;
  model.moveTo(1, 1);
  model.write("top");
  model.moveTo(25, 1);
  model.write("bottom");
  model.endLine();
  EXPECT_EQ(model.row(1), blankRow());
  EXPECT_EQ(model.row(24), padded("bottom"));
  EXPECT_EQ(model.row(25), blankRow());
  EXPECT_EQ(model.cursorRow(), 25);
  EXPECT_EQ(model.cursorColumn(), 1);

  // A wrap on the last row scrolls as well.
  model.moveTo(25, 80);
  model.write("xy");
  EXPECT_EQ(model.row(23), padded("bottom"));
  EXPECT_EQ(model.row(24).back(), 'x');
  EXPECT_EQ(model.row(25), padded("y"));
}

TEST(ScreenModel, ClearBlanksEverythingAndHomesTheCursor) {
  ScreenModel model;
  model.moveTo(7, 7);
  model.write("text");
  model.takeChangedRows();
  model.clear();
  for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(model.row(r), blankRow()) << "row " << r;
  EXPECT_EQ(model.cursorRow(), 1);
  EXPECT_EQ(model.cursorColumn(), 1);
  EXPECT_TRUE(model.takeChangedRows().all());
  EXPECT_EQ(model.text(), "");
}

TEST(ScreenModel, ReportsEachChangedRowOnce) {
  ScreenModel model;
  model.takeChangedRows();
  model.moveTo(4, 1);
  model.write("four");
  model.moveTo(9, 70);
  model.write("nine");
  const auto rows = model.takeChangedRows();
  EXPECT_EQ(rows.count(), 2U);
  EXPECT_TRUE(rows.test(3));
  EXPECT_TRUE(rows.test(8));
  EXPECT_TRUE(model.takeChangedRows().none());

  // Moving, and writing what is already there, change nothing.
  model.moveTo(4, 1);
  model.write("four");
  EXPECT_TRUE(model.takeChangedRows().none());

  model.moveTo(25, 1);
  model.endLine();
  EXPECT_TRUE(model.takeChangedRows().all());
}

TEST(ScreenModel, TextCutsTrailingBlanksAndEmptyRowsBelow) {
  ScreenModel model;
  model.moveTo(2, 3);
  model.write("two  ");
  model.moveTo(4, 1);
  model.write("four");
  EXPECT_EQ(model.text(), "\n  two\n\nfour\n");
}

}  // namespace
}  // namespace sudoku
