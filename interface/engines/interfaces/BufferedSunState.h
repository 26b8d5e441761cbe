#pragma once

// The Sun seen from the spacecraft as the attitude module's environment
// buffer holds it: samples taken once over the planning period and
// interpolated, so that a step asks the toolkit nothing for it.
class IBufferedSunState {
public:
  // Position (km) and, when `withVelocity`, velocity (km/s) of the Sun from
  // the spacecraft in the reference frame at `seconds` (state[0..2], [3..5]);
  // false, quietly, when the buffer does not hold it (the caller then asks the
  // toolkit). Whether it holds it does not depend on `withVelocity`.
  virtual bool sunStateFromBuffer(double seconds, double* state, bool withVelocity) = 0;

protected:
  ~IBufferedSunState() = default;
};
