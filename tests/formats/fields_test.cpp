#include "formats/fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fatal_error.hpp"
#include "support/file_texts.hpp"

namespace sudoku {
namespace {

class FieldsTest : public ::testing::Test {
 protected:
  static FieldReader open(const std::string& content) { return {"fields.txt", content, 0}; }

  std::vector<std::string> readAllText(const std::string& content) {
    FieldReader reader = open(content);
    std::vector<std::string> fields;
    while (!atEndOfFile(reader)) fields.push_back(readTextField(reader));
    return fields;
  }
};

TEST_F(FieldsTest, TextFieldsLoseLeadingBlanksKeepTrailingOnesAndEndAtCommaOrLineEnd) {
  EXPECT_EQ(readAllText("   a note  \r\n"
                        "one, two\r\n"
                        "\r\n"
                        "tab\there\r\n"
                        "bare CR\r"
                        "then LF\r \n"
                        "last"),
            (std::vector<std::string>{"a note  ", "one", "two", "", "tabhere", "bare CR", "then LF",
                                      "", "last"}));
}

// Files typed here end their lines in LF alone; they read as the same lines ended by CR LF.
TEST_F(FieldsTest, AnyLineEndEndsTheLine) {
  const std::vector<std::string> lines = {"  a note ", "", " 42 ", "\"quoted, with a comma\"", "x"};
  for (const std::string_view lineEnd : {"\r\n", "\n", "\r", "mixed"}) {
    SCOPED_TRACE(lineEnd);
    std::string content;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      content += lines[i];
      if (lineEnd != "mixed") {
        content += lineEnd;
      } else {
        content += i % 2 == 0 ? "\n" : "\r\n";
      }
    }
    FieldReader reader = open(content);
    EXPECT_EQ(readTextField(reader), "a note ");
    EXPECT_EQ(reader.lastEnd, FieldEnd::LineEnd);
    EXPECT_EQ(readTextField(reader), "");
    std::string number;
    EXPECT_EQ(readNumberField(reader, number), 42);
    EXPECT_EQ(number, "42");
    EXPECT_EQ(reader.lastEnd, FieldEnd::LineEnd);
    EXPECT_EQ(readTextField(reader), "quoted, with a comma");
    EXPECT_EQ(reader.lastEnd, FieldEnd::LineEnd);
    EXPECT_EQ(lineNumberAt(reader.text, reader.position), 5U);
    EXPECT_EQ(readTextField(reader), "x");
    EXPECT_TRUE(atEndOfFile(reader));
  }
}

// What ended a field tells a field that ends its line from one that leaves part of it behind.
TEST_F(FieldsTest, EachFieldTellsWhatEndedIt) {
  FieldReader reader = open("a,b\r\n7 days\r\n\"q\" more\r\n\"open");
  EXPECT_EQ(readTextField(reader), "a");
  EXPECT_EQ(reader.lastEnd, FieldEnd::Comma);
  EXPECT_EQ(readTextField(reader), "b");
  EXPECT_EQ(reader.lastEnd, FieldEnd::LineEnd);
  EXPECT_EQ(readNumberField(reader), 7);
  EXPECT_EQ(reader.lastEnd, FieldEnd::Nothing);
  EXPECT_EQ(readTextField(reader), "days");
  EXPECT_EQ(readTextField(reader), "q");
  EXPECT_EQ(reader.lastEnd, FieldEnd::Nothing);
  EXPECT_EQ(readTextField(reader), "more");
  EXPECT_EQ(readTextField(reader), "open");
  EXPECT_EQ(reader.lastEnd, FieldEnd::UnclosedQuote);
  FieldReader last = open("end");
  EXPECT_EQ(readTextField(last), "end");
  EXPECT_EQ(last.lastEnd, FieldEnd::EndOfFile);
}

TEST(NumberText, OnlyAWholeDecimalNumberIsOne) {
  for (const char* number : {"4", "-3", "+7", ".5", "2.", "1.234568E+7", "3.402823E+38", "1e-5"})
    EXPECT_TRUE(isNumberText(number)) << number;
  for (const char* text : {"", "abc", "5puzzles", "12abc", "1e", "0x10", "-", ".", "1.2.3", "E5"})
    EXPECT_FALSE(isNumberText(text)) << text;
}

TEST_F(FieldsTest, QuotedTextKeepsCommasAndBlanksAndSkipsToTheSeparator) {
  EXPECT_EQ(readAllText("  \" a, b \"  \t,after\r\n"
                        "\"q\"\r\n"
                        "\"unclosed, to the end"),
            (std::vector<std::string>{" a, b ", "after", "q", "unclosed, to the end"}));
}

TEST_F(FieldsTest, NumberFieldsEndAtBlankCommaOrLineEnd) {
  FieldReader reader = open(
      "  42  ,7\r\n"
      "3 puzzles\r\n"
      "-1.5e2\r\n"
      "+.5,12abc,1e,0x10\r\n"
      "abc\r\n"
      "\r\n"
      "5\n7 \n"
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
  EXPECT_EQ(readNumberField(reader), 5);
  EXPECT_EQ(readNumberField(reader), 7);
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

// A reader that knows what its file needs says how many lines the file has, however they end.
TEST_F(FieldsTest, AFileThatEndsTooSoonIsToldItsLinesAndWhatItNeeds) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "is empty; it needs 3 lines"},
      {"a\r\nb\r\n", "ends after line 2; it needs 3 lines"},
      {"a\r\nb", "ends after line 2; it needs 3 lines"},
      {"a\nb\rc", "ends after line 3; it needs 3 lines"},  // a fourth field asked of three
      {std::string(5, '\0'), "ends after line 1; it needs 3 lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FieldReader reader = open(c.text);
    reader.needs = "3 lines";
    try {
      for (int field = 0; field < 4; ++field) readTextField(reader);
      FAIL() << "no error when the file ends";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

TEST_F(FieldsTest, BlanksBeforeTheEndStillMakeAField) {
  FieldReader reader = open("x,   ");
  EXPECT_EQ(readTextField(reader), "x");
  EXPECT_EQ(readTextField(reader), "");
  EXPECT_TRUE(atEndOfFile(reader));
}

}  // namespace
}  // namespace sudoku
