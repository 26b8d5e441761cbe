#pragma once

#include <vector>

namespace sims {

class EnvironmentHandler;
class HgaHandler;
class IExternalConstraint;
class MgaHandler;
class ReactionWheelsHandler;

// The units checked along an attitude as the attitude handler and the
// timeline handler each hold them: the reaction wheels, the two antennas and
// the host's external constraints. A view; it owns nothing.
struct UnitSet {
  ReactionWheelsHandler& wheels;
  HgaHandler& hga;
  MgaHandler& mga;
  const std::vector<IExternalConstraint*>& constraints;

  // The wheels, the antennas, then the constraints in registration order;
  // stops at the first that refuses (it says why).
  bool configureConstraintChecks() const;
  // The constraints until one refuses, then the wheels and the antennas;
  // false when any refused.
  bool notifyEnvironmentInitialised(EnvironmentHandler& environment) const;
  void resetConstraintFlags() const;
  // Resets the wheels' momentum engine too when asked.
  void cleanup(bool resetWheelEngine) const;
};

}  // namespace sims
