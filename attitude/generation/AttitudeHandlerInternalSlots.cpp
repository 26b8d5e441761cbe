#include "attitude/generation/AttitudeHandlerInternals.h"

#include "attitude/generation/SlewEstimator.h"
#include "attitude/pointing/BlockHandler.h"

#include <fmt/format.h>

// Internal slews and borders: a block that slews in from the attitude of the
// block before it and out to the attitude of the block after it.
namespace sims {

using AttitudeHandlerText::wholeSeconds;

namespace {

// The messages of one side of a block with internal slews.
struct SideTexts {
  const char* slewTooShort;
  const char* borderTooShort;
  const char* undefinedTime;
  const char* gap;
  const char* overlap;
  const char* contiguous;
  const char* unresolved;
  const char* flagUnreadable;
  const char* bothInternal;
};

const SideTexts kBefore = {"Invalid duration for internal slew before shorter than minimum allowed",
                           "Invalid duration for border before internal slew shorter than minimum allowed",
                           "Undefined end time for reference pointing block before",
                           "Invalid time gap before current block due to internal slews",
                           "Invalid end time for reference block before due to internal slews",
                           "Reference block before and current block shall be contiguous",
                           "Getting block definition corresponding to reference block before",
                           "Cannot retrieve if reference block before has internal slews",
                           "Reference block before and current block cannot have both internal slews"};

const SideTexts kAfter = {"Invalid duration for internal slew after shorter than minimum allowed",
                          "Invalid duration for border after internal slew shorter than minimum allowed",
                          "Undefined start time for reference pointing block after",
                          "Invalid time gap after current block due to internal slews",
                          "Invalid start time for reference block after due to internal slews",
                          "Reference block after and current block shall be contiguous",
                          "Getting block definition corresponding to reference block after",
                          "Cannot retrieve if reference block after has internal slews",
                          "Reference block after and current block cannot have both internal slews"};

}  // namespace

bool AttitudeHandler::determineInternalSlots(BlockSlots& slots) {
  if (!slots.definition->getIntSlewsDuration(slots.borderBefore, slots.slewBefore, slots.slewAfter,
                                             slots.borderAfter)) {
    reportInfo("Cannot retrieve current block internal slews duration", 0.0);
    return false;
  }
  if (slots.previous != nullptr && !attachNeighbour(slots, true)) {
    return false;
  }
  if (slots.next != nullptr && !attachNeighbour(slots, false)) {
    return false;
  }
  if (!slots.beforeActive) {
    slots.borderBefore = slots.slewBefore = 0.0;
  }
  if (!slots.afterActive) {
    slots.slewAfter = slots.borderAfter = 0.0;
  }
  const double duration = slots.end - slots.start;
  double required = blockDurationMin;
  double requested = blockDurationMin;
  for (double slot : {slots.borderBefore, slots.slewBefore, slots.slewAfter, slots.borderAfter}) {
    required += slot > 0.0 ? blockDurationMin : 0.0;
    requested += slot;
  }
  if (required > duration) {
    reportError("Invalid block duration shorter than minimum required to include internal slew(s)", 0.0);
    return false;
  }
  if (requested > duration) {
    reportWarning("Invalid block duration to fit internal slew(s)", slots.definition, slots.start);
    reportInfo("Minimum duration required " + wholeSeconds(requested) + " [s] above provided duration " +
                   wholeSeconds(duration) + " [s]",
               0.0);
    shortenInternalSlots(slots);
  }
  slots.pointingStart = slots.start + slots.borderBefore + slots.slewBefore;
  slots.pointingEnd = slots.end - slots.slewAfter - slots.borderAfter;
  return true;
}

bool AttitudeHandler::attachNeighbour(BlockSlots& slots, bool before) {
  const SideTexts& texts = before ? kBefore : kAfter;
  const double slew = before ? slots.slewBefore : slots.slewAfter;
  const double border = before ? slots.borderBefore : slots.borderAfter;
  // The border is checked first on the side before, the slew first on the side after.
  const bool borderTooShort = border > 0.0 && border < blockDurationMin;
  const bool slewTooShort = slew < blockDurationMin;
  if (before && borderTooShort) {
    reportError(texts.borderTooShort, 0.0);
    return false;
  }
  if (slewTooShort) {
    reportError(texts.slewTooShort, 0.0);
    return false;
  }
  if (!before && borderTooShort) {
    reportError(texts.borderTooShort, 0.0);
    return false;
  }
  const PointingBlock& neighbour = before ? *slots.previous : *slots.next;
  double neighbourStart = 0.0;
  double neighbourEnd = 0.0;
  neighbour.getTimeRange(&neighbourStart, &neighbourEnd, nullptr);
  const double touching = before ? neighbourEnd : neighbourStart;
  const double edge = before ? slots.start : slots.end;
  if (touching == 0.0) {
    reportError(texts.undefinedTime, 0.0);
    return false;
  }
  if (touching != edge) {
    const bool gap = before ? edge > touching : touching > edge;
    reportError(gap ? texts.gap : texts.overlap, 0.0);
    reportInfo(texts.contiguous, 0.0);
    return false;
  }
  BlockDefinition* neighbourDefinition = nullptr;
  if (!blockHandler->resolvePointingBlock(neighbour, neighbourDefinition)) {
    reportInfo(texts.unresolved, 0.0);
    return false;
  }
  bool neighbourHasInternalSlews = false;
  if (!neighbourDefinition->getHasInternalSlews(neighbourHasInternalSlews)) {
    reportInfo(texts.flagUnreadable, 0.0);
    return false;
  }
  if (neighbourHasInternalSlews) {
    reportError("Invalid block with internal slews", 0.0);
    reportInfo(texts.bothInternal, 0.0);
    return false;
  }
  PointingBlock& capture = before ? *slots.captureBefore : *slots.captureAfter;
  capture.setCaptureBlock(&neighbour);
  capture.setTimeRange(neighbourStart, neighbourEnd, nullptr);
  (before ? slots.beforeActive : slots.afterActive) = true;
  return true;
}

void AttitudeHandler::shortenInternalSlots(BlockSlots& slots) {
  const double m = blockDurationMin;
  double required = m;
  for (double slot : {slots.borderBefore, slots.slewBefore, slots.slewAfter, slots.borderAfter}) {
    required += slot > 0.0 ? m : 0.0;
  }
  const double spare = (slots.end - slots.start) - required;
  const double slews = slots.slewBefore + slots.slewAfter;
  for (double* border : {&slots.borderBefore, &slots.borderAfter}) {
    *border = *border > 0.0 ? m : 0.0;
  }
  // The time left above the minima goes to the slews in proportion to their requests.
  for (double* slew : {&slots.slewBefore, &slots.slewAfter}) {
    *slew = *slew > 0.0 ? spare * *slew / slews + m : 0.0;
  }
  const double pointing =
      (slots.end - slots.start) - slots.borderBefore - slots.slewBefore - slots.slewAfter - slots.borderAfter;
  reportInfo("Internal slots will be shortened to fit block duration", 0.0);
  reportInfo(fmt::format("Internal slew before: {:.6g} [s] - Pointing block: {:.6g} [s] - Internal slew after: "
                         "{:.6g} [s]",
                         slots.slewBefore, pointing, slots.slewAfter),
             0.0);
}

bool AttitudeHandler::buildSlotsBefore(BlockSlots& slots, AttitudeProfileList& list) {
  double t = slots.start;
  if (slots.borderBefore > 0.0) {
    t = slots.start + slots.borderBefore;
    slots.captureBefore->setTimeRange(slots.start, t, nullptr);
  }
  if (t > slots.start) {
    auto border = AttitudeProfileList::createProfileData(slots.start, t, slots.isMaintenance,
                                                         AttitudeProfileList::PST_INTERNAL_BORDER);
    if (slots.option == AttitudeDefinitions::PO_ALL && !generateAttitudeProfile(*slots.captureBefore, border.profile)) {
      reportInfo("During computation of internal border attitude before", 0.0);
      return false;
    }
    list.append(border);
  }
  auto slew = AttitudeProfileList::createProfileData(t, slots.pointingStart, slots.isMaintenance,
                                                     AttitudeProfileList::PST_INTERNAL_SLEW);
  const PointingBlock target(slots.definition, slots.pointingStart, slots.pointingEnd, &slots.refTimes);
  const bool estimate =
      slots.option == AttitudeDefinitions::PO_SLEW || slots.option == AttitudeDefinitions::PO_ALL;
  if (estimate &&
      !slewEstimator->estimateSlew(*slots.captureBefore, target, BlockReference::SlewType_e::SLEW, slew.profile)) {
    reportInfo("During computation of internal slew before", 0.0);
    return false;
  }
  list.append(slew);
  return true;
}

bool AttitudeHandler::buildSlotsAfter(BlockSlots& slots, AttitudeProfileList& list) {
  double t = slots.end;
  if (slots.borderAfter > 0.0) {
    t = slots.end - slots.borderAfter;
    slots.captureAfter->setTimeRange(t, slots.end, nullptr);
  }
  auto slew = AttitudeProfileList::createProfileData(slots.pointingEnd, t, slots.isMaintenance,
                                                     AttitudeProfileList::PST_INTERNAL_SLEW);
  const PointingBlock target(slots.definition, slots.pointingStart, slots.pointingEnd, &slots.refTimes);
  const bool estimate =
      slots.option == AttitudeDefinitions::PO_SLEW || slots.option == AttitudeDefinitions::PO_ALL;
  if (estimate &&
      !slewEstimator->estimateSlew(target, *slots.captureAfter, BlockReference::SlewType_e::SLEW, slew.profile)) {
    reportInfo("During computation of internal slew after", 0.0);
    return false;
  }
  list.append(slew);
  if (slots.end > t) {
    auto border = AttitudeProfileList::createProfileData(t, slots.end, slots.isMaintenance,
                                                         AttitudeProfileList::PST_INTERNAL_BORDER);
    if (slots.option == AttitudeDefinitions::PO_ALL && !generateAttitudeProfile(*slots.captureAfter, border.profile)) {
      reportInfo("During computation of internal border attitude after", 0.0);
      return false;
    }
    list.append(border);
  }
  return true;
}

}  // namespace sims
