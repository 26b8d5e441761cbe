#pragma once

// The Sun seen from the spacecraft as the attitude module's environment
// buffer holds it: samples taken once over the planning period and
// interpolated, so that a step asks the toolkit nothing for it.
class IBufferedSunState {
public:
  // Position (km) and velocity (km/s) of the Sun from the spacecraft in the
  // reference frame at `seconds`; false, quietly, when the buffer does not
  // hold it (the caller then asks the toolkit).
  virtual bool sunStateFromBuffer(double seconds, double* state) = 0;

protected:
  ~IBufferedSunState() = default;
};
