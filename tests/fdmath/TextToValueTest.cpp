/*
 * Checks how ext::fromString turns text into integers, bools, reals and strings under a format
 * code. A table drives the int cases, where the code picks the number base, and single tests cover
 * other widths, the word list for bool and the real types. Refusals write a trace to standard
 * error, so stderrOf captures it where the trace or message is examined, and the QuietTrace
 * fixture does so where only the exception type counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/stdExtension.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TestNames.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

struct IntegerCase {
  std::string text;
  std::string code;
  // Wider than the int being read, so the comparison happens in long long and negative results
  // keep their sign.
  long long expected;
};

class IntegerReading : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerReading, ReadsInTheCodesBase) {
  EXPECT_EQ(ext::fromString<int>(GetParam().text, GetParam().code), GetParam().expected);
}

// Reading stops at the first character that is no digit of the base, so 3.9 gives 3. Decimal
// values beyond int clamp to the nearest limit, while ffffffff in base 16 fills the 32 bits and
// gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerReading,
    testing::Values(IntegerCase{" 42 ", "", 42}, IntegerCase{"42abc", "I", 42}, IntegerCase{"3.9", "I", 3},
                    IntegerCase{"abc", "I", 0}, IntegerCase{"99999999999", "I", std::numeric_limits<int>::max()},
                    IntegerCase{"-99999999999", "", std::numeric_limits<int>::min()}, IntegerCase{"ff", "X", 255},
                    IntegerCase{"FF", "x", 255}, IntegerCase{"0xff", "X", 255}, IntegerCase{"17", "O", 15},
                    IntegerCase{"ffffffff", "X", -1}, IntegerCase{"12", "(I5)", 12}, IntegerCase{"12", "I05", 12},
                    // No digit at all reads as 0 in every base, the empty text included.
                    IntegerCase{"", "", 0}, IntegerCase{"", "X", 0}, IntegerCase{"   ", "O", 0},
                    IntegerCase{"zz", "x", 0}),
    qent_test::namedBy([](const IntegerCase& c) { return qent_test::words("text", c.text, "code", c.code); }));

TEST(IntegerReading, OtherTypesAndWidths) {
  EXPECT_EQ(ext::fromString<unsigned int>("-1", "I"), std::numeric_limits<unsigned int>::max());
  EXPECT_EQ(ext::fromString<long long>("ffffffffffffffff", "X"), -1LL);
  EXPECT_EQ(ext::fromString<unsigned long>("", "O"), 0UL);
}

TEST(IntegerReading, UnknownTypeChainsOnce) {
  std::string trace = stderrOf([] { EXPECT_THROW(ext::fromString<int>("12", "F"), ExceptionInvalidValue<std::string>); });
  EXPECT_NE(trace.find("    * expected values : I, X, x, O.\n"), std::string::npos);
  const std::string chain = "... called by T integerFromString( const T &t, const std::string &sFormat)\n";
  EXPECT_EQ(trace.substr(trace.size() - chain.size()), chain);
}

TEST(BoolReading, WordTable) {
  for (const char* yes : {"TRUE", "Yes", "Y", "1", "t"}) {
    EXPECT_TRUE(ext::fromString<bool>(yes, "")) << yes;
  }
  for (const char* no : {"F", "No", "0", "false", "n"}) {
    EXPECT_FALSE(ext::fromString<bool>(no, "")) << no;
  }
  // Declared outside the lambda because stderrOf swallows the exception and returns just the
  // trace. The leading blank makes the word unknown here, although integers and reals skip it.
  std::string message;
  stderrOf([&] {
    try {
      ext::fromString<bool>(" true", "");
    } catch (const ExceptionString& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(message, "std::string \" true\" cannot be parsed to bool");
}

using RealReadingFailures = QuietTrace;

TEST(RealReading, IgnoresTheCode) {
  EXPECT_EQ(ext::fromString<double>("2.5", "I5"), 2.5);
  EXPECT_EQ(ext::fromString<double>(" 1e3 ", ""), 1000.0);
  // Overflow gives infinity and is not refused.
  EXPECT_TRUE(std::isinf(ext::fromString<double>("1e999", "")));
  EXPECT_TRUE(std::isnan(ext::fromString<double>("nan", "")));
  // The expected value is the double 0.1 widened, so the digits a wider long double could hold are
  // not kept.
  EXPECT_EQ(ext::fromString<long double>("0.1", ""), static_cast<long double>(0.1));
  EXPECT_EQ(ext::fromString<std::string>("  a b  ", ""), "  a b  ");
}

// Blanks around a number are accepted, but a carriage return is not. Empty text is refused too,
// whereas the integer readers give 0 for it.
TEST_F(RealReadingFailures, RefusesTrailingText) {
  for (const char* bad : {"1.5\r", "1.5 x", "", ","}) {
    EXPECT_THROW(ext::fromString<double>(bad, ""), ExceptionString) << bad;
  }
}

}  // namespace
