/*
 * Checks curves fitted between a start and an end state, in one segment or in three with a
 * constant-rate coast in the middle. Worked cases compare the stored coefficients with fractions
 * solved by hand; other cases evaluate a fit at its ends and on both sides of its breaks. The
 * failure cases compare exception texts literally, so rewording a message in the library breaks
 * them. The last case changes the times of a finished fit and relies on its coefficients being
 * kept in normalised time, (t - ti) / (tf - ti).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "fdmath/ExceptionInvalidSize.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/OneSegmentAccConstFit.h"
#include "fdmath/OneSegmentFit.h"
#include "fdmath/OneSegmentRateConstFit.h"
#include "fdmath/ThreeSegmentAccContFit.h"
#include "fdmath/ThreeSegmentFit.h"
#include "fdmath/Vector.h"
#include "fdmath/Vector3dd.h"
#include "fdmath/Vectord.h"
#include "tests/fdmath/StderrCapture.h"
#include "tests/fdmath/WhatOf.h"

using fdmath_test::QuietTrace;
using fdmath_test::whatOf;

namespace {

// Exposes the coefficients of a fit for the worked cases.
template <class Fit>
class CoefficientsOf : public Fit {
public:
  using Fit::Fit;
  // The base depends on the template parameter, so the inherited name is found only through
  // this->.
  const Matrix& coefficients() const { return this->coeff; }
};


// Each row holds one dimension of the state. The tolerance is relative above 1 and absolute below:
// 192 is checked to 1.92e-10, a zero to 1e-12. The column check must come first, as it keeps the
// loop inside the row; when it fails it leaves only this helper, and the calling test goes on.
void expectRowNear(const Matrix& coeff, std::size_t row, const std::vector<double>& expected) {
  ASSERT_EQ(coeff.ncols(), expected.size());
  for (std::size_t j = 0; j < expected.size(); ++j) {
    EXPECT_NEAR(coeff.at(row, j), expected[j], 1e-12 * std::max(1.0, std::fabs(expected[j]))) << "c" << j;
  }
}

const Vectord kRest{Vector{0.0}, Vector{0.0}};
const Vectord kOneAtRest{Vector{1.0}, Vector{0.0}};

TEST(ThreeSegmentFit, WorkedCoefficients) {
  const CoefficientsOf<ThreeSegmentFit> fit(0.0, 0.1, 0.9, 1.0, kRest, kOneAtRest);
  // Columns are three for the first parabola, two for the coast and three for the last parabola,
  // lowest power first. At 0.1 the parabola gives 50/9 x 0.01 = 1/18 with slope 10/9, and the
  // coast gives -1/18 + 1/9 = 1/18 with the same slope.
  expectRowNear(fit.coefficients(), 0, {0, 0, 50.0 / 9, -1.0 / 18, 10.0 / 9, -41.0 / 9, 100.0 / 9, -50.0 / 9});
  // A coast of zero length is accepted.
  const CoefficientsOf<ThreeSegmentFit> noCoast(0.0, 0.5, 0.5, 1.0, kRest, kOneAtRest);
  // Both parabolas meet at 0.5 with value 0.5 and slope 2; the coast's line still fills its two
  // columns.
  expectRowNear(noCoast.coefficients(), 0, {0, 0, 2, -0.5, 2, -1, 4, -2});
}

TEST(ThreeSegmentAccContFit, WorkedCoefficients) {
  const std::vector<Vector> ini{Vector{0.0}, Vector{0.0}, Vector{0.0}};
  const std::vector<Vector> end{Vector{1.0}, Vector{0.0}, Vector{0.0}};
  const CoefficientsOf<ThreeSegmentAccContFit> fit(0.0, 0.25, 0.75, 1.0, ini, end);
  // Here the outer segments are quartics, so the columns are five, two and five. At 0.25 the first
  // gives 1/3 - 1/6 = 1/6, slope 4 - 8/3 = 4/3 and acceleration 32 - 32 = 0, which joins the coast
  // without a jump.
  expectRowNear(fit.coefficients(), 0,
                {0, 0, 0, 64.0 / 3, -128.0 / 3, -1.0 / 6, 4.0 / 3, 67.0 / 3, -320.0 / 3, 192, -448.0 / 3, 128.0 / 3});
}

TEST(ThreeSegmentFit, ContinuousAcrossBreaksAndMatchingAtEnds) {
  const Vectord ini{Vector{0.1, -0.2, 1.0}, Vector{0.5, 0.0, -1.0}};
  const Vectord end{Vector{2.0, 0.3, 0.0}, Vector{-0.5, 0.2, 0.0}};
  const ThreeSegmentFit fit(10.0, 12.0, 17.0, 20.0, ini, end);
  const Vectord atStart = fit.getStated(10.0), atEnd = fit.getStated(20.0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(atStart.getV()[k], ini.getV()[k], 1e-12);
    EXPECT_NEAR(atStart.getVd()[k], ini.getVd()[k], 1e-12);
    EXPECT_NEAR(atEnd.getV()[k], end.getV()[k], 1e-12);
    EXPECT_NEAR(atEnd.getVd()[k], end.getVd()[k], 1e-12);
    // One evaluation at the break would see a single segment, so both sides are sampled. Over the
    // 2e-9 s between them the curve itself moves far less than the 1e-7 allowed, and a real jump
    // would stand out.
    for (double tb : {12.0, 17.0}) {
      const Vectord before = fit.getStated(tb - 1e-9), after = fit.getStated(tb + 1e-9);
      EXPECT_NEAR(before.getV()[k], after.getV()[k], 1e-7);
      EXPECT_NEAR(before.getVd()[k], after.getVd()[k], 1e-7);
    }
  }
  EXPECT_EQ(fit.getBlockBorders(), (std::vector<double>{10.0, 12.0, 17.0, 20.0}));
}

TEST(ThreeSegmentAccContFit, ReproducesBoundaryAccelerationsAndIsSmooth) {
  const std::vector<Vector> ini{Vector{0.0, 1.0, 2.0}, Vector{0.1, 0.0, -0.1}, Vector{0.02, -0.01, 0.0}};
  const std::vector<Vector> end{Vector{1.0, 0.0, 2.5}, Vector{0.0, 0.2, 0.0}, Vector{-0.03, 0.0, 0.01}};
  const ThreeSegmentAccContFit fit(0.0, 3.0, 7.0, 10.0, ini, end);
  const Vector3dd atStart = fit.getStatedd(0.0), atEnd = fit.getStatedd(10.0);
  EXPECT_NEAR(atStart._vdd.x, 0.02, 1e-12);
  EXPECT_NEAR(atStart._vdd.y, -0.01, 1e-12);
  EXPECT_NEAR(atEnd._vdd.x, -0.03, 1e-12);
  EXPECT_NEAR(atEnd._vdd.z, 0.01, 1e-12);
  // Unlike the parabolic fit, whose acceleration jumps at the breaks, this one must also keep the
  // acceleration continuous there.
  for (double tb : {3.0, 7.0}) {
    const Vector3dd before = fit.getStatedd(tb - 1e-9), after = fit.getStatedd(tb + 1e-9);
    EXPECT_NEAR(before._vdd.x, after._vdd.x, 1e-7);
    EXPECT_NEAR(before._vd.y, after._vd.y, 1e-7);
  }
}

TEST(OneSegmentFits, EvaluateToTheirBoundaryStates) {
  const Vectord ini{Vector{0.0, 1.0, -2.0}, Vector{0.5, 0.0, 1.0}};
  const Vectord end{Vector{1.0, 3.0, 0.0}, Vector{0.0, -1.0, 2.0}};
  const OneSegmentFit cubic(2.0, 4.0, ini, end);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(cubic.getStated(2.0).getV()[k], ini.getV()[k], 1e-12);
    EXPECT_NEAR(cubic.getStated(2.0).getVd()[k], ini.getVd()[k], 1e-12);
    EXPECT_NEAR(cubic.getStated(4.0).getV()[k], end.getV()[k], 1e-12);
    EXPECT_NEAR(cubic.getStated(4.0).getVd()[k], end.getVd()[k], 1e-12);
  }
  const OneSegmentRateConstFit line(0.0, 2.0, Vector{1.0, 0.0, 4.0}, Vector{3.0, 1.0, 0.0});
  // The rate is the difference over the duration: x (3 - 1) / 2 = 1, z (0 - 4) / 2 = -2, the same
  // at any time inside.
  const Vector3dd s = line.getStatedd(0.7);
  EXPECT_NEAR(s._vd.x, 1.0, 1e-15);
  EXPECT_NEAR(s._vd.z, -2.0, 1e-15);
  EXPECT_EQ(s._vdd, Vector3());
  EXPECT_EQ(line.getBlockBorders(), (std::vector<double>{0.0, 2.0}));
}

// With constant acceleration the mean of the two slopes times the duration must equal the
// distance, so the end slope is not free: (0 + 2) / 2 x 1 = 1 here.
TEST(OneSegmentAccConstFit, AcceptsOnlyAConsistentEndSlope) {
  const Vectord ini{Vector{0.0, 0.0, 0.0}, Vector{0.0, 0.0, 0.0}};
  const CoefficientsOf<OneSegmentAccConstFit> fit(0.0, 1.0, ini, Vectord{Vector{1.0, 0.0, 0.0}, Vector{2.0, 0.0, 0.0}});
  expectRowNear(fit.coefficients(), 0, {0, 0, 1, 0});
  EXPECT_NEAR(fit.getStatedd(0.3)._vdd.x, 2.0, 1e-12);
  // A duration other than 1 shows that derivatives are scaled back to real time: 4 x² in
  // normalised time has second derivative 8, divided by 2² gives 2.
  const OneSegmentAccConstFit longer(0.0, 2.0, ini, Vectord{Vector{4.0, 0.0, 0.0}, Vector{4.0, 0.0, 0.0}});
  EXPECT_NEAR(longer.getStatedd(1.5)._vdd.x, 2.0, 1e-12);
}

using BoundaryFitFailures = QuietTrace;

TEST_F(BoundaryFitFailures, ConstructionChecksAndMessages) {
  const Vectord one{Vector{0.0}, Vector{0.0}};
  const Vectord two{Vector{0.0, 1.0}, Vector{0.0, 0.0}};
  EXPECT_EQ(whatOf([&] { OneSegmentFit(1.0, 1.0, one, one); }), "ti < tf not respected. ti = 1; tf = 1");
  EXPECT_EQ(whatOf([&] { OneSegmentFit(0.0, 1.0, one, two); }),
            "Inconsistent dimension of initial and final state. Initial state 1. Final state 2");
  EXPECT_EQ(whatOf([&] { OneSegmentFit(0.0, 1.0, Matrix(3, 3)); }),
            "Wrong number of columns for the coefficients matrix. Expected 4. Found 3");
  EXPECT_EQ(whatOf([&] { OneSegmentRateConstFit(0.0, 1.0, Matrix()); }),
            "Wrong number of columns for the coefficients matrix. Expected 4. Found 0");
  EXPECT_EQ(whatOf([&] { ThreeSegmentFit(0.0, 0.0, 0.5, 1.0, one, one); }),
            "ti < t1 < t2 < tf not respected. ti = 0; t1 = 0; t2 = 0.5; tf = 1");
  EXPECT_EQ(whatOf([&] { ThreeSegmentFit(0.0, 0.1, 0.9, 1.0, Matrix(3, 7)); }),
            "Wrong number of columns for the coefficients matrix. Expected 8. Found 7");
  // The matrix has the right 12 columns, so only the order of the times can fail.
  EXPECT_EQ(whatOf([&] { ThreeSegmentAccContFit(0.0, 0.5, 0.5, 1.0, Matrix(1, 12)); }),
            "ti < t1 < t2 < tf not respected. ti = 0; t1 = 0.5; t2 = 0.5; tf = 1");
  // A distance of 1 from rest in 1 s needs an end slope of 2, so 2.5 is refused. Only the start of
  // the message is compared, as the printed states follow it.
  const std::string slope = whatOf([] {
    OneSegmentAccConstFit(0.0, 1.0, Vectord{Vector{0.0}, Vector{0.0}}, Vectord{Vector{1.0}, Vector{2.5}});
  });
  EXPECT_EQ(slope.rfind("Inconsistent initial and final state with a constant acceleration. Initial state ", 0), 0u)
      << slope;
}

TEST_F(BoundaryFitFailures, ContinuousAccelerationStateShapes) {
  const Vector v{0.0};
  EXPECT_EQ(whatOf([&] { ThreeSegmentAccContFit(0, 1, 2, 3, {v, v}, {v, v}); }),
            "Standard vector for boundary conditions must have at least size 3. Initial state size 2. Final state "
            "size 2");
  // Both lists pass the minimum of three, which leaves their unequal lengths to be reported.
  EXPECT_EQ(whatOf([&] { ThreeSegmentAccContFit(0, 1, 2, 3, {v, v, v}, {v, v, v, v}); }),
            "Inconsistent dimension of initial and final state. Initial state 3. Final state 4");
  // Derivative numbers count from 0, the value itself, so number 1 is the slope.
  EXPECT_EQ(whatOf([&] { ThreeSegmentAccContFit(0, 1, 2, 3, {v, v, v}, {v, Vector{0.0, 1.0}, v}); }),
            "Inconsistent dimension of initial and final state for derivative number 1. Initial state size 1. "
            "Final state size 2");
}

TEST_F(BoundaryFitFailures, EvaluationOutsideTheIntervalAndOfTheWrongDimension) {
  const Vectord two{Vector{0.0, 1.0}, Vector{0.0, 0.0}};
  const OneSegmentFit fit(0.0, 1.0, two, two);
  // The interval is closed and has no tolerance: 1e-12 beyond either end throws, while the ends
  // themselves evaluate.
  EXPECT_EQ(whatOf([&] { fit(1.0 + 1e-12); }), "input key outside the validity interval");
  EXPECT_EQ(whatOf([&] { fit.getStated(-1e-12); }), "input key outside the validity interval");
  EXPECT_NO_THROW(fit(0.0));
  EXPECT_NO_THROW(fit(1.0));
  // The time is inside the interval; what fails is the dimension, since this result holds three
  // components and the fit has two.
  EXPECT_THROW(fit.getStatedd(0.5), ExceptionInvalidSize<Vector>);
  const ThreeSegmentFit three(0.0, 0.2, 0.8, 1.0, Vectord{Vector{0.0}, Vector{0.0}}, Vectord{Vector{1.0}, Vector{0.0}});
  // Comparisons with NaN are false, so a range check that only looks for times too small or too
  // large would let it through.
  EXPECT_EQ(whatOf([&] { three(std::nan("")); }), "input key outside the validity interval");
}

TEST(BoundaryFit, RetimingStretchesTheProfile) {
  const Vectord ini{Vector{0.0, 1.0, 2.0}, Vector{1.0, 0.0, 0.0}};
  const Vectord end{Vector{1.0, 2.0, 0.0}, Vector{0.0, 1.0, 0.0}};
  ThreeSegmentFit fit(0.0, 0.2, 0.6, 1.0, ini, end);
  const Vectord before = fit.getStated(0.4);
  // The breaks must move in proportion with the ends: 0.2 and 0.6 of the 2 s from 10 are 10.4 and
  // 11.2. Then 10.8 is again 0.4 of the interval, giving the same value and, over twice the time,
  // half the slope.
  fit.ti = 10.0;
  fit.tf = 12.0;
  fit.setT1(10.4);
  fit.setT2(11.2);
  const Vectord after = fit.getStated(10.8);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(after.getV()[k], before.getV()[k], 1e-12);
    EXPECT_NEAR(after.getVd()[k], before.getVd()[k] / 2, 1e-12);
  }
  std::unique_ptr<BoundaryFit> oneSegment = std::make_unique<OneSegmentFit>(0.0, 1.0, ini, end);
  // A fit with one segment has no inner break, so setting one through the base class leaves its
  // borders as they were.
  oneSegment->setT1(0.5);
  EXPECT_EQ(oneSegment->getBlockBorders(), (std::vector<double>{0.0, 1.0}));
}

}  // namespace
