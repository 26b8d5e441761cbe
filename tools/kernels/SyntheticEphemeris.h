#pragma once

#include <array>
#include <string>
#include <vector>

// The ephemeris of the synthetic kernel set: circular orbits sampled on an
// even grid and written as type 13 (Hermite) SPK segments.
namespace qent_kernels {

class KernelFiles;

// A circular orbit about a centre, in the J2000 frame: radius (km), period (s),
// inclination of the orbit plane about the X axis (deg), phase at J2000 (deg),
// and the largest sampling step of its segment (s).
struct CircularOrbit {
  int body;
  int center;
  double radius;
  double period;
  double inclination;
  double phase;
  double step;
};

// Position (km) and velocity (km/s) in J2000.
using State = std::array<double, 6>;

// The analytic state of the orbit at an ephemeris time.
State stateAt(const CircularOrbit& orbit, double et);

// Sun, Earth, the target planet and the spacecraft about the target.
std::vector<CircularOrbit> syntheticOrbits();

// Epochs from `begin` to `end`, both included exactly, evenly spaced and no
// more than `step` apart: the Hermite interpolation of the last interval is
// then as good as that of any other.
std::vector<double> samplingEpochs(double begin, double end, double step);

// Writes each orbit over [begin, end] into a new SPK file at `path` (an
// existing file is replaced): one segment, or for more than 14,400 sampling
// intervals consecutive segments of that many, each holding eight epochs
// past its borders so that every time reads the state one segment would give. Sets the toolkit's error action to
// RETURN. Throws std::runtime_error naming the file and the toolkit's message,
// or the system's reason when the system refused the write; the file is
// closed and the toolkit's error reset before it throws. The old file at
// `path` stays until the new one is complete.
void writeEphemeris(const std::string& path, double begin, double end, const std::vector<CircularOrbit>& orbits);
// The same as one file of a set, put in place with the others (`files.publish`).
void writeEphemeris(KernelFiles& files, const std::string& path, double begin, double end,
                    const std::vector<CircularOrbit>& orbits);

}  // namespace qent_kernels
