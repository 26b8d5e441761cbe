#include "attitude/generation/SlewEstimator.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/model/FDSlew.h"
#include "attitude/model/SlewFitter.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <exception>
#include <locale>
#include <memory>
#include <sstream>

namespace sims {

using namespace ConfigDefinitions;

namespace {

// The slew algorithms receive times in units of 43200 s.
constexpr double kSlewTimeUnit = 43200.0;
constexpr double kSecondsPerDay = 86400.0;
// Three-segment breaks lie 10 s inside each end of the slew.
constexpr double kSegmentBreak = 10.0 / kSlewTimeUnit;

std::string fitterStatusText(int status) {
  switch (status) {
    case 1:
      return "Invalid spacecraft to Sun direction";
    case 2:
      return "Wrong number of segments for slew fitting";
    case 3:
      return "Singularity in attitude when converting into Euler angles";
    case 4:
      return "Error during slew attitude fitting";
    default:
      return "Reason unknown (error flag out of known range)";
  }
}

std::string durationText(const char* what, double duration, double limit, const char* unit) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << "Invalid slew duration " << duration << " [" << unit << "] " << what << " allowed " << limit << " ["
       << unit << "]";
  return text.str();
}

}  // namespace

SlewEstimator::SlewEstimator(const ModuleRegistryIF* registry)
    : MessageHandlerIF(registry),
      ConfigHandlerIF(registry),
      environmentHandler(registry->getEnvironmentHandler()),
      blockHandler(registry->getBlockHandler()),
      sunRefPercentage(0.0),
      slewDurationMin(0.0),
      slewDurationMax(0.0) {
  setMessagePrefix("SlewEstimator");
}

bool SlewEstimator::loadSettings() {
  try {
    sunRefPercentage = getParameterDoubleValue(PID_SE_SUNREFPERCENT, "SE_SUNREFPERCENT");
    slewDurationMin = getParameterDoubleValue(PID_SE_DURATIONMIN, "SE_DURATIONMIN");
    slewDurationMax = getParameterDoubleValue(PID_SE_DURATIONMAX, "SE_DURATIONMAX");
  } catch (const std::exception& error) {
    reportFatal(error.what(), 0.0);
    return false;
  }
  return true;
}

bool SlewEstimator::estimateSlew(const PointingBlock& before, const PointingBlock& after,
                                 BlockReference::SlewType_e type, AttitudeProfile& profile) {
  profile = AttitudeProfile();
  const double slewStart = before.getEndTime();
  if (slewStart == 0.0) {
    reportError("Undefined end time for pointing block before", 0.0);
    return false;
  }
  const double slewEnd = after.getStartTime();
  if (slewEnd == 0.0) {
    reportError("Undefined start time for pointing block after", 0.0);
    return false;
  }
  const double duration = slewEnd - slewStart;
  if (slewDurationMin > duration) {
    reportError(durationText("below minimum", duration, slewDurationMin, getParameterUnit(PID_SE_DURATIONMIN)), 0.0);
    return false;
  }
  if (slewDurationMax > 0.0 && duration > slewDurationMax) {
    reportError(durationText("above maximum", duration, slewDurationMax, getParameterUnit(PID_SE_DURATIONMAX)), 0.0);
    return false;
  }

  double q0[4], qd0[4], qdd0[4], q1[4], qd1[4], qdd1[4];
  if (!computeReferenceAttitude(slewStart, before, DT_SLEW_START, q0, qd0, qdd0)) {
    reportInfo("Getting reference attitude at slew start", 0.0);
    return false;
  }
  if (!computeReferenceAttitude(slewEnd, after, DT_SLEW_END, q1, qd1, qdd1)) {
    reportInfo("Getting reference attitude at slew end", 0.0);
    return false;
  }
  double sunDir[3];
  if (!computeReferenceSunDir(slewStart + (sunRefPercentage / 100.0) * duration, sunDir)) {
    reportInfo("Getting reference Sun direction along the slew", 0.0);
    return false;
  }
  if (static_cast<uint32_t>(type) > 1u) {
    return true;
  }

  const ParameterValue_s* fit = getParameterValue(PID_SE_SLEWNROFSEG);
  if (fit == nullptr) {
    reportFatal("Cannot get configuration parameter SE_SLEWNROFSEG", 0.0);
    return false;
  }
  const ParameterValue_s* path = getParameterValue(PID_SE_SLEWPATH);
  if (path == nullptr) {
    reportFatal("Cannot get configuration parameter SE_SLEWPATH", 0.0);
    return false;
  }
  const SlewConfiguration_s configuration{fit->intValue, SD_SHORT, path->intValue};
  AttitudeProfile::AttitudePolyCoef_s coef;
  if (!computeSlewFD(duration, q0, qd0, qdd0, q1, qd1, qdd1, sunDir, configuration, coef)) {
    return false;
  }
  profile.setAttitudeProfile(slewStart, slewEnd, coef);
  // Three segments need 10 s at each end: a shorter slew has its breaks out
  // of order and no profile.
  if (!profile.getProfileDefined()) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "Invalid slew duration " << duration << " [s] for a three-segment slew fit, which needs at least "
         << 2.0 * kSegmentBreak * kSlewTimeUnit << " [s]";
    reportError(text.str(), 0.0);
    return false;
  }
  return true;
}

bool SlewEstimator::computeReferenceAttitude(double t, const PointingBlock& block, DerivativeType_e type, double* q,
                                             double* qd, double* qdd) {
  for (double* out : {q, qd, qdd}) {
    MathUtils::identityQuat(out);
  }
  BlockDefinition* definition = nullptr;
  if (!blockHandler->resolvePointingBlock(block, definition)) {
    reportInfo("Retrieving block definition from pointing block", 0.0);
    return false;
  }
  BlockDefinition::ReferenceTime_s refTimes = block.getRefTime();
  definition->getRelativeRefTime(block.getStartTime(), refTimes);

  double h = 0.0;
  if (type == DT_SLEW_START) {
    h = -DELTA_TIME;
  } else if (type == DT_SLEW_END) {
    h = DELTA_TIME;
  } else {
    reportFatal("Unsupported finite differences option for attitude calculation", 0.0);
    return false;
  }
  const BlockDefinition::TimeRange_s noRange;
  double a0[4];
  double a1[4];
  double a2[4];
  if (!definition->getAttitudeInert(t, a0, refTimes, noRange)) {
    reportInfo("Getting attitude from block definition", 0.0);
    return false;
  }
  if (!definition->getAttitudeInert(t + h, a1, refTimes, noRange)) {
    reportInfo("Getting attitude derivative from block definition", 0.0);
    return false;
  }
  // Attitudes come with a non-negative scalar part: next to where it passes
  // through 0 a neighbour may come from the other hemisphere.
  MathUtils::smoothQuat(a0, a1);
  const double delta = (t + h) - t;
  MathUtils::conjugateQ(a0, q);
  double rate[4];
  for (int i = 0; i < 4; ++i) {
    rate[i] = (a1[i] - a0[i]) * kSecondsPerDay / delta * 0.5;
  }
  MathUtils::conjugateQ(rate, qd);
  if (!definition->getAttitudeInert(t - h, a2, refTimes, noRange)) {
    reportInfo("Getting attitude acceleration from block definition", 0.0);
    return false;
  }
  MathUtils::smoothQuat(a0, a2);
  double acceleration[4];
  for (int i = 0; i < 4; ++i) {
    acceleration[i] = (a1[i] - 2.0 * a0[i] + a2[i]) * kSecondsPerDay / (delta * delta);
  }
  MathUtils::conjugateQ(acceleration, qdd);
  return true;
}

bool SlewEstimator::computeReferenceSunDir(double t, double* sunDir) {
  MathUtils::nullVect(sunDir);
  int spacecraft = -1;
  if (!environmentHandler->getSpacecraftObjectId(spacecraft)) {
    reportInfo("Getting Spacecraft object to compute Sun direction", 0.0);
    return false;
  }
  double spacecraftPosition[3];
  if (!environmentHandler->getObjectPosition(t, spacecraft, spacecraftPosition)) {
    reportInfo("Getting spacecraft position", 0.0);
    return false;
  }
  int sun = -1;
  if (!environmentHandler->getSunObjectId(sun)) {
    reportInfo("Getting Sun object to compute Sun direction", 0.0);
    return false;
  }
  double sunPosition[3];
  if (!environmentHandler->getObjectPosition(t, sun, sunPosition)) {
    reportInfo("Getting Sun position", 0.0);
    return false;
  }
  MathUtils::vecDiff(spacecraftPosition, sunPosition, sunDir);
  MathUtils::normaliseVector(sunDir);
  return true;
}

bool SlewEstimator::computeSlewFD(double duration, const double* q0, const double* qd0, const double* qdd0,
                                  const double* q1, const double* qd1, const double* qdd1, const double* sunDir,
                                  const SlewConfiguration_s& configuration, AttitudeProfile::AttitudePolyCoef_s& coef) {
  const double span = duration / kSlewTimeUnit;
  const bool threeSegments = configuration.slewFit == SF_3SEGMENT;
  const double break1 = threeSegments ? kSegmentBreak : 0.0;
  const double break2 = threeSegments ? span - kSegmentBreak : 0.0;
  if (static_cast<uint32_t>(configuration.slewPath) <= 3u) {
    int pair[2] = {0, 0};
    int directionOut = 0;
    int status = 0;
    fdslew::pcm_slew_calc(sunDir, configuration.slewDirection, configuration.slewPath, 0.0, span, q0, qd0, q1, qd1,
                          configuration.slewFit, break1, break2, coef.qRefA, coef.qRefB, coef.coef1, coef.coef2,
                          coef.coef3, pair, &directionOut, &status);
    if (status != 0) {
      reportError("Error during execution of the VOXA FD slew checker", 0.0);
      reportInfo(fitterStatusText(status), 0.0);
      return false;
    }
  } else {
    try {
      coef.slewModel = std::make_shared<fdyn::FDSlew>(
          0.0, span, q0, q1, qd0, qd1, qdd0, qdd1, static_cast<SlewPath_e>(configuration.slewPath),
          static_cast<SlewDir_e>(configuration.slewDirection), static_cast<SlewFit_e>(configuration.slewFit), break1,
          break2, F_Slew::ATTITUDE_RATE_ACC);
    } catch (const std::exception& error) {
      reportError("Error during execution of the VOXA FD slew checker", 0.0);
      reportInfo(error.what(), 0.0);
      reportInfo("Error during slew attitude fitting", 0.0);
      return false;
    }
  }
  coef.segments = configuration.slewFit;
  coef.t1 = break1 * kSlewTimeUnit;
  coef.t2 = break2 * kSlewTimeUnit;
  return true;
}

}  // namespace sims
