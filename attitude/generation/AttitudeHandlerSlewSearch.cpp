#include "attitude/generation/AttitudeHandlerInternals.h"

#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The shortest slew between two blocks that passes the constraint checks.
namespace sims {

using namespace ConfigDefinitions;

using AttitudeHandlerText::wholeSeconds;

std::string AttitudeHandlerText::wholeSeconds(double value) {
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  const double clamped = std::isnan(value) ? 0.0 : std::min(std::max(value, kLow), kHigh);
  return std::to_string(static_cast<int32_t>(clamped));
}

double AttitudeHandler::getSlewDurationWithMargins(double duration) const {
  return std::ceil((slewMarginPercent / 100.0 + 1.0) * duration + slewMarginDelta);
}

bool AttitudeHandler::computeSlewDuration(const PointingBlock& before, const PointingBlock& after, SlewPolicy_e policy,
                                          bool sliding, double& slewStart, double& slewEnd) {
  double beforeStart = 0.0;
  double beforeEnd = 0.0;
  double afterStart = 0.0;
  double afterEnd = 0.0;
  before.getTimeRange(&beforeStart, &beforeEnd, nullptr);
  after.getTimeRange(&afterStart, &afterEnd, nullptr);
  if (beforeEnd == 0.0) {
    reportError("Undefined end time for pointing block before", 0.0);
    return false;
  }
  if (beforeStart != 0.0 && !(beforeStart < beforeEnd)) {
    reportError("Invalid time range for pointing block before", 0.0);
    reportInfo("The end time must be after the start time", 0.0);
    return false;
  }
  const double beforeDuration = beforeStart != 0.0 ? beforeEnd - beforeStart : 0.0;
  if (afterStart == 0.0) {
    reportError("Undefined start time for pointing block after", 0.0);
    return false;
  }
  if (afterEnd != 0.0 && !(afterEnd > afterStart)) {
    reportError("Invalid time range for pointing block after", 0.0);
    reportInfo("The end time must be after the start time", 0.0);
    return false;
  }
  const double afterDuration = afterEnd != 0.0 ? afterEnd - afterStart : 0.0;

  double start = beforeEnd;
  double end = afterStart;
  const double initialDuration = end - start;
  BlockDefinition* beforeDefinition = nullptr;
  if (!blockHandler->resolvePointingBlock(before, beforeDefinition)) {
    reportInfo("Getting block definition corresponding to start block", 0.0);
    return false;
  }
  BlockDefinition* afterDefinition = nullptr;
  if (!blockHandler->resolvePointingBlock(after, afterDefinition)) {
    reportInfo("Getting block definition corresponding to end block", 0.0);
    return false;
  }

  if (slewDurationMin > initialDuration) {
    const std::string unit = getParameterUnit(PID_SE_DURATIONMIN);
    reportError("Invalid initial slew duration guess " + wholeSeconds(initialDuration) + " [" + unit +
                    "] below minimum allowed " + wholeSeconds(slewDurationMin) + " [" + unit + "]",
                0.0);
    return false;
  }
  if (slewDurationMax > 0.0 && initialDuration > slewDurationMax) {
    const std::string unit = getParameterUnit(PID_SE_DURATIONMAX);
    reportWarning("Invalid initial slew duration guess " + wholeSeconds(initialDuration) + " [" + unit +
                      "] above maximum allowed " + wholeSeconds(slewDurationMax) + " [" + unit + "]",
                  0.0);
    reportInfo("Initial slew duration will be shortened to maximum allowed", 0.0);
    if (policy == SLEW_POLICY_FIXED_START) {
      reportInfo("To compute the slew end time before block", afterDefinition, end);
      end = start + slewDurationMax;
    } else if (policy == SLEW_POLICY_FIXED_END) {
      reportInfo("To compute the slew start time after block", beforeDefinition, start);
      start = end - slewDurationMax;
    }
  }
  if (policy != SLEW_POLICY_FIXED_START && policy != SLEW_POLICY_FIXED_END) {
    reportFatal("Unsupported slew policy for slew calculation", 0.0);
    return false;
  }
  const bool fixedStart = policy == SLEW_POLICY_FIXED_START;
  if (sliding && (fixedStart ? afterDuration : beforeDuration) == 0.0) {
    reportError("Sliding block during slew duration estimation not allowed", 0.0);
    reportInfo(fixedStart ? "Due to undefined duration for pointing block after"
                          : "Due to undefined duration for pointing block before",
               0.0);
    return false;
  }

  // Every position-error case must accept the slew: the latest end, or the
  // earliest start, over the cases.
  double accumulated = fixedStart ? start : end;
  for (int k = 0;; ++k) {
    if (!environmentHandler->setCurrentPosErrCaseIfNeeded(k)) {
      return false;
    }
    double best = 0.0;
    bool unbreakable = true;
    if (!searchSlewCase(before, after, fixedStart ? afterDefinition : beforeDefinition, policy, sliding,
                        fixedStart ? start : end, fixedStart ? end : start,
                        fixedStart ? afterDuration : beforeDuration, best, unbreakable)) {
      environmentHandler->resetCurrentPosErrCase();
      return false;
    }
    if (!unbreakable) {
      // Even the longest slew available breaks a constraint: it is the answer, without margins.
      environmentHandler->resetCurrentPosErrCase();
      slewStart = start;
      slewEnd = end;
      return true;
    }
    accumulated = fixedStart ? std::max(accumulated, best) : std::min(accumulated, best);
    if (k + 1 >= environmentHandler->getNrOfPositionErrorCases()) {
      break;
    }
  }
  environmentHandler->resetCurrentPosErrCase();

  const double found = fixedStart ? accumulated - start : end - accumulated;
  const double withMargins = getSlewDurationWithMargins(found);
  if (withMargins < 0.0) {
    return false;
  }
  const bool fits = fixedStart ? !(start + withMargins > end) : !(start > end - withMargins);
  if (!fits) {
    reportWarning("Impossible to find a feasible slew with margins", 0.0);
    reportInfo("Duration with margins " + wholeSeconds(withMargins) + (fixedStart ? " [s]  " : " [s] ") +
                   "above maximum duration available " + wholeSeconds(end - start) + " [s]",
               0.0);
    reportInfo("Slew duration will be shortened to maximum allowed", 0.0);
    if (fixedStart) {
      reportInfo("To compute the slew end time before block", afterDefinition, end);
    } else {
      reportInfo("To compute the slew start time after block", beforeDefinition, start);
    }
  }
  slewStart = fixedStart || !fits ? start : end - withMargins;
  slewEnd = !fixedStart || !fits ? end : start + withMargins;
  return true;
}

bool AttitudeHandler::searchSlewCase(const PointingBlock& before, const PointingBlock& after, BlockDefinition* moved,
                                     SlewPolicy_e policy, bool sliding, double fixedEdge, double farEdge,
                                     double movedDuration, double& best, bool& unbreakable) {
  const bool fixedStart = policy == SLEW_POLICY_FIXED_START;
  // Bisection: `pass` stays on a slew that passed the checks, `fail` on one
  // that broke or on the minimum duration.
  double pass = farEdge;
  double fail = fixedStart ? fixedEdge + slewDurationMin : fixedEdge - slewDurationMin;
  double candidate = farEdge;
  best = farEdge;
  unbreakable = true;
  AttitudeProfileList::AttitudeProfileData_s entry = getSlewProfileData(fixedStart ? fixedEdge : 0.0,
                                                                        fixedStart ? 0.0 : fixedEdge);
  BlockDefinition::ReferenceTime_s refTimes;
  double movedStart = 0.0;
  double movedEnd = 0.0;
  (fixedStart ? after : before).getTimeRange(&movedStart, &movedEnd, &refTimes);
  bool searched = false;
  for (;;) {
    const double start = fixedStart ? candidate : (sliding ? candidate - movedDuration : movedStart);
    const double end = fixedStart ? (sliding ? candidate + movedDuration : movedEnd) : candidate;
    const PointingBlock movedBlock(moved, start, end, &refTimes);
    (fixedStart ? entry.endTime : entry.startTime) = candidate;
    const bool estimated = fixedStart ? slewEstimator->estimateSlew(before, movedBlock, BlockReference::SlewType_e::SLEW,
                                                                    entry.profile)
                                      : slewEstimator->estimateSlew(movedBlock, after, BlockReference::SlewType_e::SLEW,
                                                                    entry.profile);
    if (!estimated) {
      return false;
    }
    AttitudeProfileList list;
    list.append(entry);
    bool broken = false;
    if (!checkSlew(list, broken)) {
      return false;
    }
    if (!searched && broken) {
      unbreakable = false;
      return true;
    }
    if (broken) {
      fail = candidate;
    } else {
      best = candidate;
      pass = candidate;
    }
    searched = true;
    const double width = fixedStart ? pass - fail : fail - pass;
    candidate = fixedStart ? pass - width / 2.0 : pass + width / 2.0;
    // An accuracy of 0 ends when the bounds are adjacent numbers and no new
    // candidate lies between them.
    const bool between = std::min(pass, fail) < candidate && candidate < std::max(pass, fail);
    if (!(width > slewAccuracy) || !between) {
      return true;
    }
  }
}

}  // namespace sims
