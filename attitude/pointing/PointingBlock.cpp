/*
 * Holds the time range of a pointing block, its reference times and its links to the neighbouring
 * blocks, and decides whether a slot fits into the block. What the block refers to, such as a
 * name, an index, a definition or a slew, is handed to the base class. The slot check looks at
 * that reference first and at the time range afterwards, and explains a refusal through an
 * optional message handler.
 */
#include "attitude/pointing/PointingBlock.h"

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/config/TimeUtils.h"

#include <fmt/format.h>

namespace sims {

PointingBlock::PointingBlock(const char* name, double start, double end, const ReferenceTime_s* refTimes)
    : BlockReference(name), startTime(start), endTime(end) {
  setReferenceTimes(refTimes);
  calculateTrackSunFixRoll();
}

PointingBlock::PointingBlock(int index, double start, double end, const ReferenceTime_s* refTimes)
    : BlockReference(index), startTime(start), endTime(end) {
  setReferenceTimes(refTimes);
  calculateTrackSunFixRoll();
}

PointingBlock::PointingBlock(BlockDefinition* definition, double start, double end, const ReferenceTime_s* refTimes)
    : BlockReference(definition), startTime(start), endTime(end) {
  setReferenceTimes(refTimes);
  calculateTrackSunFixRoll();
}

// This constructor and the slew one take no reference times and do not call
// calculateTrackSunFixRoll, unlike the three above.
PointingBlock::PointingBlock(double start, double end) : BlockReference(), startTime(start), endTime(end) {}

PointingBlock::PointingBlock(SlewType_e type, double start, double end)
    : BlockReference(type), startTime(start), endTime(end) {}

PointingBlock::~PointingBlock() = default;

// Null resets the stored times to default values, whereas setTimeRange keeps the old ones on null.
void PointingBlock::setReferenceTimes(const ReferenceTime_s* refTimes) {
  referenceTimes = refTimes != nullptr ? *refTimes : ReferenceTime_s();
}

void PointingBlock::getTimeRange(double* start, double* end, ReferenceTime_s* refTimes) const {
  *start = startTime;
  *end = endTime;
  if (refTimes != nullptr) {
    *refTimes = referenceTimes;
  }
}

void PointingBlock::getTimeRange(BlockDefinition::TimeRange_s* range, ReferenceTime_s* refTimes) const {
  getTimeRange(&range->startTime, &range->endTime, refTimes);
}

void PointingBlock::setTimeRange(double start, double end, const ReferenceTime_s* refTimes) {
  startTime = start;
  endTime = end;
  if (refTimes != nullptr) {
    referenceTimes = *refTimes;
  }
}

// Clears only this block's own links; the neighbours are neither deleted nor told, so their
// pointers back to it stay.
void PointingBlock::resetBlockPointers() {
  previousBlock = nullptr;
  nextBlock = nullptr;
}

namespace {

std::string absoluteText(double time) {
  std::string text;
  TimeUtils::formatAbsoluteTime(time, text, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU);
  return text;
}

std::string relativeText(double duration) {
  std::string text;
  TimeUtils::formatRelativeTime(duration, text, TimeUtils::NO_MSECS, TimeUtils::NO_SIGN, TimeUtils::USE_DOY);
  return text;
}

}  // namespace

bool PointingBlock::isValidSlot(const std::string& slotName, double slotStart, double slotDuration,
                                const MessageHandlerIF* handler) const {
  std::string error = fmt::format("Cannot insert {} slot at {}", slotName, absoluteText(slotStart));
  std::string reason;
  bool maintenance = false;
  // The order of the tests matters: a slew is refused before any definition is asked for, and
  // getIsMaintenanceBlock fills in the flag that the next branch reads.
  if (getBlockReference() == SLEW) {
    reason = slotName + " slot skipped because overlaps with a slew";
  } else if (getBlockDefinition() == nullptr || !getBlockDefinition()->getIsMaintenanceBlock(maintenance)) {
    error = fmt::format("Cannot get if block is a maintenance block while inserting slot at {}",
                        absoluteText(slotStart));
    reason = slotName + " slot skipped because an error raised while checking the block";
  } else if (maintenance) {
    reason = slotName + " slot skipped because overlaps with maintenance block";
  } else if (slotStart < startTime) {
    // For a block from 100 to 200, a slot starting at 95 is refused and the message gives 5 as the
    // excess.
    reason = fmt::format("{} slot skipped because starts outside pointing block [{}]", slotName,
                         relativeText(startTime - slotStart));
  } else if (slotStart + slotDuration > endTime) {
    // In the same block, a slot at 190 lasting 20 ends at 210 and is refused with an excess of 10;
    // one lasting 10 ends exactly at 200 and is accepted.
    reason = fmt::format("{} slot skipped because ends outside pointing block [{}]", slotName,
                         relativeText(slotStart + slotDuration - endTime));
  } else {
    return true;
  }
  // Without a handler the refusal is silent and only the return value tells of it.
  if (handler != nullptr) {
    handler->reportError(error, 0.0);
    handler->reportInfo(reason, 0.0);
  }
  return false;
}

}  // namespace sims
