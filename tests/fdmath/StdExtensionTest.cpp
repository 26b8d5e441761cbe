/*
 * Exercises the text, number and file helpers of ext at their edges: empty input, separators at
 * either end, overflow and missing files. Splitting is driven by a table whose entries hold a call
 * and its expected pieces. For failures the tests check the exception type, its message or the
 * trace written to stderr, which stderrOf returns as text. Readings with an ok flag are checked
 * for both the value and the flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOpeningFile.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionTooSmallSize.h"
#include "fdmath/stdExtension.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;
using Pieces = std::vector<std::string>;

namespace {

TEST(TextHelpers, TrimSubstrAndContent) {
  std::string blanks = " \t\n";
  ext::trim(blanks);
  EXPECT_EQ(blanks, "");
  // trim removes blanks, tabs and newlines but leaves a carriage return in place, whereas
  // countWords below treats it as a separator.
  std::string withReturn = " a\r";
  ext::trim(withReturn);
  EXPECT_EQ(withReturn, "a\r");
  // The second number is the index of the last character, included in the result; a negative one
  // counts from the end, so -1 is the last character.
  EXPECT_EQ(ext::substr("abcde", 1, 3), "bcd");
  EXPECT_EQ(ext::substr("abcde", 1, -1), "bcde");
  EXPECT_EQ(ext::substr("abcde", 0, 5), "abcde");
  // A last index just before the first gives an empty text; further back, as in (3, 1), it is an
  // error.
  EXPECT_EQ(ext::substr("abcde", 5, 4), "");
  EXPECT_EQ(ext::getContent("  value # comment", "#"), "value");
  EXPECT_EQ(ext::countWords(" a\tb\r\nc "), 3u);
}

using HelperFailures = QuietTrace;

TEST_F(HelperFailures, IndexAndDelimiterErrors) {
  EXPECT_THROW(ext::substr("abcde", 3, 1), ExceptionString);
  // A last index equal to the length is still accepted, as "abcde" with 0 and 5 shows; one more is
  // refused.
  EXPECT_THROW(ext::substr("abcde", 0, 6), ExceptionString);
  EXPECT_THROW(ext::substr("abcde", -6, 2), ExceptionString);
  EXPECT_THROW(ext::split("a", "", true), ExceptionTooSmallSize<std::string>);
  // An empty text between the delimiters is refused as well, not returned as "".
  EXPECT_THROW(ext::getEnclosedString("()", "(", ")"), ExceptionString);
  EXPECT_THROW(ext::getEnclosedString("abc)", "(", ")"), ExceptionString);
  EXPECT_THROW(ext::getFileExtension("name"), ExceptionTooSmallSize<Pieces>);
  // A trailing dot leaves no extension piece, so this fails just like a name without a dot.
  EXPECT_THROW(ext::getFileExtension("name."), ExceptionTooSmallSize<Pieces>);
  EXPECT_THROW(ext::string2integer("12a"), ExceptionString);
  EXPECT_THROW(ext::areFilesIdentical("/nonexistent/a", "/nonexistent/b"), ExceptionOpeningFile);
}

struct SplitCase {
  const char* name;
  // Holding the call as a function lets overloads with different separators and flags share one
  // test.
  std::function<Pieces()> split;
  Pieces expected;
};

class Splitting : public testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, GivesThePieces) { EXPECT_EQ(GetParam().split(), GetParam().expected); }

// The character overload keeps empty pieces at the front and in the middle but drops one at the
// end, and empty text gives no pieces. With the flag true, the text overload keeps them all: four
// separators in ",a,,b," give five pieces, and empty text gives one empty piece. In ":::" the
// first two colons are taken as the separator, which leaves ":".
INSTANTIATE_TEST_SUITE_P(
    Cases, Splitting,
    testing::Values(
        SplitCase{"CharacterEmptyPieceBetween", [] { return ext::split("a,,b", ','); }, {"a", "", "b"}},
        SplitCase{"CharacterLeadingSeparator", [] { return ext::split(",a", ','); }, {"", "a"}},
        SplitCase{"CharacterTrailingSeparatorDropped", [] { return ext::split("a,", ','); }, {"a"}},
        SplitCase{"CharacterEmptyText", [] { return ext::split("", ','); }, {}},
        SplitCase{"TextKeepingEmptyPieces", [] { return ext::split(",a,,b,", ",", true); }, {"", "a", "", "b", ""}},
        SplitCase{"TextDroppingEmptyPieces", [] { return ext::split(",a,,b,", ",", false); }, {"a", "b"}},
        SplitCase{"EmptyTextKeepingEmptyPieces", [] { return ext::split("", ",", true); }, {""}},
        SplitCase{"EmptyTextDroppingEmptyPieces", [] { return ext::split("", ",", false); }, {}},
        SplitCase{
            "ByStringKeepingEmptyPieces", [] { return ext::splitByString("a::b::", "::", true); }, {"a", "b", ""}},
        SplitCase{"ByStringDroppingEmptyPieces", [] { return ext::splitByString("a::b::", "::", false); }, {"a", "b"}},
        SplitCase{"ByStringOverlappingSeparator", [] { return ext::splitByString(":::", "::", true); }, {"", ":"}},
        SplitCase{"ByWhitespaces", [] { return ext::splitByWhitespaces(" a \t b\r\rc  "); }, {"a", "b", "c"}}),
    [](const testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

TEST(TextHelpers, EnclosedTextPathsAndExtensions) {
  // The closing delimiter that counts is the last one; stopping at the first would give "a(b".
  EXPECT_EQ(ext::getEnclosedString("(a(b)c)", "(", ")"), "a(b)c");
  EXPECT_EQ(ext::getFileExtension("a.b.c"), "c");
  EXPECT_EQ(ext::getFileExtension(".profile"), "profile");
  EXPECT_EQ(ext::getFileExtension("a.tar.gz  "), "gz");
  std::string dir;
  std::string base;
  ext::getDirnameAndBasename("/file", dir, base);
  // Joining both outputs with "|" shows which part is empty: the directory of "/file" is "", not
  // "/".
  EXPECT_EQ(dir + "|" + base, "|file");
  ext::getDirnameAndBasename("dir/", dir, base);
  EXPECT_EQ(dir + "|" + base, "dir|");
  EXPECT_EQ(ext::getDirname("a/b/c"), "a/b");
  EXPECT_EQ(ext::getBasename("a/b/c"), "c");
}

TEST(TextHelpers, Replacement) {
  std::string s = "aXbX";
  EXPECT_TRUE(ext::replace(s, "X", "Y"));
  EXPECT_EQ(s, "aYbX");
  s = "aXbX";
  ext::replaceAll(s, "X", "Y");
  EXPECT_EQ(s, "aYbY");
  s = "aab";
  // Text formed by a replacement is searched again: "aab" becomes "ab" and then "b". A single pass
  // would stop at "ab".
  ext::replaceAll(s, "ab", "b");
  EXPECT_EQ(s, "b");
  s = "aXb";
  ext::replaceAll(s, "X", "X");
  EXPECT_EQ(s, "aXb");
  // A replacement that holds the pattern is replaced once per occurrence
  // instead of looping for ever.
  s = "a.b.c";
  ext::replaceAll(s, ".", "..");
  EXPECT_EQ(s, "a..b..c");
  s = "x";
  ext::replaceAll(s, "x", "xx");
  EXPECT_EQ(s, "xx");
}

TEST(NumberHelpers, ValidatingReadings) {
  bool ok = false;
  EXPECT_EQ(ext::string2integer(" 12 ", ok, 10), 12);
  EXPECT_TRUE(ok);
  // Blanks around the number are accepted, but trailing letters, a carriage return, empty text and
  // a value one above the largest int are not. Each failure yields 0, so the flag alone tells it
  // from a real zero.
  for (const char* bad : {"12a", "12\r", "", "2147483648"}) {
    EXPECT_EQ(ext::string2integer(bad, ok, 10), 0) << bad;
    EXPECT_FALSE(ok) << bad;
  }
  // A minus sign is accepted for the unsigned type and the value wraps, so -1 reads as the largest
  // one.
  EXPECT_EQ(ext::string2unsignedLongLong("-1", ok, 10), std::numeric_limits<unsigned long long>::max());
  EXPECT_TRUE(ok);
  // Overflow of a double gives infinity and counts as success, unlike the integer overflow above.
  EXPECT_TRUE(std::isinf(ext::string2double("1e999", ok)));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ext::string2double("1.5,", ok), 0.0);
  EXPECT_FALSE(ok);
  std::string message;
  stderrOf([&] {
    try {
      ext::string2integer(" 12a");
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  // The message quotes the text as it was passed, leading blank included.
  EXPECT_EQ(message, "string \" 12a\" cannot be parsed to integer");
}

TEST(NumberHelpers, RoundingFlagsAndLists) {
  // Halves round away from zero: 12.5 becomes 13, and -0.5 becomes -1.
  EXPECT_EQ(ext::roundToFractional(0.125, 2), 0.13);
  EXPECT_EQ(ext::roundToFractional(-0.5, 0), -1.0);
  // 1.005 has no exact double and is stored slightly below, so it rounds down.
  EXPECT_EQ(ext::roundToFractional(1.005, 2), 1.0);
  // More decimals than a double carries leave it unchanged, even when the
  // scaling overflows.
  EXPECT_EQ(ext::roundToFractional(59.25, 400), 59.25);
  EXPECT_EQ(ext::roundToFractional(1e300, 20), 1e300);
  // Infinity passes as an integer while NaN does not.
  EXPECT_TRUE(ext::isInt(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(ext::isInt(std::nan("")));
  bool ok = true;
  // 1e12 is a whole number but exceeds the int range, so the result is 0 with the flag cleared.
  EXPECT_EQ(ext::double2int(1e12, ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ext::double2int(-3.0, ok), -3);
  EXPECT_TRUE(ok);
  // For an empty list all is true and any is false.
  EXPECT_TRUE(ext::all({}));
  EXPECT_FALSE(ext::any({}));
  EXPECT_EQ(std::vector<double>({1, 2}) * 2.0, std::vector<double>({2, 4}));
  EXPECT_EQ(std::vector<double>({1, 2}) / 2.0, std::vector<double>({0.5, 1}));
}

TEST(NumberHelpers, Lookups) {
  const Pieces names{"a", "b", "c"};
  // The result is the position plus the first value: "b" is at 1, so 1 + 10 = 11. The reverse
  // lookup takes 12 - 10 = 2 and finds "c".
  EXPECT_EQ(ext::mapStringToInt("b", names, 10), 11);
  EXPECT_EQ(ext::mapIntToString(12, names, 10), "c");
  std::string trace = stderrOf([&] { EXPECT_THROW(ext::mapStringToInt("d", names, 10), ExceptionInvalidValue<std::string>); });
  // The trace lists both overloads, since the one with a first value calls the one with a list of
  // values.
  EXPECT_NE(trace.find("... called by mapStringToInt( const std::string &sStr, const std::vector<std::string> &vStr, "
                       "const std::vector<int> &vInt )\n... called by int mapStringToInt( const std::string &sStr, "
                       "const std::vector<std::string> &vStr, int iFirstValue)\n"),
            std::string::npos);
  std::string message;
  stderrOf([&] {
    try {
      // "a" is among the names, yet the call fails because the sizes of the two lists are
      // compared.
      ext::mapStringToInt("a", names, std::vector<int>{1, 2});
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(message, "Input vectors have different size. Size of vStr 3. Size of vInt 2");
}

TEST(FileHelpers, IdenticalFiles) {
  qent_test::TempDir dir;
  qent_test::writeText(dir / "a", "");
  qent_test::writeText(dir / "b", "");
  qent_test::writeText(dir / "c", "x");
  // Two empty files count as identical.
  EXPECT_TRUE(ext::areFilesIdentical(dir / "a", dir / "b"));
  EXPECT_FALSE(ext::areFilesIdentical(dir / "a", dir / "c"));
  EXPECT_TRUE(ext::isReadable(dir / "c"));
  EXPECT_FALSE(ext::isReadable(dir / "missing"));
  // The missing file is the first argument, and the trace must name that path.
  std::string trace = stderrOf([&] { ext::areFilesIdentical(dir / "missing", dir / "a"); });
  EXPECT_NE(trace.find("  file " + (dir / "missing") + " does not exist or cannot be opened.\n"), std::string::npos);
}

}  // namespace
