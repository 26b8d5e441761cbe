#include "YRK/YRKNG/src/Core/SolarArrayPower.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(SolarArrayPower, IncidenceFactorOverTheElevations) {
  struct Case {
    double elevation;
    double factor;
  };
  // theta = pi/2 - elevation; n = 4 up to theta = pi/4, theta/(pi/12) + 1 beyond.
  const double c30 = std::cos(kPi / 6.0);
  const double c60 = std::cos(kPi / 3.0);
  for (const Case& c : {Case{kPi / 2.0, 1.0}, Case{kPi / 3.0, c30 * (1.0 - std::pow(1.0 - c30, 4.0))},
                        Case{kPi / 6.0, c60 * (1.0 - std::pow(1.0 - c60, 5.0))}, Case{0.0, 0.0}, Case{-0.5, 0.0}}) {
    EXPECT_NEAR(yrkng::computeIncidenceFactor(c.elevation), c.factor, 1e-15) << c.elevation;
  }
  EXPECT_NEAR(yrkng::computeCorrectionFactor(kPi), -1.0 * (1.0 - std::pow(2.0, 13.0)), 1e-9);
}

TEST(SolarArrayPower, AvailablePower) {
  double power = -1.0;
  double factor = -1.0;
  // Sun along the normal: 100 m2 x 500 W/m2 x 0.3.
  yrkng::computeAvailableSaPower(kPi / 2.0, 0.3, 100.0, 500.0, power, factor);
  EXPECT_DOUBLE_EQ(power, 15000.0);
  EXPECT_DOUBLE_EQ(factor, 1.0);
  yrkng::computeAvailableSaPower(kPi / 3.0, 0.3, 100.0, 500.0, power, factor);
  EXPECT_DOUBLE_EQ(power, 15000.0 * yrkng::computeIncidenceFactor(kPi / 3.0));
  EXPECT_LT(power, 15000.0 * std::sin(kPi / 3.0));
  // No efficiency: nothing, whatever the Sun.
  yrkng::computeAvailableSaPower(kPi / 2.0, 0.0, 100.0, 500.0, power, factor);
  EXPECT_EQ(power, 0.0);
  EXPECT_EQ(factor, 0.0);
}

}  // namespace
