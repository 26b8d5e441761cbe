#include "attitude/generation/AttitudeHandler.h"

#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/IExternalConstraint.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/generation/ReactionWheelsHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The walk of a profile list through the spacecraft units and the external
// constraints.
namespace sims {

namespace {

// Each step evaluates every unit and constraint: beyond this a check would
// not end in any useful time.
constexpr double kMaxCheckSteps = 1e8;

}  // namespace

bool AttitudeHandler::checkAttitude(AttitudeProfileList& list, bool& breakFlag) {
  cleanup();
  if (!configureConstraintChecks()) {
    return false;
  }
  return checkAttitudeProfiles(list, breakFlag, false, true);
}

bool AttitudeHandler::checkSlew(AttitudeProfileList& list, bool& breakFlag) {
  cleanup();
  if (!configureConstraintChecks()) {
    return false;
  }
  // A slew check evaluates its slew whatever the settings say of slews.
  skipSlewProfiles = false;
  messagesSuppressed = true;
  stopAtFirstError = true;
  if (list.getNrOfProfiles() != 1) {
    reportError("Invalid number of attitude profiles different than 1 in slew checker", 0.0);
    return false;
  }
  if (list.getProfileType(0) != AttitudeProfileList::PT_SLEW) {
    reportError("Invalid attitude profile type different than SLEW in slew checker", 0.0);
    return false;
  }
  return checkAttitudeProfiles(list, breakFlag, false, false);
}

bool AttitudeHandler::checkAttitudeProfiles(AttitudeProfileList& list, bool& breakFlag, bool resetMomentum,
                                            bool propagateMomentum) {
  breakFlag = false;
  if (resetMomentum && propagateMomentum) {
    reactionWheelsHandler->resetMomemtumData();
  }
  for (int i = 0; i < list.getNrOfProfiles(); ++i) {
    const AttitudeProfile* profile = list.getProfile(i);
    if (!profile->getProfileDefined()) {
      reportWarning("Checks skipped for undefined profile in attitude profile list", 0.0);
      resetConstraintFlags();
      continue;
    }
    const AttitudeProfileList::ProfileType_e type = list.getProfileType(i);
    if (type == AttitudeProfileList::PT_PLAIN) {
      reportWarning("Checks skipped for profile due to undefined type in attitude profile list", 0.0);
      resetConstraintFlags();
      continue;
    }
    const double start = profile->getStartTime();
    const double end = profile->getEndTime();
    const bool skipChecks = profile->getSkipChecksFlag();
    if (!reactionWheelsHandler->notifyBlockStarted(start, *environmentHandler)) {
      reportError("Error at block start on RW handler.", 0.0);
      return false;
    }
    std::int64_t n = 0;
    if (!stepCount(ConfigDefinitions::PID_AC_CHECKTIMESTEP, end - start, checkTimeStep, kMaxCheckSteps, n)) {
      reportError("Attitude constraint checks cannot sample the profile", 0.0);
      return false;
    }
    bool entryBroken = false;
    double t = start;
    for (std::int64_t k = 0; k <= n; ++k) {
      if (k > 0) {
        t = std::min(t + checkTimeStep, end);
      }
      AttitudeValue value = list.getAttitudeValue(t, AttitudeProfile::BODY_ACCELERATION);
      // At its end the list answers with the entry after it, which may have
      // no profile: the entry's own profile still holds that instant.
      if (!value.getValueDefined() && k == n) {
        AttitudeProfile own = *profile;
        value = own.getAttitudeValue(t, AttitudeProfile::BODY_ACCELERATION);
      }
      if (!value.getValueDefined()) {
        reportError("Attitude value undefined", 0.0);
        return false;
      }
      if (profile->hasResetWheelMomentumValues(t)) {
        WMMReset_s reset;
        profile->getResetWheelMomentumValues(&reset);
        reactionWheelsHandler->setResetWheelMomentumValues(&reset, profile->getResetRwAccMomIsAssMomentum());
      }
      bool sampleBroken = false;
      if (!checkAttitudeBreaks(t, value, type, sampleBroken, propagateMomentum, skipChecks)) {
        return false;
      }
      if (sampleBroken) {
        entryBroken = true;
        if (stopAtFirstError) {
          break;
        }
      }
    }
    list.raiseCheckingStatus(i, entryBroken ? AttitudeProfileList::CS_BREAKS_FOUND : AttitudeProfileList::CS_NO_BREAK);
    if (entryBroken) {
      breakFlag = true;
      if (stopAtFirstError) {
        return true;
      }
    }
  }
  return true;
}

bool AttitudeHandler::checkAttitudeBreaks(double t, AttitudeValue& value, AttitudeProfileList::ProfileType_e type,
                                          bool& breakFlag, bool propagateMomentum, bool skipChecks) {
  breakFlag = false;
  const double* q = value.getQuaternion();
  const double* rate = value.getBodyRate();
  const double* acc = value.getBodyAccel();
  // The units follow every sample, skipped or not, so that momentum and
  // antenna states follow the whole attitude.
  if (!reactionWheelsHandler->update(t, q, rate, acc, environmentHandler, propagateMomentum) ||
      !hgaHandler->update(t, q, rate, acc, environmentHandler, false, nullptr, nullptr) ||
      !mgaHandler->update(t, q, rate, acc, environmentHandler, false, nullptr, nullptr)) {
    return false;
  }
  for (IExternalConstraint* constraint : externalConstraints) {
    if (!constraint->update(t, q)) {
      return false;
    }
  }
  const bool skip = skipChecks || (type == AttitudeProfileList::PT_SLEW && skipSlewProfiles) ||
                    (type == AttitudeProfileList::PT_MAINTENANCE && skipMaintenanceProfiles);
  const bool report = !messagesSuppressed;
  const auto checkType = TimelineDefinitions::CHECK_NONE;
  reactionWheelsHandler->getInError(rate, acc, skip, report, checkType, breakFlag);
  hgaHandler->getInError(skip, report, checkType, breakFlag, false);
  mgaHandler->getInError(skip, report, checkType, breakFlag, false);
  for (IExternalConstraint* constraint : externalConstraints) {
    constraint->getInError(skip, report, checkType, breakFlag);
  }
  return true;
}

}  // namespace sims
