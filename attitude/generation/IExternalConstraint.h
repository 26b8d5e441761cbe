#pragma once

#include "attitude/model/TimelineDefinitions.h"

namespace sims {

// A constraint added by the host, registered with the attitude handler and
// the timeline handler, which call it in registration order alongside the
// spacecraft units. The handlers never own nor delete one.
class IExternalConstraint {
public:
  virtual bool configureConstraintChecks() = 0;
  virtual void resetConstraintFlags() = 0;
  virtual bool notifyEnvironmentInitialised() = 0;
  // t in s past J2000, q the attitude (x, y, z, w); false aborts the check.
  virtual bool update(double t, const double* q) = 0;
  virtual void cleanup() = 0;
  // Sets breakFlag when the constraint is broken at the last update and
  // leaves it otherwise.
  virtual bool getInError(bool skip, bool showMessages, TimelineDefinitions::CheckType_e type, bool& breakFlag) = 0;

protected:
  // Not deleted through this interface.
  ~IExternalConstraint() = default;
};

}  // namespace sims
