#pragma once

#include <gtest/gtest.h>

#include "fdmath/Quaternion.h"

namespace fdmath_test {

// Component-wise comparison of two quaternions.
inline void expectQuaternionNear(const Quaternion& actual, const Quaternion& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The same attitude up to the sign of the quaternion.
inline void expectSameAttitude(const Quaternion& actual, const Quaternion& expected, double tolerance = 1e-12) {
  const double dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
  expectQuaternionNear(actual, dot < 0 ? -1.0 * expected : expected, tolerance);
}

}  // namespace fdmath_test
