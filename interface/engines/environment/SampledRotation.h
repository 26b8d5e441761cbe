#pragma once

#include <functional>

// A frame rotation sampled on the grid k * step (seconds) and interpolated in
// between as the attitude module's environment buffer interpolates frames:
// quaternion components fitted with cubics through the four samples around
// the time, then normalised. At a grid time the sample itself is the answer.
// Samples are taken when first needed; the window of the last fit is kept.
class SampledRotation {
public:
  // Writes the rotation at `seconds` (seconds past J2000) into `rotation`;
  // false when a sample could not be had.
  using Sampler = std::function<bool(double seconds, double rotation[3][3])>;

  explicit SampledRotation(double step) : step_(step) {}
  double step() const { return step_; }
  // The rotation at `seconds` from the samples; false, with `rotation`
  // untouched, when the step is not positive or a sample fails.
  bool rotationAt(double seconds, const Sampler& sample, double rotation[3][3]);

private:
  static constexpr int kWindow = 4;
  bool fitWindow(long long first, const Sampler& sample);

  double step_;
  bool fitted_ = false;
  long long first_ = 0;  // grid index of the window's first sample
  double times_[kWindow] = {};
  double coefficients_[4][kWindow] = {};
  double t0_[4] = {};
  double dt_[4] = {};
  double y0_[4] = {};
  double dy_[4] = {};
};
