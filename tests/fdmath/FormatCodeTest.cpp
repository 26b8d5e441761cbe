/*
 * Checks how getFormat splits a format code such as "E12.4E3" into type letters, a zero-fill flag,
 * a width, a digit count and an exponent digit count. One table holds accepted codes, another the
 * refused ones with their message and the caller line added to the trace. The last test covers the
 * predicates that classify a code by its type letters.
 */
#include <gtest/gtest.h>

#include "fdmath/ExceptionString.h"
#include "fdmath/cmdFormat.h"
#include "fdmath/stdExtension.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TestNames.h"

using fdmath_test::kBanner;
using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

// A code and the five outputs expected from it. Where a count is absent the expected value is 0,
// and fill is true only for a leading zero in the width or when no digits follow the letters.
struct FormatCase {
  std::string code;
  std::string type;
  bool fill;
  unsigned int width;
  unsigned int digits;
  unsigned int exponentDigits;
};

class GetFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(GetFormat, SplitsTheCode) {
  const FormatCase& c = GetParam();
  std::string sType = "unset";
  bool bFill = true;  // left alone by a code without digits
  // The 9s are markers: a missing count must be overwritten with 0, not left as the caller had it.
  unsigned int iNb1 = 9;
  unsigned int iNb2 = 9;
  unsigned int iNb3 = 9;
  getFormat(c.code, sType, bFill, iNb1, iNb2, iNb3);
  EXPECT_EQ(sType, c.type);
  EXPECT_EQ(bFill, c.fill);
  EXPECT_EQ(iNb1, c.width);
  EXPECT_EQ(iNb2, c.digits);
  EXPECT_EQ(iNb3, c.exponentDigits);
}

// "I05" gives width 5 with fill, the zero being a flag. Outer brackets are removed only if the
// code starts with one: the blank in " (F10.3)" keeps the bracket in the type, and the digits then
// read as 0. Letters before the digit count are skipped, so "F10.x3" gives 3, but letters after it
// make the count 0. The exponent mark is a capital E, so "e12.4e3" yields neither digits nor
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Codes, GetFormat,
    testing::Values(FormatCase{"I5", "I", false, 5, 0, 0}, FormatCase{"I05", "I", true, 5, 0, 0},
                    FormatCase{"F10.3", "F", false, 10, 3, 0}, FormatCase{"E12.4E3", "E", false, 12, 4, 3},
                    FormatCase{"ES15.7", "ES", false, 15, 7, 0}, FormatCase{"I5E2", "I", false, 5, 0, 2},
                    FormatCase{"(F10.3)", "F", false, 10, 3, 0}, FormatCase{" (F10.3)", " (F", false, 10, 0, 0},
                    FormatCase{"A", "A", true, 0, 0, 0}, FormatCase{"", "", true, 0, 0, 0},
                    FormatCase{"12", "", false, 12, 0, 0}, FormatCase{"F10.x3", "F", false, 10, 3, 0},
                    FormatCase{"F10.3x", "F", false, 10, 0, 0}, FormatCase{"E12.4E3x", "E", false, 12, 4, 0},
                    FormatCase{"e12.4e3", "e", false, 12, 0, 0}, FormatCase{"F03.0", "F", true, 3, 0, 0}),
    qent_test::namedBy([](const FormatCase& c) { return "code " + qent_test::spelt(c.code); }));

struct BadCode {
  std::string code;
  std::string message;
};

class GetFormatErrors : public testing::TestWithParam<BadCode> {};

TEST_P(GetFormatErrors, RaiseWithOneChainLine) {
  std::string message;
  std::string trace = stderrOf([&] {
    std::string sType;
    bool bFill = false;
    unsigned int a = 0;
    unsigned int b = 0;
    unsigned int c = 0;
    try {
      getFormat(GetParam().code, sType, bFill, a, b, c);
    } catch (const ExceptionString& e) {
      // The message stays empty if nothing is raised, and the comparison below then fails.
      message = e.what();
    }
  });
  EXPECT_EQ(message, GetParam().message);
  EXPECT_NE(trace.find("\n... called by getFormat(const std::string &sFormat, std::str &sType, bool $bFill, "
                       "unsigned int iNb1, unsigned int iNb2, unsigned int iNb3)\n"),
            std::string::npos);
}

// Messages quote the code after its brackets are removed. Two limits apply in turn: 2147483648 is
// one more than a 32-bit int holds and is not recognised as an integer, while 2000000000 fits but
// exceeds the cap of 1000. The cap covers width, digits and exponent digits alike, with 1001 as
// the first value refused.
INSTANTIATE_TEST_SUITE_P(Codes, GetFormatErrors,
                         testing::Values(BadCode{"F10.", "Not appropiate format code F10."},
                                         BadCode{"F10.E2", "Not appropiate format code F10.E2"},
                                         BadCode{"(E12.4E)", "Not appropiate format code E12.4E"},
                                         BadCode{"I5x", "5x not recognised as integer"},
                                         BadCode{"I2147483648", "2147483648 not recognised as integer"},
                                         // Widths and counts are capped: one code must not ask
                                         // for gigabytes of text.
                                         BadCode{"I2000000000",
                                                 "2000000000 exceeds the largest count of a format code (1000): "
                                                 "I2000000000"},
                                         BadCode{"(F20.1001)",
                                                 "1001 exceeds the largest count of a format code (1000): F20.1001"},
                                         BadCode{"ES20.5E1001",
                                                 "1001 exceeds the largest count of a format code (1000): "
                                                 "ES20.5E1001"},
                                         BadCode{"(I5", "String delimiter not found"}),
                         qent_test::namedBy([](const BadCode& c) { return "code " + qent_test::spelt(c.code); }));

TEST(FormatPredicates, ClassifyByTypeLetters) {
  EXPECT_TRUE(ext::isFormatReal("E12"));
  EXPECT_TRUE(ext::isFormatInteger("X4"));
  // Type letters are compared in their exact case and as a whole, so neither "i5" nor "IX" counts
  // as an integer format although "I" and "X" do.
  EXPECT_FALSE(ext::isFormatInteger("i5"));
  EXPECT_FALSE(ext::isFormatInteger("IX"));
  EXPECT_TRUE(ext::isFormatString("A20"));
  EXPECT_FALSE(ext::isFormatString(""));
  // A malformed code makes the predicate raise instead of returning false, so callers need to
  // expect an exception. The inner EXPECT_THROW catches it while stderrOf still collects the
  // trace.
  std::string trace = stderrOf([] { EXPECT_THROW(ext::isFormatInteger("F10."), ExceptionString); });
  EXPECT_NE(trace.find("... called by bool isIntegerFormat( const std::string &sFormat )\n"), std::string::npos);
}

}  // namespace
