#include "interface/engines/environment/SampledRotation.h"

#include <cmath>

#include "attitude/config/MathUtils.h"
#include "attitude/config/PolynomialUtils.h"

using sims::MathUtils;
using sims::PolynomialUtils;

bool SampledRotation::fitWindow(long long first, const Sampler& sample) {
  double components[4][kWindow];
  double reference[4] = {0.0, 0.0, 0.0, 1.0};
  for (int j = 0; j < kWindow; ++j) {
    const double t = static_cast<double>(first + j) * step_;
    double matrix[3][3];
    if (!sample(t, matrix)) return false;
    double q[4];
    MathUtils::matrixToQ(matrix, q);
    if (j == 0) MathUtils::copyQuaternion(q, reference);
    // q and -q are one rotation: the window stays on the first sample's side.
    const double sign = MathUtils::dotProduct4(q, reference) < 0.0 ? -1.0 : 1.0;
    times_[j] = t;
    for (int c = 0; c < 4; ++c) components[c][j] = sign * q[c];
  }
  for (int c = 0; c < 4; ++c) {
    PolynomialUtils::computeCoefficients(kWindow, times_, components[c], kWindow, coefficients_[c], t0_[c], dt_[c],
                                         y0_[c], dy_[c]);
  }
  first_ = first;
  fitted_ = true;
  return true;
}

bool SampledRotation::rotationAt(double seconds, const Sampler& sample, double rotation[3][3]) {
  if (!(step_ > 0.0) || !std::isfinite(seconds)) return false;
  const double position = seconds / step_;
  const long long k = static_cast<long long>(std::floor(position));
  if (static_cast<double>(k) * step_ == seconds) return sample(seconds, rotation);
  if (!(fitted_ && first_ == k - 1) && !fitWindow(k - 1, sample)) {
    fitted_ = false;
    return false;
  }
  double q[4];
  for (int c = 0; c < 4; ++c) {
    q[c] = PolynomialUtils::computeValue(seconds, t0_[c], dt_[c], y0_[c], dy_[c], kWindow, coefficients_[c]);
  }
  MathUtils::normaliseQuaternion(q);
  MathUtils::qToMatrix(q, rotation);
  return true;
}
