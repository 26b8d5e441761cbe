#include "attitude/config/MathUtils.h"
#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/IExternalConstraint.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/generation/ReactionWheelsHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <cmath>
#include <exception>

// Settings read from the module's parameters, the configuration of the units
// checked along the timeline, and the host's registrations.
namespace sims {

using namespace ConfigDefinitions;

namespace {

constexpr double kUnitNormMargin = 1.0e-6;

bool isUnit(const double* v) {
  const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return std::fabs(norm - 1.0) <= kUnitNormMargin;
}

}  // namespace

bool TimelineHandler::loadSettings() {
  try {
    blockDurationMin = getParameterDoubleValue(PID_AG_DURATIONMIN, "AG_DURATIONMIN");
    gapDurationMin = getParameterDoubleValue(PID_AG_GAPDURATIONMIN, "AG_GAPDURATIONMIN");
    slewDurationMin = getParameterDoubleValue(PID_SE_DURATIONMIN, "SE_DURATIONMIN");
    slewDurationMax = getParameterDoubleValue(PID_SE_DURATIONMAX, "SE_DURATIONMAX");
    reportCompositeSlewSolution =
        getParameterBoolValue(PID_SE_REPORT_COMPOSITE_SLEW_SOLUTION, "SE_REPORTCOMPOSITESLEWSOLUTION");
    reportSlewSolution = getParameterBoolValue(PID_SE_REPORT_SLEW_SOLUTION, "SE_REPORTSLEWSOLUTION");
    slewSolutionAccuracy = getParameterDoubleValue(PID_SE_SLEW_SOLUTION_ACCURACY, "SE_SLEWSOLUTIONACCURACY");
    pointingDurationMin = getParameterDoubleValue(PID_AC_POINTINGDURATIONMIN, "AC_POINTINGDURATIONMIN");
    slewBlockDurationMin = getParameterDoubleValue(PID_AC_SLEWDURATIONMIN, "AC_SLEWDURATIONMIN");
    gsepSlewDurationMin = getParameterDoubleValue(PID_AC_GSEPSLEWDURATIONMIN, "AC_GSEPSLEWDURATIONMIN");
    compositeDurationMin = getParameterDoubleValue(PID_AC_COMPOSITEDURATIONMIN, "AC_COMPOSITEDURATIONMIN");
    compositeTimeBefore = getParameterDoubleValue(PID_AC_COMPOSITETIMEBEFORE, "AC_COMPOSITETIMEBEFORE");
    compositeTimeAfter = getParameterDoubleValue(PID_AC_COMPOSITETIMEAFTER, "AC_COMPOSITETIMEAFTER");
    fillGapsStartAndEnd = getParameterBoolValue(PID_AG_FILLGAPSSTARTANDEND, "AG_FILLGAPSSTARTANDEND");
    mergeBlocksWithDefaultBlock =
        getParameterBoolValue(PID_AG_MERGEBLOCKSWITHDEFAULTBLOCK, "AG_MERGEBLOCKSWITHDEFAULTBLOCK");
    wolDuration = getParameterDoubleValue(PID_AC_WOLDURATION, "AC_WOLDURATION");
    if (!(wolDuration > 0.0)) {
      messageHandler.reportWarning("Wrong parameter AC_WOLDURATION, value must be greater than 0", 0.0);
    }
    flipDuration = getParameterDoubleValue(PID_AC_FLIPDURATION, "AC_FLIPDURATION");
    if (!(flipDuration > 0.0)) {
      messageHandler.reportWarning("Wrong parameter AC_FLIPDURATION, value must be greater than 0", 0.0);
    }
  } catch (const std::exception& error) {
    messageHandler.reportFatal(error.what(), 0.0);
    return false;
  }
  minSlewHandler.setDefaultMinimumSlewDuration(slewBlockDurationMin);
  minSlewHandler.setDefaultMinimumGapDuration(gapDurationMin);
  settingsLoaded = true;
  return true;
}

bool TimelineHandler::configureConstraintChecks() {
  try {
    settlingTimeBefore = getParameterDoubleValue(PID_AG_SETTLINGTIMEBEFORE, "AG_SETTLINGTIMEBEFORE");
    settlingTimeAfter = getParameterDoubleValue(PID_AG_SETTLINGTIMEAFTER, "AG_SETTLINGTIMEAFTER");
    compSettlingTimeBefore = getParameterDoubleValue(PID_AG_COMPSETTLINGTIMEBEFORE, "AG_COMPSETTLINGTIMEBEFORE");
    compSettlingTimeAfter = getParameterDoubleValue(PID_AG_COMPSETTLINGTIMEAFTER, "AG_COMPSETTLINGTIMEAFTER");
    skipSlewBlocks = getParameterBoolValue(PID_AC_SKIPSLEWBLOCKS, "AC_SKIPSLEWBLOCKS");
    skipMaintenanceBlocks = getParameterBoolValue(PID_AC_SKIPMAINTBLOCKS, "AC_SKIPMAINTBLOCKS");
    maxAngularVelocity = getParameterDoubleValue(PID_AC_SCANGVELMAX, "AC_SCANGVELMAX");
    maxAngularAcceleration = getParameterDoubleValue(PID_AC_SCANGACCMAX, "AC_SCANGACCMAX");
    getParameterVec3Value(PID_AC_SA_ROT_ZREF, "AC_SA_ROT_ZREF", saRotationZeroRef);
    getParameterVec3Value(PID_AG_SOLARARRAYSDIR, "AG_SOLARARRAYSDIR", saPowerOptimisedRef);
    saRotationMax = getParameterDoubleValue(PID_AC_SA_ROT_MAX, "AC_SA_ROT_MAX") * MathUtils::DEG_TO_RAD;
    saRotationMin = getParameterDoubleValue(PID_AC_SA_ROT_MIN, "AC_SA_ROT_MIN") * MathUtils::DEG_TO_RAD;
  } catch (const std::exception& error) {
    messageHandler.reportFatal(error.what(), 0.0);
    return false;
  }
  if (!reactionWheelsHandler->configureConstraintChecks() || !hgaHandler->configureConstraintChecks() ||
      !mgaHandler->configureConstraintChecks()) {
    return false;
  }
  for (IExternalConstraint* constraint : externalConstraints) {
    if (!constraint->configureConstraintChecks()) return false;
  }
  // Units configured after the environment became ready still hear of it.
  if (environmentInitialised) notifyEnvironmentInitialised();
  return true;
}

bool TimelineHandler::notifyEnvironmentInitialised() {
  environmentInitialised = true;
  int id = 0;
  if (environmentHandler == nullptr || !environmentHandler->getSunObjectId(id)) {
    messageHandler.reportInfo("Getting Earth object for SA orientation calculation", 0.0);
    return false;
  }
  sunObjectId = id;
  if (!environmentHandler->getSpacecraftObjectId(id)) {
    messageHandler.reportInfo("Getting Spacecraft object for SA orientation calculation", 0.0);
    return false;
  }
  spacecraftObjectId = id;
  bool constraintsAccepted = true;
  for (IExternalConstraint* constraint : externalConstraints) {
    if (!constraint->notifyEnvironmentInitialised()) {
      constraintsAccepted = false;
      break;
    }
  }
  if (!reactionWheelsHandler->notifyEnvironmentInitialised(*environmentHandler) ||
      !hgaHandler->notifyEnvironmentInitialised(environmentHandler)) {
    return false;
  }
  return mgaHandler->notifyEnvironmentInitialised(environmentHandler) && constraintsAccepted;
}

void TimelineHandler::registerExternalConstraint(IExternalConstraint* constraint) {
  externalConstraints.push_back(constraint);
}

void TimelineHandler::registerExternalSaAngleProvider(ISolarArraysAngleProvider* provider) {
  saAngleProvider = provider;
}

void TimelineHandler::setWheelsErrorsFilter(std::uint8_t mask) { reactionWheelsHandler->setErrorMask(mask); }

bool TimelineHandler::hasSaConstraintsDefined() const {
  return saRotationMax >= saRotationMin && isUnit(saRotationZeroRef) && isUnit(saPowerOptimisedRef);
}

TimelineDefinitions::AttitudeDataConfig_s TimelineHandler::getAttitudeDataConfig() const {
  TimelineDefinitions::AttitudeDataConfig_s config;
  config.saRotationDefined = hasSaConstraintsDefined();
  config.wheelConstraintsDefined = reactionWheelsHandler->hasConstraintsDefined();
  config.hgaConstraintsDefined = hgaHandler->hasConstraintsDefined();
  config.mgaConstraintsDefined = mgaHandler->hasConstraintsDefined();
  return config;
}

// The table goes to the standard output; a file that cannot be read is an
// error of the call, with the table left empty.
bool TimelineHandler::loadMinSlewFile(const std::string& path) {
  const bool read = minSlewHandler.readFromCsvFile(path);
  minSlewHandler.dumpData();
  if (!read) messageHandler.reportError(minSlewHandler.getReadFailure(), 0.0);
  return read;
}

}  // namespace sims
