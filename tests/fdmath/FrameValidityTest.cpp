#include <gtest/gtest.h>

#include "fdmath/ExceptionString.h"
#include "fdmath/FrameValidity.h"
#include "tests/fdmath/StderrCapture.h"

using fdmath_test::QuietTrace;
using fdmath_test::stderrOf;

namespace {

FrameValidity bounded(double start, double end) { return FrameValidity(true, Time(start), Time(end)); }
FrameValidity unbounded(double start, double end) { return FrameValidity(false, Time(start), Time(end)); }

struct IntersectionCase {
  const char* name;
  FrameValidity a, b, expected;
};

class Intersections : public testing::TestWithParam<IntersectionCase> {};

TEST_P(Intersections, EitherOrderGivesTheSameValidity) {
  const IntersectionCase c = GetParam();
  EXPECT_TRUE(c.a.intersect(c.b) == c.expected);
  EXPECT_TRUE(intersectFrameValidity(c.b, c.a) == c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Validities, Intersections,
    testing::Values(IntersectionCase{"Touching", bounded(1, 2), bounded(2, 3), bounded(2, 2)},
                    IntersectionCase{"Overlapping", bounded(1, 3), bounded(2, 4), bounded(2, 3)},
                    IntersectionCase{"BoundedAndUnbounded", bounded(1, 3), unbounded(5, 6), bounded(1, 3)},
                    IntersectionCase{"BothUnbounded", unbounded(1, 2), unbounded(3, 4), unbounded(0, 0)}),
    [](const testing::TestParamInfo<IntersectionCase>& param) { return std::string(param.param.name); });

TEST(FrameValidity, ListIntersectionAndEquality) {
  EXPECT_TRUE(intersectFrameValidity({bounded(0, 10), unbounded(0, 0), bounded(2, 12)}) == bounded(2, 10));
  EXPECT_TRUE(intersectFrameValidity({bounded(0, 10)}) == bounded(0, 10));
  EXPECT_TRUE(unbounded(1, 2) != unbounded(3, 4));
}

using FrameValidityFailures = QuietTrace;

TEST_F(FrameValidityFailures, EmptyOrReversedIntervals) {
  EXPECT_THROW(bounded(2, 1), ExceptionString);
  EXPECT_THROW(unbounded(2, 1), ExceptionString);
  EXPECT_THROW(bounded(1, 2).intersect(bounded(3, 4)), ExceptionString);
  try {
    intersectFrameValidity(std::vector<FrameValidity>{});
    ADD_FAILURE() << "empty list accepted";
  } catch (const ExceptionString& e) {
    EXPECT_EQ(std::string(e.what()).rfind("std::exception thrown: ", 0), 0u);
  }
}

TEST(FrameValidityTrace, DisjointIntervalsNameTheIntersection) {
  const std::string trace = stderrOf([] { bounded(1, 2).intersect(bounded(3, 4)); });
  EXPECT_NE(trace.find("  _tStart must be less than or equal to _tEnd."), std::string::npos) << trace;
  EXPECT_NE(trace.find("... called by FrameValidity FrameValidity::intersect(const FrameValidity &fVal) const"),
            std::string::npos)
      << trace;
}

}  // namespace
