#include "attitude/generation/UnitSet.h"

#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/IExternalConstraint.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/generation/ReactionWheelsHandler.h"

namespace sims {

bool UnitSet::configureConstraintChecks() const {
  if (!wheels.configureConstraintChecks() || !hga.configureConstraintChecks() || !mga.configureConstraintChecks()) {
    return false;
  }
  for (IExternalConstraint* constraint : constraints) {
    if (!constraint->configureConstraintChecks()) {
      return false;
    }
  }
  return true;
}

bool UnitSet::notifyEnvironmentInitialised(EnvironmentHandler& environment) const {
  bool constraintsAccepted = true;
  for (IExternalConstraint* constraint : constraints) {
    if (!constraint->notifyEnvironmentInitialised()) {
      constraintsAccepted = false;
      break;
    }
  }
  if (!wheels.notifyEnvironmentInitialised(environment) || !hga.notifyEnvironmentInitialised(&environment)) {
    return false;
  }
  return mga.notifyEnvironmentInitialised(&environment) && constraintsAccepted;
}

void UnitSet::resetConstraintFlags() const {
  wheels.resetConstraintFlags();
  hga.resetConstraintFlags();
  mga.resetConstraintFlags();
  for (IExternalConstraint* constraint : constraints) {
    constraint->resetConstraintFlags();
  }
}

void UnitSet::cleanup(bool resetWheelEngine) const {
  wheels.cleanup(resetWheelEngine);
  hga.cleanup();
  mga.cleanup();
  for (IExternalConstraint* constraint : constraints) {
    constraint->cleanup();
  }
}

}  // namespace sims
