#pragma once

namespace sims {

// The ecliptic north pole in the inertial reference frame (EME2000), a unit
// vector: the pole of the J2000 ecliptic, obliquity 23.4392911 degrees. The
// GSEP mode turns the solar arrays towards it.
inline constexpr double kEclipticNorthPole[3] = {0.0, -0.397776994021848, 0.9174821322657694};

// The fixed inertial direction (EME2000) the Sun-tracking modes (the azimuth
// and the fixed roll of a pointing request, and the fixed roll's conversion)
// align spacecraft +Z with: the pointing requests' own four-digit ecliptic
// pole, kept as they define it so that their rolls are the ones they mean.
// About 0.06 degrees from kEclipticNorthPole and not exactly of unit length
// (1.0000170): a direction normalises its coordinates when it is evaluated.
inline constexpr double kSunTrackingDirection[3] = {0.0, -0.3987, 0.9171};

}  // namespace sims
