/*
 * Pins down the string helpers at their edges: empty texts, empty patterns, bytes beyond ASCII and
 * numbers out of range. Several helpers look alike but treat such input differently, so the
 * expectations are placed side by side to show where one cannot replace another.
 */
#include "attitude/config/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using sims::StringUtils;

TEST(StringUtils, EqualsAndCompareWalkBytes) {
  EXPECT_TRUE(StringUtils::equals("abc", "ABC", false));
  EXPECT_FALSE(StringUtils::equals("abc", "ABC", true));
  EXPECT_FALSE(StringUtils::equals("ab", "abc", false));
  EXPECT_FALSE(StringUtils::equals(std::string("ab"), std::string("abc"), true));
  // Comparison ends at the first zero byte, so the differing last characters are not seen. The
  // explicit length keeps them in the strings.
  EXPECT_TRUE(StringUtils::equals(std::string("a\0x", 3), std::string("a\0y", 3), true));

  EXPECT_EQ(StringUtils::compare("a", "", true), 1);
  EXPECT_EQ(StringUtils::compare("", "a", true), -1);
  EXPECT_EQ(StringUtils::compare("B", "a", false), 1);
  // With case the bytes decide, and B (66) comes before a (97); without it b follows a.
  EXPECT_EQ(StringUtils::compare("B", "a", true), -1);
  EXPECT_EQ(StringUtils::compare("\xC3", "A", true), -1);  // high bytes sort first
  EXPECT_EQ(StringUtils::compare(std::string("same"), std::string("SAME"), false), 0);
}

TEST(StringUtils, CleaningSplittingAndTrimming) {
  EXPECT_EQ(StringUtils::cleanString("\n  word\t"), "word");
  // An inner line feed becomes a blank, but an inner carriage return stays.
  EXPECT_EQ(StringUtils::cleanString("a\rb\nc"), "a\rb c");
  EXPECT_EQ(StringUtils::splitString("x, y ,z", ','), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(StringUtils::splitString("", ','), (std::vector<std::string>{""}));
  // Empty pieces are kept, including the one after a trailing separator, so positions stay
  // reliable.
  EXPECT_EQ(StringUtils::splitString("1,,2,", ','), (std::vector<std::string>{"1", "", "2", ""}));

  EXPECT_EQ(StringUtils::trim("xxhixx", "x"), "hi");
  EXPECT_EQ(StringUtils::trim("xxx", "x"), "");
  EXPECT_EQ(StringUtils::trim(" a ", ""), " a ");
  EXPECT_EQ(StringUtils::trimmed("\t a b \r\n"), "a b");
  EXPECT_EQ(StringUtils::ltrim("  a  "), "a  ");
  EXPECT_EQ(StringUtils::rtrim("  a \v"), "  a");
  EXPECT_EQ(StringUtils::chop("abc", 5), "abc");
  EXPECT_EQ(StringUtils::chop("abc", 1), "ab");
  EXPECT_EQ(StringUtils::mid("abc", 1), "bc");
  // An empty text accepts a start beyond its end, while a non-empty one throws, as shown next.
  EXPECT_EQ(StringUtils::mid("", 4), "");
  EXPECT_THROW(StringUtils::mid("abc", 4), std::out_of_range);
}

TEST(StringUtils, ReplacingNeverSearchesInsertedText) {
  EXPECT_EQ(StringUtils::replace("C:\\data\\kernels", "\\", "/"), "C:/data/kernels");
  // Only the ab at index 1 is replaced: a followed by bbaa.
  EXPECT_EQ(StringUtils::replace("aab", "ab", "bbaa"), "abbaa");
  EXPECT_EQ(StringUtils::replace("abc", "", "x"), "abc");
  std::string text = "abab";
  StringUtils::replace_first(text, "ab", "x");
  EXPECT_EQ(text, "xab");
  // An empty pattern matches at the front here, whereas replace leaves the text unchanged.
  StringUtils::replace_first(text, "", "<");
  EXPECT_EQ(text, "<xab");
  // The replacement contains the pattern, so searching the inserted text again would never end.
  StringUtils::replace_all(text, "a", "aa");
  EXPECT_EQ(text, "<xaab");
  EXPECT_TRUE(StringUtils::contains("abc", ""));
  EXPECT_FALSE(StringUtils::contains("abc", "d"));
  EXPECT_EQ(StringUtils::toUpper("mixed Case 1"), "MIXED CASE 1");
  EXPECT_EQ(StringUtils::toLower("MIXED \xC9"), "mixed \xC9");
}

TEST(StringUtils, CommentTextCleanUp) {
  std::string text = "caf\xC3\xA9\tend\r\nnext";
  StringUtils::stripUnicode(text);
  // Both bytes of the accented letter, the tab and the carriage return are gone; the line feed
  // stays.
  EXPECT_EQ(text, "cafend\nnext");
  EXPECT_EQ(StringUtils::tabsToSpaces("\t"), "   ");
  // A tab becomes three blanks whatever its column, so it does not align text to tab stops.
  EXPECT_EQ(StringUtils::tabsToSpaces("a\tb"), "a   b");
}

TEST(StringUtils, NumbersParseAndFormat) {
  double real = 0.0;
  int integer = -1;
  EXPECT_TRUE(StringUtils::strToDouble("12 ", real));
  // Text after a blank is ignored, but text attached to the number makes it fail.
  EXPECT_TRUE(StringUtils::strToDouble("1.5 x", real));
  EXPECT_EQ(real, 1.5);
  EXPECT_FALSE(StringUtils::strToDouble("1.5x", real));
  EXPECT_FALSE(StringUtils::strToDouble("", real));

  EXPECT_FALSE(StringUtils::strToInt("12 ", integer));
  EXPECT_TRUE(StringUtils::strToInt("+5", integer));
  EXPECT_EQ(integer, 5);
  // The sum is formed in long long because INT_MAX + 1 would overflow an int. The refused value
  // leaves the earlier 5 in place.
  EXPECT_FALSE(StringUtils::strToInt(std::to_string(static_cast<long long>(INT_MAX) + 1), integer));
  EXPECT_EQ(integer, 5);
  // The overload that returns an optional refuses the plus sign that the other one accepts.
  EXPECT_FALSE(StringUtils::strToInt("+5").has_value());
  EXPECT_EQ(StringUtils::strToInt("-42"), -42);
  EXPECT_FALSE(StringUtils::strToInt(" 1").has_value());

  EXPECT_EQ(StringUtils::dblToStr(0.1), "0.1");
  // Six significant digits are kept, so large values lose precision when written and read back.
  EXPECT_EQ(StringUtils::dblToStr(1234567.0), "1.23457e+06");
  EXPECT_EQ(StringUtils::intToStr(-3), "-3");
}
