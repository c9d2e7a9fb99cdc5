#include "formats/fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fatal_error.hpp"
#include "support/file_fixture.hpp"

namespace sudoku {
namespace {

class FieldsTest : public testing::FileTest {
 protected:
  FieldReader open(const std::string& content) {
    dir.write("fields.txt", content);
    return openFieldReader(files, "fields.txt");
  }

  std::vector<std::string> readAllText(const std::string& content) {
    FieldReader reader = open(content);
    std::vector<std::string> fields;
    while (!atEndOfFile(reader)) fields.push_back(readTextField(reader));
    return fields;
  }
};

TEST_F(FieldsTest, TextFieldsLoseLeadingBlanksKeepTrailingOnesAndEndAtCommaOrCR) {
  EXPECT_EQ(readAllText("   a note  \r\n"
                        "one, two\r\n"
                        "\r\n"
                        "tab\there\r\n"
                        "bare CR\r"
                        "then LF\r \n"
                        "last"),
            (std::vector<std::string>{"a note  ", "one", "two", "", "tabhere", "bare CR", "then LF",
                                      "last"}));
}

TEST_F(FieldsTest, LineFeedsAloneDoNotEndATextField) {
  EXPECT_EQ(readAllText("abc\n123\nxyz\r\nnext"), (std::vector<std::string>{"abc123xyz", "next"}));
}

TEST_F(FieldsTest, QuotedTextKeepsCommasAndBlanksAndSkipsToTheSeparator) {
  EXPECT_EQ(readAllText("  \" a, b \"  \t\n,after\r\n"
                        "\"q\"\r\n"
                        "\"unclosed, to the end"),
            (std::vector<std::string>{" a, b ", "after", "q", "unclosed, to the end"}));
}

TEST_F(FieldsTest, NumberFieldsEndAtBlankCommaOrCR) {
  FieldReader reader = open(
      "  42  ,7\r\n"
      "3 puzzles\r\n"
      "-1.5e2\r\n"
      "+.5,12abc,1e,0x10\r\n"
      "abc\r\n"
      "\r\n"
      "5\n7\r\n"
      "-0.25E-1");
  EXPECT_EQ(readNumberField(reader), 42);
  EXPECT_EQ(readNumberField(reader), 7);
  EXPECT_EQ(readNumberField(reader), 3);
  EXPECT_EQ(readTextField(reader), "puzzles");  // the word is a field of its own
  EXPECT_EQ(readNumberField(reader), -150);
  EXPECT_EQ(readNumberField(reader), 0.5);
  EXPECT_EQ(readNumberField(reader), 12);
  EXPECT_EQ(readNumberField(reader), 1);
  EXPECT_EQ(readNumberField(reader), 0);
  EXPECT_EQ(readNumberField(reader), 0);  // not a number
  EXPECT_EQ(readNumberField(reader), 0);  // empty line
  EXPECT_EQ(readNumberField(reader), 57);
  EXPECT_EQ(readNumberField(reader), -0.025);
  EXPECT_TRUE(atEndOfFile(reader));
}

TEST_F(FieldsTest, ReadingWithNothingLeftIsFatalAndNamesTheFile) {
  FieldReader reader = open("only\r\n");
  EXPECT_EQ(readTextField(reader), "only");
  EXPECT_TRUE(atEndOfFile(reader));
  for (bool asNumber : {false, true}) {
    try {
      asNumber ? (void)readNumberField(reader) : (void)readTextField(reader);
      FAIL() << "no error when reading past the end";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.file(), "fields.txt");
      EXPECT_EQ(error.message(), "read past the end of the file");
    }
  }
  FieldReader empty = open("");
  EXPECT_THROW(readTextField(empty), FatalError);
}

TEST_F(FieldsTest, BlanksBeforeTheEndStillMakeAField) {
  FieldReader reader = open("x,   ");
  EXPECT_EQ(readTextField(reader), "x");
  EXPECT_EQ(readTextField(reader), "");
  EXPECT_TRUE(atEndOfFile(reader));
}

}  // namespace
}  // namespace sudoku
