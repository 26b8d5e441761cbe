#pragma once

namespace sims {

// Where a rotation jumps, so that no interpolation runs across the jump: the
// kernels' rotation lists are cut into profiles there (AttitudeHandler), and
// the CK writer starts a new interpolation where a profile's samples jump
// (SPICEAttitudeData).
//
// The rotations the module produces turn smoothly: by about as much in one
// step as in the next, even where they turn fast or are sampled coarsely. A
// singular geometry (the antenna's boom where the dish passes an elevation of
// 90 degrees) or a unit's flip turns by tens of degrees, up to 180, at once.
// A step is a jump when it turns by more than `kJumpAngleDeg` and by more
// than `kJumpContrast` times the steps on either side (`isStepJump`), so a
// slew that accelerates or a turn sampled coarsely is none. Between two
// samples of the CK writer, which may be far apart, the attitude halfway
// between them must also lie within a quarter of that angle of one of them
// (`isRotationJump`): a smooth motion passes about half way by then, while a
// jump has not started or is done.
constexpr double kJumpAngleDeg = 10.0;
constexpr double kJumpContrast = 3.0;

// The rotation angle, in degrees, between two attitude quaternions given in
// one component order (q and -q are the same attitude). 0 when either is
// null (a step without the unit's data).
double rotationAngleDeg(const double* a, const double* b);

// Whether a step of the simulation that turns by `stepDeg` is a jump, the
// steps before and after it turning by `previousDeg` and `nextDeg` (negative
// where there is none; a step with neither is no jump).
bool isStepJump(double previousDeg, double stepDeg, double nextDeg);

// Whether a step of the simulation in which a unit (the antenna's boom or
// dish, a solar array) turns by `stepDeg` is the unit's own jump, the
// spacecraft turning by `spacecraftStepDeg` in the same step (negative when
// not known): a jump by `isStepJump` in which the unit also turns by more
// than `kJumpContrast` times as much as the spacecraft. A unit that follows
// the Sun or the Earth turns with the spacecraft, by about as much as the
// spacecraft turns, in one step even by tens of degrees: in a 60 s roll flip
// sampled every 30 s a wing turns from -4.5 to -90 degrees in one step, as
// the spacecraft turns by 117. Where the unit's own geometry jumps (the boom
// where the dish passes its elevation of 90 degrees, a block fixing the
// wings' angle) the spacecraft hardly turns.
bool isUnitStepJump(double previousDeg, double stepDeg, double nextDeg, double spacecraftStepDeg);

// Whether the step from `before` to `after` is a jump, `middle` being the
// attitude halfway between them; all three quaternions in one component order.
bool isRotationJump(const double* before, const double* after, const double* middle);

// Where a rotation starts, stops or reverses between two samples, its rate
// changes abruptly: a polynomial through samples on both sides swings past
// the samples around the change (a unit that turns fast through a 60 s slew
// and holds still before and after it, read between samples 300 s apart, by
// up to 34 degrees). The CK writer begins a new interpolation interval at the
// sample between two steps whose mean angular velocities (deg/s, vectors)
// differ by more than `kRateChangeDegPerSec` and by more than all but
// 1 / `kRateContrast` of the larger one: one turns at most a tenth as fast as
// the other, or the turn reverses. A slew that accelerates or brakes, sampled
// even every 300 s, changes its rate by less from one step to the next.
constexpr double kRateChangeDegPerSec = 0.01;
constexpr double kRateContrast = 10.0;
bool isRateChange(const double* beforeDegPerSec, const double* afterDegPerSec);

// A rotation rests between two samples where it turns by at most `kRestDeg`
// from one to the other. Where it comes to rest or starts from rest, the
// step beside the rest may turn so slowly that its rate changes too little
// for `isRateChange` (a wing creeping to its limit: 0.040, 0.005, then 0
// degrees a second), yet a polynomial through samples on both sides reads
// beyond the rest between two samples that both hold it (the wing 0.006
// degrees past its limit). The CK writer begins a new interval at the sample
// between a step at rest and one that is not (`isRestChange`): between
// samples that are all the same, every interpolation reads them.
constexpr double kRestDeg = 1e-6;
bool isRestChange(double beforeDeg, double afterDeg);

}  // namespace sims
