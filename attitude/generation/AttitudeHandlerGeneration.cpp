#include "attitude/generation/AttitudeHandlerInternals.h"

#include "attitude/config/MathUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The frame of a block's attitude generation, the slot routine and the sampler.
namespace sims {

using AttitudeDefinitions::ProfileOption_e;

namespace {

// The samples of one profile are held in memory at once (some 40 bytes each).
constexpr double kMaxProfileSteps = 1e7;

}  // namespace

bool AttitudeHandler::generateAttitude(const PointingBlock& block, const PointingBlock* previous,
                                       const PointingBlock* next, ProfileOption_e option, AttitudeProfileList& list) {
  list.clear();
  BlockSlots slots(moduleRegistry, block, previous, next, option);
  block.getTimeRange(&slots.start, &slots.end, &slots.refTimes);
  if (slots.start == 0.0) {
    reportError("Undefined start time for current pointing block", 0.0);
    return false;
  }
  if (slots.end == 0.0) {
    reportError("Undefined end time for current pointing block", 0.0);
    return false;
  }
  if (!(slots.start < slots.end)) {
    reportError("Invalid time range for current pointing block", 0.0);
    reportInfo("The end time must be after the start time", 0.0);
    return false;
  }
  if (slots.end - slots.start < blockDurationMin) {
    reportError("Invalid block duration shorter than minimum allowed", 0.0);
    return false;
  }
  if (!blockHandler->resolvePointingBlock(block, slots.definition)) {
    reportInfo("Getting block definition corresponding to current block", 0.0);
    return false;
  }
  BlockDefinition& definition = *slots.definition;
  if (!definition.getIsMaintenanceBlock(slots.isMaintenance)) {
    reportInfo("Cannot retrieve if current block is a maintenance block", 0.0);
    return false;
  }
  if (!definition.getHasInternalSlews(slots.hasInternalSlews)) {
    reportInfo("Cannot retrieve if current block has internal slews", 0.0);
    return false;
  }
  if (!definition.getIsComposite(slots.isComposite)) {
    reportInfo("Cannot retrieve if current block is composite", 0.0);
    return false;
  }
  if (!definition.getHasFlipManoeuvre(slots.hasFlip)) {
    reportInfo("Cannot retrieve if current block has flip manoeuvre", 0.0);
    return false;
  }
  definition.getRelativeRefTime(slots.start, slots.refTimes);
  slots.makeCaptureBlocks();

  slots.pointingStart = slots.start;
  slots.pointingEnd = slots.end;
  if (slots.hasInternalSlews && !determineInternalSlots(slots)) {
    return false;
  }
  double environmentStart = 0.0;
  double environmentEnd = 0.0;
  environmentHandler->getTimeRange(environmentStart, environmentEnd);
  if (environmentStart > slots.start || slots.end > environmentEnd) {
    reportError("Time range required for attitude generation is not covered by the environment", 0.0);
    return false;
  }

  AttitudeProfileList before;
  AttitudeProfileList after;
  AttitudeProfileList phase;
  if ((slots.beforeActive && !buildSlotsBefore(slots, before)) || (slots.afterActive && !buildSlotsAfter(slots, after))) {
    return false;
  }
  const bool phaseBuilt = slots.isComposite ? buildCompositePhase(slots, phase)
                          : slots.hasFlip   ? buildFlipPhase(slots, phase)
                                            : buildPlainPhase(slots, phase);
  if (!phaseBuilt) {
    return false;
  }
  list.append(before);
  list.append(phase);
  list.append(after);
  if (list.getListHasGaps()) {
    reportFatal("Incomplete attitude profile list due to problems during attitude generation", 0.0);
    return false;
  }
  return true;
}

bool AttitudeHandler::buildPlainPhase(BlockSlots& slots, AttitudeProfileList& list) {
  if (slots.pointingEnd - slots.pointingStart < blockDurationMin) {
    reportError("Invalid pointing phase duration shorter than minimum allowed", 0.0);
    return false;
  }
  if (!insertProfileData(&list, slots.pointingStart, slots.pointingEnd, slots.isMaintenance,
                         AttitudeProfileList::PST_POINTING, slots.definition, slots.option, &slots.refTimes, 0)) {
    reportInfo("During computation of pointing attitude", 0.0);
    return false;
  }
  return true;
}

bool AttitudeHandler::insertProfileData(AttitudeProfileList* list, double start, double end, bool isMaintenance,
                                        AttitudeProfileList::ProfileSubType_e subType, BlockDefinition* definition,
                                        ProfileOption_e option, BlockDefinition::ReferenceTime_s* refTimes,
                                        int compositeIndex) {
  AttitudeProfileList::AttitudeProfileData_s entry =
      AttitudeProfileList::createProfileData(start, end, isMaintenance, subType);
  if (compositeIndex > 0) {
    entry.compositeIndex = compositeIndex;
  }
  if (option == AttitudeDefinitions::PO_ALL) {
    const PointingBlock slot(definition, start, end, refTimes);
    if (!generateAttitudeProfile(slot, entry.profile)) {
      return false;
    }
  }
  list->append(entry);
  return true;
}

bool AttitudeHandler::generateAttitudeProfile(const PointingBlock& block, AttitudeProfile& profile) {
  BlockDefinition* definition = nullptr;
  if (!blockHandler->resolvePointingBlock(block, definition)) {
    reportInfo("Retrieving block definition from pointing block", 0.0);
    return false;
  }
  BlockDefinition::TimeRange_s range;
  BlockDefinition::ReferenceTime_s refTimes;
  block.getTimeRange(&range.startTime, &range.endTime, &refTimes);
  const double t0 = range.startTime;
  const double t1 = range.endTime;
  std::int64_t n = 0;
  if (!stepCount(ConfigDefinitions::PID_AG_PROFILETIMESTEP, t1 - t0, profileTimeStep, kMaxProfileSteps, n)) {
    reportError("Attitude profile cannot be sampled", 0.0);
    return false;
  }
  std::vector<AttitudeProfile::AttitudeSample_s> samples;
  samples.reserve(static_cast<std::size_t>(n) + 1);
  double t = t0;
  for (std::int64_t k = 0; k <= n; ++k) {
    if (k > 0) {
      t = std::min(t + profileTimeStep, t1);
      // Rounding may reach the end a step early: each time is taken once.
      if (!(t > samples.back().time)) {
        continue;
      }
    }
    AttitudeProfile::AttitudeSample_s sample;
    sample.time = t;
    if (!definition->getAttitudeInert(t, sample.quaternion, refTimes, range)) {
      return false;
    }
    if (!samples.empty()) {
      MathUtils::smoothQuat(samples.back().quaternion, sample.quaternion);
    }
    samples.push_back(sample);
  }
  profile.setAttitudeProfile(t0, t1, static_cast<int>(samples.size()), samples.data());
  if (definition->hasResetWheelMomentumValues()) {
    profile.setResetWheelMomentumValues(definition->getResetWheelMomentumValues(),
                                        definition->getResetRwAccMomIsAssMomentum(), t0, t1);
  }
  bool skipChecks = false;
  if (!definition->getSkipConstraintChecks(skipChecks)) {
    reportError("Could not get skipChecks attribute from PTR block", 0.0);
    return false;
  }
  if (skipChecks) {
    profile.setSkipChecksFlag(true);
  }
  return true;
}

AttitudeProfileList::AttitudeProfileData_s AttitudeHandler::getSlewProfileData(double start, double end) {
  AttitudeProfileList::AttitudeProfileData_s entry;
  entry.profileType = AttitudeProfileList::PT_SLEW;
  entry.profileSubType = AttitudeProfileList::PST_NONE;
  entry.startTime = start;
  entry.endTime = end;
  return entry;
}

}  // namespace sims
