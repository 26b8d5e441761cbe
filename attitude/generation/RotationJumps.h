#pragma once

namespace sims {

// Where a rotation jumps, so that no interpolation runs across the jump: the
// kernels' rotation lists are cut into profiles there (AttitudeHandler), and
// the CK writer starts a new interpolation where a profile's samples jump
// (SPICEAttitudeData).
//
// The rotations the module produces turn by a few degrees per step at the
// simulation's and the kernels' steps, while a singular geometry (the
// antenna's boom where the dish passes an elevation of 90 degrees, a flip of
// a unit) turns by close to 180 degrees at once. A jump turns by more than
// `kJumpAngleDeg` in one step, and, since a step that long may also be a
// smooth motion sampled coarsely:
// - between two steps of the simulation (`isStepJump`), by more than
//   `kJumpContrast` times the steps on either side: a smooth motion turns by
//   about as much in its neighbouring steps;
// - between two samples of the CK writer (`isRotationJump`), with the
//   attitude halfway between them within a quarter of that angle of one of
//   them: a smooth motion passes about half way by then, while a jump has not
//   started or is done.
constexpr double kJumpAngleDeg = 45.0;
constexpr double kJumpContrast = 3.0;

// The rotation angle, in degrees, between two attitude quaternions given in
// one component order (q and -q are the same attitude). 0 when either is
// null (a step without the unit's data).
double rotationAngleDeg(const double* a, const double* b);

// Whether a step of the simulation that turns by `stepDeg` is a jump, the
// steps before and after it turning by `previousDeg` and `nextDeg` (negative
// where there is none).
bool isStepJump(double previousDeg, double stepDeg, double nextDeg);

// Whether the step from `before` to `after` is a jump, `middle` being the
// attitude halfway between them; all three quaternions in one component order.
bool isRotationJump(const double* before, const double* after, const double* middle);

}  // namespace sims
