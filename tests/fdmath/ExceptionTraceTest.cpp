/*
 * Pins down the text that the exception classes and caller-chain helpers write to stderr,
 * character by character. Raising an exception writes a banner and a detail block, and each
 * chaining function it passes through adds a "... called by" line. Separate tests cover which
 * classes carry a what() message, how foreign exceptions are converted, and how in() and resume()
 * extend and close a trace by hand.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionBadOrder.h"
#include "fdmath/ExceptionDivisionByZero.h"
#include "fdmath/ExceptionInvalidValue.h"
#include "fdmath/ExceptionOutOfRange.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/ExceptionStringStream.h"
#include "fdmath/ExceptionStringVector.h"
#include "fdmath/ExceptionTooSmallSize.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::kBanner;
using fdmath_test::stderrOf;

namespace {

// One raise with the complete stderr text it must produce. The name becomes the gtest case name,
// so it has to be unique and made of letters, digits or underscores.
struct TraceCase {
  const char* name;
  std::function<void()> raise;
  std::string expected;
};

class ExceptionTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(ExceptionTrace, WritesItsDetailLines) {
  EXPECT_EQ(stderrOf(GetParam().raise), GetParam().expected);
}

// A comment is printed in brackets with a full stop added, and an empty one leaves no line at all.
// Lists are joined with commas, and an empty list still prints its braces.
INSTANTIATE_TEST_SUITE_P(
    Family, ExceptionTrace,
    testing::Values(
        TraceCase{"InvalidValueList",
                  [] {
                    throw ExceptionInvalidValue<std::string>("f()", "sType", std::vector<std::string>{"I", "X", "O"},
                                                             std::string("Q"), "Format type");
                  },
                  kBanner + "EXCEPTION in f() :\n  unexpected value of sType.\n    * expected values : I, X, O.\n"
                            "    * actual value   : Q.\n\n    (Format type.)\n\n"},
        TraceCase{"OutOfRangeWithComment",
                  [] { throw ExceptionOutOfRange<int>("g", "i", -3, 2, 5, "allowed range is {-size, size-1}"); },
                  kBanner + "EXCEPTION in g :\n  i is out of range.\n    * minimum expected value : -3.\n"
                            "    * maximum expected value : 2.\n    * actual value           : 5.\n\n"
                            "    (allowed range is {-size, size-1}.)\n\n"},
        TraceCase{"DivisionByZero", [] { throw ExceptionDivisionByZero("h", "dNorm", 1e-12, 0.0, ""); },
                  kBanner + "EXCEPTION in h :\n  division by zero.\n  dNorm is almost zero.\n"
                            "    * minimum allowed value :  1e-12.\n    * actual value          :  0.\n\n"},
        TraceCase{"StringStreamLeavesLineOpen",
                  [] {
                    std::ostringstream report;
                    report << "no newline";
                    // The stream's text is written as it stands: no indentation, full stop or
                    // newline is added.
                    throw ExceptionStringStream("s", report);
                  },
                  kBanner + "EXCEPTION in s :\nno newline"},
        TraceCase{"StringVectorWritesCommonPairs",
                  [] {
                    // Three names meet two values; pairs are written up to the shorter list, so
                    // "c" is dropped.
                    throw ExceptionStringVector("v", "bad", {"a", "b", "c"}, {"1", "2"}, "");
                  },
                  kBanner + "EXCEPTION in v :\n  bad.\n    * a : 1.\n    * b : 2.\n\n"},
        TraceCase{"TooSmallSizeOfEmptyList",
                  [] { throw ExceptionTooSmallSize<std::vector<std::string>>("t", "parts", 2, {}, ""); },
                  kBanner + "EXCEPTION in t :\n  size of variable parts is too small.\n"
                            "    * minimum allowed size : 2.\n    * parts.size() : 0.\n    * parts : {  }.\n\n"},
        TraceCase{"BadOrderWithoutComment",
                  [] { throw ExceptionBadOrder<unsigned long>("b", "i1", "i2", 4, 3, ""); },
                  kBanner + "EXCEPTION in b :\n  i1 should be smaller than i2\n  However, the values are: \n"
                            "     * i1 = 4\n     * i2 = 3\n\n"}),
    [](const testing::TestParamInfo<TraceCase>& param) { return std::string(param.param.name); });

TEST(ExceptionMessage, OnlyStringAndInvalidValueCarryOne) {
  // Constructing these exceptions is enough to write their trace, even though none is thrown, so
  // stderr is captured around the whole group.
  testing::internal::CaptureStderr();
  EXPECT_STREQ(ExceptionString("c", "free text", "").what(), "free text");
  EXPECT_STREQ(ExceptionInvalidValue<double>("c", "dX", 1.0, 2.5, "").what(), "Invalid value '2.5' in 'dX'");
  // The out-of-range details go to the trace only; what() is an empty text, so handlers cannot
  // rely on it.
  EXPECT_STREQ(ExceptionOutOfRange<unsigned long>("c", "n", 0, 1, 2, "").what(), "");
  testing::internal::GetCapturedStderr();
}

// A raise inside a chained body is named twice: after "EXCEPTION in" and in the
// first "... called by" line; the outer typed handler still matches.
TEST(CallerChain, AddsOneLinePerChainingFunctionAndKeepsTheType) {
  auto inner = [] {
    // The return type is spelled out because a body that only throws would be deduced as void; the
    // int shows that a result can pass through the wrapper.
    return withCallerChain("inner()", []() -> int { throw ExceptionOutOfRange<int>("inner()", "i", 0, 1, 7, ""); });
  };
  bool caught = false;
  std::string trace = stderrOf([&] {
    try {
      // The two wrappers are nested on purpose: the exception crosses both, gains a line from each
      // with the innermost first, and must still match its exact template type.
      withMathsCallerChain("outer()", inner);
    } catch (const ExceptionOutOfRange<int>&) {
      caught = true;
    }
  });
  EXPECT_TRUE(caught);
  EXPECT_EQ(trace, kBanner + "EXCEPTION in inner() :\n  i is out of range.\n    * minimum expected value : 0.\n"
                             "    * maximum expected value : 1.\n    * actual value           : 7.\n\n"
                             "... called by inner()\n... called by outer()\n");
}

TEST(CallerChain, ConvertsStandardExceptionsOnlyWhenAllHandlersApply) {
  std::string converted;
  std::string trace = stderrOf([&] {
    try {
      // at(3) on an empty vector raises std::out_of_range, an exception from outside this family.
      // The cast discards the result, which is never reached.
      withCallerChain("op()", [] { (void)std::vector<int>().at(3); });
    } catch (const ExceptionString& e) {
      converted = e.what();
    }
  });
  // The rest of the message comes from the standard library and differs between implementations,
  // so only the prefix is fixed and the full text is reused in the expected trace.
  EXPECT_EQ(converted.rfind("std::exception thrown: ", 0), 0u);
  // After a conversion op() is named as the place of the raise, and no "... called by op()" line
  // follows.
  EXPECT_EQ(trace, kBanner + "EXCEPTION in op() :\n  " + converted + ".\n\n");

  // The maths wrapper lets a standard exception through with its type unchanged, whereas the full
  // wrapper turns even a thrown int into an ExceptionString.
  EXPECT_THROW(withMathsCallerChain("op()", [] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_THROW(withCallerChain("op()", [] { throw 3; }), ExceptionString);
}

TEST(ExceptionIn, WritesArgumentsCommentAndClosingRule) {
  std::string trace = stderrOf([] {
    try {
      throw ExceptionString("r", "m", "");
    } catch (const Exception& e) {
      try {
        // in() adds its lines and then throws again, so each further step has to sit in a handler
        // of its own, nested in the previous one.
        e.in("c1", "x", "1", "hint");
      } catch (const Exception& e2) {
        try {
          // Several names switch the heading to the plural, and "c" is dropped because it has no
          // value.
          e2.in("c2", {"a", "b", "c"}, {"1", "2"}, "");
        } catch (const Exception& e3) {
          try {
            // An empty name suppresses the whole argument block, although a value is given; only
            // the caller line remains.
            e3.in("c3", "", "v", "");
          } catch (const Exception& e4) {
            // resume() ends the chain: it writes its caller line and then the banner again as a
            // closing rule, which in() never does.
            e4.resume("c4");
          }
        }
      }
    }
  });
  EXPECT_EQ(trace, kBanner + "EXCEPTION in r :\n  m.\n\n... called by c1\n  with input argument:\n    * x : 1.\n\n"
                             "    (hint.)\n\n... called by c2\n  with input arguments:\n    * a : 1.\n    * b : 2.\n\n"
                             "... called by c3\n... called by c4\n" +
                       kBanner);
}

}  // namespace
