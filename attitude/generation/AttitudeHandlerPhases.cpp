#include "attitude/generation/AttitudeHandlerInternals.h"

#include <fmt/format.h>

// The pointing phase of a composite block (sub-pointings with slews between
// them and border slews at its ends) and of a block with flip manoeuvres.
namespace sims {

using PST = AttitudeProfileList::ProfileSubType_e;

namespace {

constexpr const char* kPointingTooShort = "Invalid pointing duration shorter than minimum allowed";
constexpr const char* kSlewTooShort = "Invalid slew duration shorter than minimum allowed";
constexpr const char* kCompositeUnreadable = "During composite pointing attitude computation";
constexpr const char* kFlipUnreadable = "During flip pointing attitude computation";
constexpr const char* kNoFlipEpoch = "No reference time defined for block with flip manoeuvre";

}  // namespace

bool AttitudeHandler::insertPhaseSlot(BlockSlots& slots, AttitudeProfileList& list, double start, double end,
                                      PST subType, int compositeIndex, const char* tooShort, bool checkMinimum,
                                      const char* context) {
  if (checkMinimum && end - start < blockDurationMin) {
    reportError(tooShort, 0.0);
    reportInfo(context, 0.0);
    return false;
  }
  if (!insertProfileData(&list, start, end, slots.isMaintenance, subType, slots.definition, slots.option,
                         &slots.refTimes, compositeIndex)) {
    reportInfo(context, 0.0);
    return false;
  }
  return true;
}

bool AttitudeHandler::buildCompositePhase(BlockSlots& slots, AttitudeProfileList& list) {
  BlockDefinition& definition = *slots.definition;
  const double epoch = slots.refTimes.compositeRefTime;
  if (epoch == 0.0) {
    reportError("No reference time defined for composite block", 0.0);
    return false;
  }
  double compositeStart = 0.0;
  double compositeEnd = 0.0;
  bool pointingSlews = false;
  bool borderSlews = false;
  int count = 0;
  if (!definition.getCompositeTiming(compositeStart, compositeEnd) ||
      !definition.getCompositeHasPointingSlews(pointingSlews) || !definition.getCompositeHasBorderSlews(borderSlews) ||
      !definition.getNrOfSubPointings(count)) {
    reportInfo(kCompositeUnreadable, 0.0);
    return false;
  }
  compositeStart += epoch;
  compositeEnd += epoch;
  double borderStart = compositeStart;
  double borderEnd = compositeEnd;
  int first = 0;
  int last = count - 1;
  if (borderSlews) {
    if (!definition.getCompositeSlewsTiming(borderStart, borderEnd)) {
      reportInfo(kCompositeUnreadable, 0.0);
      return false;
    }
    borderStart += epoch;
    borderEnd += epoch;
    // The first and the last entries are the border slews.
    first = 1;
    last = count - 2;
  }
  if (slots.pointingStart > borderStart || borderEnd > slots.pointingEnd) {
    reportError("Composite pointing does not fit in pointing block", 0.0);
    reportInfo(slots.pointingStart > borderStart ? "Pointing starts before the start of the block"
                                                 : "Pointing ends after the end of the block",
               0.0);
    return false;
  }
  if (borderStart > slots.pointingStart &&
      !insertPhaseSlot(slots, list, slots.pointingStart, borderStart, PST::PST_COMPOSITE_BORDER, 0, kPointingTooShort,
                       borderSlews, "During computation of border attitude before")) {
    return false;
  }
  if (borderSlews && !insertPhaseSlot(slots, list, borderStart, compositeStart, PST::PST_COMPOSITE_SLEW, 0,
                                      kSlewTooShort, true, "During computation of border slew before")) {
    return false;
  }
  int index = 1;
  for (int i = first; i <= last; ++i, ++index) {
    double start = 0.0;
    double end = 0.0;
    if (!definition.getSubPointingTiming(i, start, end)) {
      reportInfo(kCompositeUnreadable, 0.0);
      return false;
    }
    if (!insertPhaseSlot(slots, list, start + epoch, end + epoch, PST::PST_POINTING, index, kPointingTooShort, true,
                         "During computation of composite pointing attitude")) {
      return false;
    }
    if (i < last && pointingSlews) {
      ++i;
      if (!definition.getSubPointingTiming(i, start, end)) {
        reportInfo(kCompositeUnreadable, 0.0);
        return false;
      }
      if (!insertPhaseSlot(slots, list, start + epoch, end + epoch, PST::PST_POINTING_MANOEUVRE, 0, kSlewTooShort,
                           true, "During computation of composite pointing slew")) {
        return false;
      }
    }
  }
  if (borderSlews && !insertPhaseSlot(slots, list, compositeEnd, borderEnd, PST::PST_COMPOSITE_SLEW, 0, kSlewTooShort,
                                      true, "During computation of border slew after")) {
    return false;
  }
  return !(borderEnd < slots.pointingEnd) ||
         insertPhaseSlot(slots, list, borderEnd, slots.pointingEnd, PST::PST_COMPOSITE_BORDER, 0, kPointingTooShort,
                         borderSlews, "During computation of border attitude after");
}

bool AttitudeHandler::buildFlipPhase(BlockSlots& slots, AttitudeProfileList& list) {
  BlockDefinition& definition = *slots.definition;
  BlockDefinition::FlipOption_e flipOption = BlockDefinition::FlipOption_e::NONE;
  if (!definition.getFlipOption(flipOption)) {
    reportInfo(kFlipUnreadable, 0.0);
    return false;
  }
  double epoch = 0.0;
  switch (flipOption) {
    case BlockDefinition::FlipOption_e::NOMINAL_FLIP:
      epoch = slots.refTimes.phaseAngleRefTime;
      break;
    case BlockDefinition::FlipOption_e::DERIVED_FLIP:
      epoch = slots.refTimes.derPhaAngRefTime;
      break;
    case BlockDefinition::FlipOption_e::NOMINAL_FLIP_PO:
      // Power-optimised flips count from the block start, which becomes the
      // definition's phase-angle epoch.
      epoch = slots.start;
      definition.setPhaseAngleRefTime(slots.start);
      slots.refTimes.phaseAngleRefTime = slots.start;
      break;
    default:
      reportFatal("Unsupported flip manoeuvre option", 0.0);
      break;
  }
  if (epoch == 0.0) {
    reportError(kNoFlipEpoch, 0.0);
    return false;
  }
  int count = 0;
  const double* starts = nullptr;
  const double* ends = nullptr;
  if (!definition.getFlipTiming(count, starts, ends)) {
    reportInfo(kFlipUnreadable, 0.0);
    return false;
  }
  // The fit checks below read the first and the last manoeuvre.
  if (count <= 0 || starts == nullptr || ends == nullptr) {
    reportError("Invalid flip manoeuvre definition without any manoeuvre", 0.0);
    reportInfo(kFlipUnreadable, 0.0);
    return false;
  }
  const double firstStart = starts[0] + epoch;
  const double lastEnd = ends[count - 1] + epoch;
  if (slots.pointingStart + flipMargin > firstStart) {
    reportError("Flip manoeuvre does not fit in pointing block", 0.0);
    reportInfo(fmt::format("Manoeuvre starts before the start of the block + {:.6g} sec margin", flipMargin), 0.0);
    return false;
  }
  if (lastEnd > slots.pointingEnd - flipMargin) {
    reportError("Flip manoeuvre does not fit in pointing block", 0.0);
    reportInfo(fmt::format("Manoeuvre ends after the end of the block - {:.6} sec margin", flipMargin), 0.0);
    return false;
  }
  if (firstStart > slots.pointingStart &&
      !insertPhaseSlot(slots, list, slots.pointingStart, firstStart, PST::PST_POINTING, 0,
                       "Invalid slot duration shorter than minimum allowed", true,
                       "During computation of attitude before first flip manoeuvre")) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!insertPhaseSlot(slots, list, starts[i] + epoch, ends[i] + epoch, PST::PST_POINTING_MANOEUVRE, 0,
                         "Invalid flip duration shorter than minimum allowed", true,
                         "During computation of attitude during flip manoeuvre")) {
      return false;
    }
    if (i + 1 < count &&
        !insertPhaseSlot(slots, list, ends[i] + epoch, starts[i + 1] + epoch, PST::PST_POINTING, 0,
                         "Invalid profile duration shorter than minimum allowed", true,
                         "During computation of attitude in between flip manoeuvres")) {
      return false;
    }
  }
  return !(slots.pointingEnd > lastEnd) ||
         insertPhaseSlot(slots, list, lastEnd, slots.pointingEnd, PST::PST_POINTING, 0,
                         "Invalid slot duration shorter than minimum allowed", true,
                         "During computation of attitude after last flip manoeuvre");
}

}  // namespace sims
