/*
 * Checks how ext::toString writes integers, reals, strings and maths types under format codes in
 * the style of Fortran edit descriptors. Tables hold the calls as functions, so a call runs inside
 * its test, where a refusal can be caught, and not while the cases are registered. The failure
 * table compares both the message and the callers at the end of the trace. The last tests cover
 * very large widths and digit counts, up to and beyond the cap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <type_traits>

#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/Matrix.h"
#include "fdmath/stdExtension.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/support/TestNames.h"

using fdmath_test::kBanner;
using fdmath_test::stderrOf;

namespace {

struct TextCase {
  std::string name;  // the value and the code
  std::function<std::string()> write;
  std::string expected;
};

// Shared by the integer and real tables, whose different value types are hidden behind the stored
// function.
class ValueText : public testing::TestWithParam<TextCase> {};

TEST_P(ValueText, WritesUnderTheCode) { EXPECT_EQ(GetParam().write(), GetParam().expected); }

// The value's type in a case name: -1 and -1L are two cases.
template <class T>
const char* typeWord() {
  if constexpr (std::is_same_v<T, int>) return "int";
  if constexpr (std::is_same_v<T, long>) return "long";
  if constexpr (std::is_same_v<T, unsigned>) return "unsigned";
  if constexpr (std::is_same_v<T, unsigned long>) return "unsignedLong";
  if constexpr (std::is_same_v<T, float>) return "float";
  if constexpr (std::is_same_v<T, double>) return "double";
  return "text";
}

// The lambda copies the value and the code because it runs long after this call has returned. The
// type goes into the case name so that equal values of different types stay distinct.
template <class T>
TextCase textCase(T value, const std::string& code, const std::string& expected) {
  return TextCase{qent_test::words(typeWord<T>(), value, code), [value, code] { return ext::toString<T>(value, code); },
                  expected};
}

// In I5.3 the first number is the width and the second the least number of digits. A sign uses up
// one of those digits, so -7 becomes "  -07" and not " -007". The 0 in I05 does not cause zero
// filling. In base 16 a negative number shows the bits of its type, eight digits for an int and
// sixteen for a 64-bit long.
INSTANTIATE_TEST_SUITE_P(Integers, ValueText,
                         testing::Values(textCase(42, "", "42"), textCase(-42, "", "-42"),
                                         textCase(std::numeric_limits<unsigned long>::max(), "", "18446744073709551615"),
                                         textCase(42, "I5", "   42"), textCase(-42, "I5", "  -42"), textCase(42, "I05", "   42"),
                                         textCase(5, "I2.2", "05"), textCase(-7, "I2.2", "-7"), textCase(7, "I3.3", "007"),
                                         textCase(42, "I5.3", "  042"), textCase(-7, "I5.3", "  -07"), textCase(255, "X4", "  FF"),
                                         textCase(255, "x4", "  ff"), textCase(8, "O4", "  10"), textCase(-1, "X", "FFFFFFFF"),
                                         textCase(-1L, "X", "FFFFFFFFFFFFFFFF"), textCase(12u, "(I3)", " 12")),
                         qent_test::namedBy([](const TextCase& c) { return c.name; }));

// Ties go to the even digit under F, so 2.5 in F3 gives "2.", but away from zero under I, where it
// gives 3. E keeps the mantissa below 1 and ES between 1 and 10, and a trailing E3 sets three
// exponent digits. A 0 before the width fills with zeros after the sign. Strings are aligned to
// the right whatever the letter.
INSTANTIATE_TEST_SUITE_P(
    Reals, ValueText,
    testing::Values(textCase(1234.5678, "", "1234.57"), textCase(2.0, "", "2"), textCase(0.00001, "", "1e-05"),
                    textCase(123456789.0, "", "1.23457e+08"), textCase(12.5, "F6.2", " 12.50"), textCase(0.125, "F5.2", " 0.12"),
                    textCase(12.7, "F6", "   13."), textCase(2.5, "F3", " 2."), textCase(-1.5, "F06.2", "-01.50"),
                    textCase(1.5, "F", "1.500000"), textCase(2.5, "I3", "  3"), textCase(-2.5, "I3", " -3"),
                    textCase(1000.4, "I", "1000"), textCase(0.5, "E10.3", " 0.500E+00"), textCase(0.0625, "E10.3", " 0.625E-01"),
                    textCase(0.0, "E10.3", " 0.000E+00"), textCase(1234.0, "E12.4", "  0.1234E+04"),
                    textCase(1234.0, "e12.4", "  0.1234e+04"), textCase(1234.0, "E12.4E3", " 0.1234E+004"),
                    textCase(-1.5, "E011.3", "-00.150E+01"), textCase(1234.0, "E", "0.123400E+04"),
                    textCase(1234.0, "E8.1", " 0.1E+04"), textCase(1234.0, "ES12.4", "  1.2340E+03"),
                    textCase(1234.0, "es12.4", "  1.2340e+03"), textCase(1234.0, "ES12.4E3", " 1.2340E+003"),
                    textCase(1234.0, "ES", "1.234000E+03"), textCase(0.1f, "F12.10", "0.1000000015"),
                    textCase(std::string("abc"), "A10", "       abc"), textCase(std::string("abc"), "A", "abc"),
                    textCase(std::string("abc"), "I10", "       abc")),
    qent_test::namedBy([](const TextCase& c) { return c.name; }));

// The code I5 leaves no mark on the elements, and an empty matrix still gets the two inner blanks.
TEST(ValueText, MathsTypesIgnoreTheFormat) {
  EXPECT_EQ(ext::toString(Vector({1, 2.5}), "I5"), "{ 1, 2.5 }");
  EXPECT_EQ(ext::toString(std::vector<bool>{true, false}, ""), "{ 1, 0 }");
  EXPECT_EQ(ext::toString(Matrix(), ""), "{  }");
}

struct FailureCase {
  std::function<void()> write;
  std::string message;
  // Innermost caller first, matching the order in which the trace grows as the exception passes
  // outwards.
  std::vector<std::string> chain;  // the "... called by" texts in order
};

class ValueTextFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ValueTextFailure, ReportsAndChains) {
  // Filled inside the lambda, since stderrOf hands back the trace but not the exception.
  std::string message;
  std::string trace = stderrOf([&] {
    try {
      GetParam().write();
    } catch (const Exception& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(message, GetParam().message);
  std::string expectedChain;
  for (const std::string& caller : GetParam().chain) {
    expectedChain += "... called by " + caller + "\n";
  }
  // Stops the test if the trace is too short: the unsigned subtraction below would wrap around and
  // substr would throw.
  ASSERT_GE(trace.size(), expectedChain.size());
  EXPECT_EQ(trace.substr(trace.size() - expectedChain.size()), expectedChain) << trace;
}

// These texts are compared with the trace character by character, so they have to follow its
// wording and spelling exactly.
const std::string kIntegerChain = "std::string toString(int iValue, const std::string &sFormat)";
const std::string kRealChain = "std::string realToString(const T &t, const std::string &sFormat)";
const std::string kFormatChain =
    "getFormat(const std::string &sFormat, std::str &sType, bool $bFill, unsigned int iNb1, unsigned int iNb2, "
    "unsigned int iNb3)";

// 1.0e100 is 0.1E+101 in this notation. The exponent is written by the integer writer under I2.2,
// which cannot hold 101, so the message speaks of an integer and the chain names both writers. A
// bare E or ES uses a default number of digits, but one with a width must state the digits as
// well, so E12 is refused. For F3.5 on an integer the digit count is refused before the letter.
INSTANTIATE_TEST_SUITE_P(
    Writers, ValueTextFailure,
    testing::Values(
        FailureCase{[] { ext::toString(12345, "I5.3"); },
                    "Input integer 12345 cannot be represented with the format: I5.3",
                    {kIntegerChain}},
        FailureCase{[] { ext::toString(123, "I2"); },
                    "Input integer 123 cannot be represented with the format: I2",
                    {kIntegerChain}},
        FailureCase{[] { ext::toString(1, "I3.5"); },
                    "Minimum nuber of digits cannot be longer than the width. Format: I3.5",
                    {kIntegerChain}},
        FailureCase{[] { ext::toString(1, "F3.5"); },
                    "Minimum nuber of digits cannot be longer than the width. Format: F3.5",
                    {kIntegerChain}},
        FailureCase{[] { ext::toString(1UL, "i5"); }, "Invalid value 'i' in 'sType'", {kIntegerChain}},
        FailureCase{[] { ext::toString(1, "F10."); }, "Not appropiate format code F10.", {kFormatChain, kIntegerChain}},
        FailureCase{[] { ext::toString(std::string("abc"), "A2"); },
                    "Input string \"abc\" cannot be represented with the format: A2",
                    {"std::string stringToString(const T &t, const std::string &sFormat)"}},
        FailureCase{[] { ext::toString(1234.0, "F5.2"); },
                    "Input double 1234 cannot be represented with the format: F5.2",
                    {kRealChain}},
        FailureCase{[] { ext::toString(1.0e100, "E12.4"); },
                    "Input integer 101 cannot be represented with the format: I2.2",
                    {kIntegerChain, kRealChain}},
        FailureCase{[] { ext::toString(1.0, "E12"); }, "Wrong format specifier: E12", {kRealChain}},
        FailureCase{[] { ext::toString(1.0, "ES12"); }, "Wrong format specifier: ES12", {kRealChain}},
        FailureCase{[] { ext::toString(1.0, "10.3"); }, "Invalid value '' in 'sType'", {kRealChain}}),
    qent_test::namedBy([](const FailureCase& c) { return c.message; }));

// Digit counts up to the cap of format codes: the digits past a real's exact
// expansion are zeros, and a count that cannot fit the width is refused
// before any text is built.
TEST(ValueText, LargeDigitCountsShowTheExactExpansion) {
  // The width is filled exactly by "0." and 998 decimals. The double nearest to 0.1 has 55
  // decimals, so from position 60 on there are only zeros.
  const std::string fixed = ext::toString(0.1, "F1000.998");
  ASSERT_EQ(fixed.size(), 1000u);
  EXPECT_EQ(fixed.substr(0, 22), "0.10000000000000000555");
  EXPECT_EQ(fixed.find_first_not_of('0', 60), std::string::npos);
  std::ostringstream exact;
  exact << std::fixed << std::setprecision(998) << 0.1;
  EXPECT_EQ(fixed, exact.str());
  // Width 0 means as wide as needed: "0.", 1000 digits and "E+04" make 1006 characters.
  const std::string mantissa = ext::toString(1234.0, "E0.1000");
  ASSERT_EQ(mantissa.size(), 1006u);
  EXPECT_EQ(mantissa.substr(0, 6), "0.1234");
  EXPECT_EQ(mantissa.substr(mantissa.size() - 5), "0E+04");
  const std::string scientific = ext::toString(1234.0, "ES0.1000E2");
  EXPECT_EQ(scientific.substr(scientific.size() - 5), "0E+03");
  EXPECT_EQ(scientific.size(), 1006u);
  // Captured by hand because just the following refusals write a trace, and the test goes on
  // afterwards.
  testing::internal::CaptureStderr();
  EXPECT_THROW(ext::toString(1.0, "F5.100"), ExceptionString);
  // Beyond the cap nothing is built: the format error at once.
  EXPECT_THROW(ext::toString(0.1, "F30002.30000"), ExceptionString);
  EXPECT_THROW(ext::toString(1, "I2000000000"), ExceptionString);
  // One past the cap; a count of 1000 is still accepted above.
  EXPECT_THROW(ext::toString(std::string("a"), "A1001"), ExceptionString);
  testing::internal::GetCapturedStderr();
  // Infinity has no decimals, so the digit count that would not fit a finite number is ignored and
  // only the width applies.
  EXPECT_EQ(ext::toString(std::numeric_limits<double>::infinity(), "F6.5"), "   inf");
}

// A wide field is filled by hand (a stream would stage it on the stack).
TEST(ValueText, WideIntegerFieldsAreFilled) {
  const std::string wide = ext::toString(-7, "I1000.900");
  ASSERT_EQ(wide.size(), 1000u);
  // The sign counts among the 900 digits, so 100 blanks come first, then the minus at position 100
  // and 899 digits.
  EXPECT_EQ(wide.substr(99, 4), " -00");
  EXPECT_EQ(wide.substr(wide.size() - 2), "07");
  EXPECT_EQ(ext::toString(255, "X1000").substr(998), "FF");
}

// X is valid for integers, so its refusal here shows that reals have their own list. The layout of
// the trace, blank lines included, is part of the check.
TEST(ValueText, RealTypeErrorListsTheRealTypes) {
  std::string trace = stderrOf([] { ext::toString(1.0, "X5"); });
  EXPECT_NE(trace.find("    * expected values : F, E, e, ES, es.\n    * actual value   : X.\n\n    (Format type.)\n"),
            std::string::npos);
}

}  // namespace
