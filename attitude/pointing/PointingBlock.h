#pragma once

#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockReference.h"

#include <string>

namespace sims {

class MessageHandlerIF;

// One entry of a pointing timeline: a time interval with the reference to the
// block definition that says how to point during it (or a slew), the
// reference epochs of the definition's time-dependent parameters, the block a
// capture pointing captures, and the links to its neighbours. Nothing here is
// owned: definitions belong to the block handler, blocks to their timeline.
class PointingBlock : public BlockReference {
public:
  using ReferenceTime_s = BlockDefinition::ReferenceTime_s;

  PointingBlock(const char* name, double start, double end, const ReferenceTime_s* refTimes);
  PointingBlock(int index, double start, double end, const ReferenceTime_s* refTimes);
  // Converts a Sun Tracking Fixroll definition into Sun tracking with a fixed
  // phase angle, once (calculateTrackSunFixRoll).
  PointingBlock(BlockDefinition* definition, double start, double end, const ReferenceTime_s* refTimes);
  PointingBlock(double start, double end);
  PointingBlock(SlewType_e slewType, double start, double end);
  PointingBlock(const PointingBlock& other) = default;
  PointingBlock& operator=(const PointingBlock& other) = default;
  ~PointingBlock() override;

  void getTimeRange(double* start, double* end, ReferenceTime_s* refTimes) const;
  void getTimeRange(BlockDefinition::TimeRange_s* range, ReferenceTime_s* refTimes) const;
  double getStartTime() const { return startTime; }
  double getEndTime() const { return endTime; }
  ReferenceTime_s getRefTime() const { return referenceTimes; }
  void setStartTime(double time) { startTime = time; }
  void setEndTime(double time) { endTime = time; }
  void setRefTime(const ReferenceTime_s& refTimes) { referenceTimes = refTimes; }
  // The reference times are kept when none are given.
  void setTimeRange(double start, double end, const ReferenceTime_s* refTimes);

  const PointingBlock* getCaptureBlock() const { return captureBlock; }
  void setCaptureBlock(const PointingBlock* block) { captureBlock = block; }
  PointingBlock* getPreviousPointingBlock() const { return previousBlock; }
  void setPreviousPointingBlock(PointingBlock* block) { previousBlock = block; }
  PointingBlock* getNextPointingBlock() const { return nextBlock; }
  void setNextPointingBlock(PointingBlock* block) { nextBlock = block; }
  void resetBlockPointers();

  // Whether an antenna or internal slot fits in this block; each refusal is
  // reported through the handler when one is given.
  bool isValidSlot(const std::string& slotName, double slotStart, double slotDuration,
                   const MessageHandlerIF* handler) const;
  bool calculateTrackSunFixRoll();
  // The time at which the spacecraft-to-Sun line passes the height over Mars
  // (REF_HEIGHT) or is lowest (MIN_HEIGHT), sampled every 4 s over the block.
  bool calculateSunTrackingFixRollRefTime(double height, double& refTime, BlockDefinition::RefType_e refType);

private:
  void setReferenceTimes(const ReferenceTime_s* refTimes);
  double fixRollReferenceTime(double timeOffset, BlockDefinition::TimeRef_e timeRef) const;

  double startTime;
  double endTime;
  ReferenceTime_s referenceTimes;
  const PointingBlock* captureBlock = nullptr;
  PointingBlock* previousBlock = nullptr;
  PointingBlock* nextBlock = nullptr;
};

}  // namespace sims
