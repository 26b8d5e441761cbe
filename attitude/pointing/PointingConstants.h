#pragma once

namespace sims {

// The ecliptic north pole in the inertial reference frame (EME2000), a unit
// vector: the pole of the J2000 ecliptic, obliquity 23.4392911 degrees.
inline constexpr double kEclipticNorthPole[3] = {0.0, -0.397776994021848, 0.9174821322657694};

}  // namespace sims
