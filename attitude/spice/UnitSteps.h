#pragma once

#include "attitude/model/AttitudeProfile.h"

#include <cstddef>

namespace sims {

// A unit's rotation between two of the run's steps, from a profile that holds
// one sample per step (the antenna's and the wings' lists): what the run
// knows of it is the rotation at each step.
namespace unitsteps {

// Keeps `value`, the profile's rotation at t, on the arc between the two
// samples around t: where it lies beyond that arc (the profile's cubic
// through four steps swings past both where a unit starts or stops turning),
// it becomes the rotation on the arc, their shorter rotation turned at a
// constant rate between their times. Left alone outside the samples, for a
// profile of another kind and next to a sample without a rotation (a step
// without the unit's data).
void keepOnTheArc(const AttitudeProfile& profile, double t, AttitudeValue& value);

// How many samples of the profile lie from `from` to `to` (0 for a profile
// of another kind).
std::size_t stepsWithin(const AttitudeProfile& profile, double from, double to);

// The largest angle (degrees) by which a sample of the profile from `from`
// to `to` lies beyond the arc from `a` to `b` (unit quaternions, scalar
// first): how far the unit itself turns out of that arc there, the profile
// lying on the arcs between its samples. 0 for a profile of another kind.
double largestBeyondArcDeg(const AttitudeProfile& profile, double from, double to, const double* a, const double* b);

// The same past the arc's end `b` (`pastB`) or `a` only
// (`ckinterpolation::angleBeyondEndDeg`): how far the unit goes past that end,
// to a limit it holds there.
double largestBeyondEndDeg(const AttitudeProfile& profile, double from, double to, const double* a, const double* b,
                           bool pastB);

}  // namespace unitsteps

}  // namespace sims
