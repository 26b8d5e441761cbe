#include "attitude/config/MathUtils.h"
#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/IExternalConstraint.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/generation/ReactionWheelsHandler.h"
#include "attitude/generation/UnitSet.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <cmath>
#include <exception>
#include <iterator>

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

// One setting read from a parameter: a duration or a switch, and whether it
// must be positive (a warning, the value read stays in force).
struct TimelineHandler::Setting_s {
  ConfigDefinitions::ParameterID_e id;
  const char* name;
  double* real;
  bool* flag;
  bool mustBePositive;
};

bool TimelineHandler::readSettings(const Setting_s* settings, std::size_t count) {
  try {
    for (std::size_t k = 0; k < count; ++k) {
      const Setting_s& setting = settings[k];
      if (setting.flag != nullptr) {
        *setting.flag = getParameterBoolValue(setting.id, setting.name);
        continue;
      }
      *setting.real = getParameterDoubleValue(setting.id, setting.name);
      if (setting.mustBePositive && !(*setting.real > 0.0)) {
        messageHandler.reportWarning(
            std::string("Wrong parameter ") + setting.name + ", value must be greater than 0", 0.0);
      }
    }
  } catch (const std::exception& error) {
    messageHandler.reportFatal(error.what(), 0.0);
    return false;
  }
  return true;
}

bool TimelineHandler::loadSettings() {
  const Setting_s settings[] = {
      {PID_AG_DURATIONMIN, "AG_DURATIONMIN", &blockDurationMin, nullptr, false},
      {PID_AG_GAPDURATIONMIN, "AG_GAPDURATIONMIN", &gapDurationMin, nullptr, false},
      {PID_SE_DURATIONMIN, "SE_DURATIONMIN", &slewDurationMin, nullptr, false},
      {PID_SE_DURATIONMAX, "SE_DURATIONMAX", &slewDurationMax, nullptr, false},
      {PID_SE_REPORT_COMPOSITE_SLEW_SOLUTION, "SE_REPORTCOMPOSITESLEWSOLUTION", nullptr,
       &reportCompositeSlewSolution, false},
      {PID_SE_REPORT_SLEW_SOLUTION, "SE_REPORTSLEWSOLUTION", nullptr, &reportSlewSolution, false},
      {PID_SE_SLEW_SOLUTION_ACCURACY, "SE_SLEWSOLUTIONACCURACY", &slewSolutionAccuracy, nullptr, false},
      {PID_AC_POINTINGDURATIONMIN, "AC_POINTINGDURATIONMIN", &pointingDurationMin, nullptr, false},
      {PID_AC_SLEWDURATIONMIN, "AC_SLEWDURATIONMIN", &slewBlockDurationMin, nullptr, false},
      {PID_AC_GSEPSLEWDURATIONMIN, "AC_GSEPSLEWDURATIONMIN", &gsepSlewDurationMin, nullptr, false},
      {PID_AC_COMPOSITEDURATIONMIN, "AC_COMPOSITEDURATIONMIN", &compositeDurationMin, nullptr, false},
      {PID_AC_COMPOSITETIMEBEFORE, "AC_COMPOSITETIMEBEFORE", &compositeTimeBefore, nullptr, false},
      {PID_AC_COMPOSITETIMEAFTER, "AC_COMPOSITETIMEAFTER", &compositeTimeAfter, nullptr, false},
      {PID_AG_FILLGAPSSTARTANDEND, "AG_FILLGAPSSTARTANDEND", nullptr, &fillGapsStartAndEnd, false},
      {PID_AG_MERGEBLOCKSWITHDEFAULTBLOCK, "AG_MERGEBLOCKSWITHDEFAULTBLOCK", nullptr, &mergeBlocksWithDefaultBlock,
       false},
      {PID_AC_WOLDURATION, "AC_WOLDURATION", &wolDuration, nullptr, true},
      {PID_AC_FLIPDURATION, "AC_FLIPDURATION", &flipDuration, nullptr, true},
  };
  if (!readSettings(settings, std::size(settings))) return false;
  minSlewHandler.setDefaultMinimumSlewDuration(slewBlockDurationMin);
  minSlewHandler.setDefaultMinimumGapDuration(gapDurationMin);
  settingsLoaded = true;
  return true;
}

bool TimelineHandler::configureConstraintChecks() {
  const Setting_s settings[] = {
      {PID_AG_SETTLINGTIMEBEFORE, "AG_SETTLINGTIMEBEFORE", &settlingTimeBefore, nullptr, false},
      {PID_AG_SETTLINGTIMEAFTER, "AG_SETTLINGTIMEAFTER", &settlingTimeAfter, nullptr, false},
      {PID_AG_COMPSETTLINGTIMEBEFORE, "AG_COMPSETTLINGTIMEBEFORE", &compSettlingTimeBefore, nullptr, false},
      {PID_AG_COMPSETTLINGTIMEAFTER, "AG_COMPSETTLINGTIMEAFTER", &compSettlingTimeAfter, nullptr, false},
      {PID_AC_SKIPSLEWBLOCKS, "AC_SKIPSLEWBLOCKS", nullptr, &skipSlewBlocks, false},
      {PID_AC_SKIPMAINTBLOCKS, "AC_SKIPMAINTBLOCKS", nullptr, &skipMaintenanceBlocks, false},
      {PID_AC_SCANGVELMAX, "AC_SCANGVELMAX", &maxAngularVelocity, nullptr, false},
      {PID_AC_SCANGACCMAX, "AC_SCANGACCMAX", &maxAngularAcceleration, nullptr, false},
  };
  if (!readSettings(settings, std::size(settings))) return false;
  try {
    getParameterVec3Value(PID_AC_SA_ROT_ZREF, "AC_SA_ROT_ZREF", saRotationZeroRef);
    getParameterVec3Value(PID_AG_SOLARARRAYSDIR, "AG_SOLARARRAYSDIR", saPowerOptimisedRef);
    saRotationMax = getParameterDoubleValue(PID_AC_SA_ROT_MAX, "AC_SA_ROT_MAX") * MathUtils::DEG_TO_RAD;
    saRotationMin = getParameterDoubleValue(PID_AC_SA_ROT_MIN, "AC_SA_ROT_MIN") * MathUtils::DEG_TO_RAD;
  } catch (const std::exception& error) {
    messageHandler.reportFatal(error.what(), 0.0);
    return false;
  }
  if (!units().configureConstraintChecks()) return false;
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
  return units().notifyEnvironmentInitialised(*environmentHandler);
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
