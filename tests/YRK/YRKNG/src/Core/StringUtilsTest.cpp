#include "YRK/YRKNG/src/Core/StringUtils.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using yrkng::StringUtils;
using Strings = std::vector<std::string>;

TEST(StringUtils, TrimmingKeepsWhatEachFormPromises) {
  EXPECT_EQ(StringUtils::ltrim(" \t\v x y \n"), "x y \n");
  EXPECT_EQ(StringUtils::rtrim(" x y \f\r\n"), " x y");
  std::string both = "\n  a b\t";
  StringUtils::trim_inplace(both);
  EXPECT_EQ(both, "a b");
  std::string blanks = " \t ";
  StringUtils::rtrim_inplace(blanks);
  EXPECT_EQ(blanks, "");
  // trimmed leaves a trailing vertical tab.
  EXPECT_EQ(StringUtils::trimmed("\tvalue\v\r\n"), "value\v");
  EXPECT_EQ(StringUtils::trim("xxabcxyx", "xy"), "abc");
  EXPECT_EQ(StringUtils::trim("xyxy", "xy"), "");
  EXPECT_EQ(StringUtils::trim(" a ", ""), " a ");
}

TEST(StringUtils, ChopAndMidAtTheirLimits) {
  EXPECT_EQ(StringUtils::chop("abcd", 1), "abc");
  EXPECT_EQ(StringUtils::chop("abcd", 4), "");
  EXPECT_EQ(StringUtils::chop("abcd", 0), "abcd");
  EXPECT_EQ(StringUtils::chop("abcd", 5), "abcd");
  EXPECT_EQ(StringUtils::mid("abcd", 2), "cd");
  EXPECT_EQ(StringUtils::mid("abcd", 4), "");
  EXPECT_EQ(StringUtils::mid("", 7), "");
  EXPECT_THROW(StringUtils::mid("abcd", 5), std::out_of_range);
}

TEST(StringUtils, SplittingBySetAndBySeparator) {
  Strings tokens{"kept"};
  StringUtils::splitString(",,a, b;;c,", tokens, ",;");
  EXPECT_EQ(tokens, (Strings{"kept", "a", " b", "c"}));
  Strings whole;
  StringUtils::splitString("a b", whole, "");
  StringUtils::splitString("", whole, "");
  EXPECT_EQ(whole, (Strings{"a b"}));
  EXPECT_EQ(StringUtils::splitString("a::b::", "::"), (Strings{"a", "b", ""}));
  EXPECT_EQ(StringUtils::splitString("::a", "::"), (Strings{"", "a"}));
  EXPECT_EQ(StringUtils::splitString("", "::"), (Strings{""}));
}

TEST(StringUtils, PrefixesSuffixesAndQuotes) {
  EXPECT_TRUE(StringUtils::startsWith("OBS_START", "OBS"));
  EXPECT_FALSE(StringUtils::startsWith("OB", "OBS"));
  EXPECT_TRUE(StringUtils::startsWith("", ""));
  EXPECT_TRUE(StringUtils::endsWith("plan.itl", ".itl"));
  EXPECT_FALSE(StringUtils::endsWith("itl", ".itl"));
  EXPECT_TRUE(StringUtils::startsWithCaseInsensitive("Obs_Start", "oBS"));
  EXPECT_TRUE(StringUtils::endsWithCaseInsensitive("PLAN.ITL", ".itl"));
  EXPECT_FALSE(StringUtils::endsWithCaseInsensitive("PLAN.ITX", ".itl"));
  EXPECT_TRUE(StringUtils::isQuoted("\"x\""));
  EXPECT_TRUE(StringUtils::isQuoted("\""));
  EXPECT_FALSE(StringUtils::isQuoted("\"x"));
  EXPECT_EQ(StringUtils::removeQuotes("\"a\"b\""), "ab");
  EXPECT_EQ(StringUtils::toUpperStr("mode_a1"), "MODE_A1");
}

TEST(StringUtils, CleaningText) {
  std::string text = "a\tb\r\nc\xc3\xa9" "d\x01";
  StringUtils::stripUnicode(text);
  EXPECT_EQ(text, "ab\ncd");
  const std::string tabbed = "\tx\t";
  EXPECT_EQ(StringUtils::tabsToSpaces(tabbed), "   x   ");
  EXPECT_EQ(tabbed, "\tx\t");
}

TEST(StringUtils, NumberAtTheStartOfAText) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{" 12.5", true, 12.5}, {"-3e2 \t", true, -300.0}, {"7x", false, 7.0}, {"x7", false, -1.0}};
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_EQ(StringUtils::strToDouble(c.text, value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(StringUtils, LinesEndAtAnyLineEndAndAtTheDelimiter) {
  std::istringstream input("one\r\ntwo\rthree\nlast");
  Strings lines;
  std::string line;
  // The end of the input is signalled by the call after the last line.
  while (!StringUtils::safeGetline(input, line).eof()) lines.push_back(line);
  EXPECT_EQ(lines, (Strings{"one", "two", "three", "last"}));
  std::istringstream fields("a;b\nc");
  Strings pieces;
  while (!StringUtils::safeGetline(fields, line, ';').eof()) pieces.push_back(line);
  EXPECT_EQ(pieces, (Strings{"a", "b", "c"}));
  std::istringstream blankLine("\n");
  EXPECT_FALSE(StringUtils::safeGetline(blankLine, line).eof());
  EXPECT_EQ(line, "");
  EXPECT_TRUE(StringUtils::safeGetline(blankLine, line).eof());
}

TEST(StringUtils, CommentLinesAndVersionWords) {
  EXPECT_TRUE(StringUtils::lineIsComment("", " "));
  EXPECT_TRUE(StringUtils::lineIsComment("   ", " "));
  EXPECT_TRUE(StringUtils::lineIsComment("   # note", " "));
  EXPECT_FALSE(StringUtils::lineIsComment("a # note", " "));
  EXPECT_FALSE(StringUtils::lineIsComment("\t#", " "));
  EXPECT_STREQ(StringUtils::formatVersion(0x01000009u), "1.0.0r9");
  EXPECT_STREQ(StringUtils::formatVersion(0x020a0304u), "2.10.3r4");
}

}  // namespace
