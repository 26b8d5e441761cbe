#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const double kZero = 1e-12;
const double kOne = 0.999999999999;

enum class Snap { Ordinary, Zero, PlusOne, MinusOne };

Snap classify(double& component) {
  Snap kind = Snap::Ordinary;
  if (component > 1.0) {
    component = 1.0;
    kind = Snap::PlusOne;
  } else if (component > kOne) {
    kind = Snap::PlusOne;
  } else if (std::fabs(component) < kZero) {
    kind = Snap::Zero;
  }
  if (component < -1.0) {
    component = -1.0;
    kind = Snap::MinusOne;
  } else if (component < -kOne) {
    kind = Snap::MinusOne;
  }
  return kind;
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void YRKNormaliseVector(double* vector) {
  const double length = std::sqrt(dot(vector, vector));
  for (int i = 0; i < 3; ++i) vector[i] = length == 0.0 ? 0.0 : vector[i] / length;
  Snap kind[3];
  int zeros = 0;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    kind[i] = classify(vector[i]);
    if (kind[i] == Snap::Zero) ++zeros;
    if (kind[i] == Snap::PlusOne || kind[i] == Snap::MinusOne) axis = i;
  }
  if (zeros == 3) {
    vector[0] = vector[1] = vector[2] = 0.0;
  } else if (zeros == 2 && axis >= 0) {
    const double sign = kind[axis] == Snap::PlusOne ? 1.0 : -1.0;
    for (int i = 0; i < 3; ++i) vector[i] = i == axis ? sign : 0.0;
  }
}

void YRKRADECToXYZ(double* vector, double rightAscension, double declination) {
  const double alpha = rightAscension * kPi / 180.0;
  const double delta = declination * kPi / 180.0;
  vector[0] = std::cos(delta) * std::cos(alpha);
  vector[1] = std::cos(delta) * std::sin(alpha);
  vector[2] = std::sin(delta);
  YRKNormaliseVector(vector);
}

void YRKXYZToRADEC(double* vector, double* rightAscension, double* declination) {
  YRKNormaliseVector(vector);
  *rightAscension = std::atan2(vector[1], vector[0]) * 180.0 / kPi;
  *declination = std::asin(vector[2]) * 180.0 / kPi;
}

void YRKMultiplyMM(const double* a, const double* b, double* product) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      product[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

void YRKMultiplyMV(const double* m, const double* v, double* result) {
  for (int i = 0; i < 3; ++i) result[i] = dot(m + 3 * i, v);
}

void YRKMultiplyMTV(const double* m, const double* v, double* result) {
  for (int i = 0; i < 3; ++i) result[i] = m[i] * v[0] + m[3 + i] * v[1] + m[6 + i] * v[2];
}

void YRKComputeCrossProduct(const double* a, const double* b, double* result) {
  result[0] = a[1] * b[2] - a[2] * b[1];
  result[1] = a[2] * b[0] - a[0] * b[2];
  result[2] = a[0] * b[1] - a[1] * b[0];
}

void YRKComputeOrthoVector(const double* a, const double* b, double* result) {
  const double norm2 = dot(a, a);
  const double f = norm2 == 0.0 ? 0.0 : -dot(a, b) / norm2;
  for (int i = 0; i < 3; ++i) result[i] = b[i] + f * a[i];
  const double length = std::sqrt(dot(result, result));
  if (norm2 == 0.0 || length == 0.0) {
    result[0] = result[1] = result[2] = 0.0;
    return;
  }
  for (int i = 0; i < 3; ++i) result[i] /= length;
  YRKNormaliseVector(result);
}
