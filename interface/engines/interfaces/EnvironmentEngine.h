#pragma once

#include <string>

#include "interface/time/AbsTime.h"

class IBufferedSunState;
class IEclipseProvider;

// The environment engine as the plan manager and the solar-array model use it:
// the Sun seen from the spacecraft, the solar flux with the shadows of the
// registered eclipse providers, and SPICE frame geometry. Implemented by
// EnvSimEngine over SPICE. Distances in km, flux in W/m2, angles as noted.
class IEnvironmentEngine {
public:
  virtual ~IEnvironmentEngine() = default;

  // Appends a provider; the engine neither owns nor deletes it.
  virtual void registerEclipseProvider(IEclipseProvider* provider) = 0;
  // Forgets every registered provider (a new loading registers its own).
  virtual void clearEclipseProviders() = 0;
  // Where the Sun's state may be read from samples instead of the toolkit
  // (not owned; null for none). Ignored by default.
  virtual void setBufferedSunState(IBufferedSunState* /*source*/) {}
  // Position (km) and velocity (km/s) of the Sun from the spacecraft in the
  // reference frame, without aberration correction; false on failure.
  virtual bool getSunPosition(AbsTime time, double* state) = 0;
  // The Sun's apparent radius in degrees, or -1.
  virtual double getSunAngSize(AbsTime time) = 0;
  // 1366 W/m2 scaled to the Sun's distance and dimmed by the providers' shadows, or -1.
  virtual double getSolarFluxAtSpc(AbsTime time) = 0;
  // The unit Sun direction in the spacecraft frame; false (dir untouched) on failure.
  virtual bool getSunPosSpcFrame(AbsTime time, double* dir) = 0;
  // A provider reports eclipse or penumbra (asked with logging on).
  virtual bool getIsInEclipseOrPenumbra(AbsTime time) = 0;
  // Signed angle (radians) about axis between vector and vector carried from
  // frame `from` into frame `to`; ok false on a SPICE error (result 0).
  virtual double getFramesAngle(AbsTime time, const std::string& from, const std::string& to, const double* axis,
                                const double* vector, bool& ok) = 0;
  // The SPICE name of a frame id; empty when unknown or on error.
  virtual std::string getFrameName(int id) = 0;
  // Whether the kernels define a frame of this name.
  virtual bool isFrameKnown(const std::string& name) = 0;
};
