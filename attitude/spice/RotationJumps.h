#pragma once

namespace sims {

// Where a sampled rotation jumps, so that the CK writer starts a new
// interpolation there instead of interpolating across it.
//
// A step between two consecutive samples is a jump when both hold:
// - the samples are more than `kJumpAngleDeg` apart: the rotations the module
//   produces turn by a few degrees per step at the kernels' steps, and a
//   singular geometry (the antenna's boom where the dish passes an elevation
//   of 90 degrees, a flip of a unit) turns by close to 180 degrees at once;
// - the attitude halfway between them lies within a quarter of that angle of
//   one of them: a smooth motion, even a fast one sampled coarsely, passes
//   about half way by then, while a jump has not started or is done. A motion
//   that only looks fast because the step is long is thus still interpolated.
constexpr double kJumpAngleDeg = 45.0;

// The rotation angle, in degrees, between two attitude quaternions given in
// one component order (q and -q are the same attitude).
double rotationAngleDeg(const double* a, const double* b);

// Whether the step from `before` to `after` is a jump, `middle` being the
// attitude halfway between them; all three quaternions in one component order.
bool isRotationJump(const double* before, const double* after, const double* middle);

}  // namespace sims
