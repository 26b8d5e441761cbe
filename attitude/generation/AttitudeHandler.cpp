#include "attitude/generation/AttitudeHandler.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/IExternalConstraint.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/generation/ReactionWheelsHandler.h"
#include "attitude/generation/UnitSet.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <exception>

// Construction, settings, the unit handlers and the external constraints.
namespace sims {

using namespace ConfigDefinitions;

AttitudeHandler::AttitudeHandler(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      environmentHandler(registry->getEnvironmentHandler()),
      environmentInitialised(false),
      blockHandler(registry->getBlockHandler()),
      slewEstimator(registry->getSlewEstimator()),
      blockDurationMin(0.0),
      flipMargin(0.0),
      profileTimeStep(0.0),
      slewDurationMin(0.0),
      slewDurationMax(0.0),
      slewAccuracy(0.0),
      slewMarginPercent(0.0),
      slewMarginDelta(0.0),
      checkTimeStep(0.0),
      skipSlewProfiles(false),
      skipMaintenanceProfiles(false),
      messagesSuppressed(false),
      stopAtFirstError(false) {
  setMessagePrefix("AttitudeHandler");
  reactionWheelsHandler = std::make_unique<ReactionWheelsHandler>(registry);
  hgaHandler = std::make_unique<HgaHandler>(registry);
  mgaHandler = std::make_unique<MgaHandler>(registry);
  cleanup();
}

AttitudeHandler::~AttitudeHandler() {
  cleanup();
  reactionWheelsHandler.reset();
  hgaHandler.reset();
  mgaHandler.reset();
}

bool AttitudeHandler::loadSettings() {
  try {
    blockDurationMin = getParameterDoubleValue(PID_AG_DURATIONMIN, "AG_DURATIONMIN");
    flipMargin = getParameterDoubleValue(PID_AC_FLIPMARGIN, "AC_FLIPMARGIN");
    profileTimeStep = getParameterDoubleValue(PID_AG_PROFILETIMESTEP, "AG_PROFILETIMESTEP");
    slewDurationMin = getParameterDoubleValue(PID_SE_DURATIONMIN, "SE_DURATIONMIN");
    slewDurationMax = getParameterDoubleValue(PID_SE_DURATIONMAX, "SE_DURATIONMAX");
    slewAccuracy = getParameterDoubleValue(PID_SE_ACCURACY, "SE_ACCURACY");
    slewMarginPercent = getParameterDoubleValue(PID_SE_MARGINPERCENT, "SE_MARGINPERCENT");
    slewMarginDelta = getParameterDoubleValue(PID_SE_MARGINDELTA, "SE_MARGINDELTA");
  } catch (const std::exception& error) {
    reportFatal(error.what(), 0.0);
    return false;
  }
  // The sampler steps by this value: 0 would never reach a block's end.
  return isPositiveStep(profileTimeStep, "attitude profile", "AG_PROFILETIMESTEP");
}

bool AttitudeHandler::isPositiveStep(double step, const char* what, const char* name) const {
  if (step > 0.0) {
    return true;
  }
  reportError(fmt::format("Invalid {} time step {:.6g} [s]: {} must be positive", what, step, name), 0.0);
  return false;
}

bool AttitudeHandler::stepCount(ConfigDefinitions::ParameterID_e id, double range, double step, double maxSteps,
                                std::int64_t& steps) const {
  const ConfigHandler* handler = config();
  if (handler == nullptr) {
    reportError("Cannot get configuration handler", 0.0);
    return false;
  }
  return handler->checkStepCount(id, range, step, maxSteps, steps);
}

bool AttitudeHandler::configureConstraintChecks() {
  try {
    checkTimeStep = getParameterDoubleValue(PID_AC_CHECKTIMESTEP, "AC_CHECKTIMESTEP");
    skipSlewProfiles = getParameterBoolValue(PID_AC_SKIPSLEWBLOCKS, "AC_SKIPSLEWBLOCKS");
    skipMaintenanceProfiles = getParameterBoolValue(PID_AC_SKIPMAINTBLOCKS, "AC_SKIPMAINTBLOCKS");
  } catch (const std::exception& error) {
    reportFatal(error.what(), 0.0);
    return false;
  }
  // The checks step by this value: 0 would never reach a profile's end.
  if (!isPositiveStep(checkTimeStep, "constraint check", "AC_CHECKTIMESTEP")) {
    return false;
  }
  if (!units().configureConstraintChecks()) {
    return false;
  }
  // Units configured after the environment became ready still hear of it.
  if (environmentInitialised) {
    notifyEnvironmentInitialised();
  }
  return true;
}

bool AttitudeHandler::notifyEnvironmentInitialised() {
  environmentInitialised = true;
  return units().notifyEnvironmentInitialised(*environmentHandler);
}

void AttitudeHandler::resetConstraintFlags() { units().resetConstraintFlags(); }

UnitSet AttitudeHandler::units() const {
  return UnitSet{*reactionWheelsHandler, *hgaHandler, *mgaHandler, externalConstraints};
}

void AttitudeHandler::cleanup() {
  checkTimeStep = 0.0;
  skipSlewProfiles = false;
  skipMaintenanceProfiles = false;
  messagesSuppressed = false;
  stopAtFirstError = false;
  units().cleanup(false);
  resetConstraintFlags();
}

void AttitudeHandler::registerExternalConstraint(IExternalConstraint* constraint) {
  externalConstraints.push_back(constraint);
}

bool AttitudeHandler::initWmmCsvWriter(const std::string& path, int precision, const std::string& separator) {
  return !path.empty() && reactionWheelsHandler->initWmmCsvWriter(path, precision, separator);
}

void AttitudeHandler::closeWmmCsvWriter() { reactionWheelsHandler->closeWmmCsvWriter(); }

}  // namespace sims
