/*
 * Keeps the list of pointing blocks and the timeline's time range in step while blocks are
 * appended, inserted, cut or deleted, and reports why a block is refused. A time of 0.0 means
 * undefined, for a block as for the timeline. Blocks hold pointers to their neighbours inside the
 * vector, so an edit that shifts or moves elements must relink them. Edits also clear
 * timelineChecked, and setPartialTimelineTimeRange refuses to work until the timeline has been
 * checked again.
 */
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <iostream>
#include <stdexcept>
#include <vector>
#include "platform/StandardStreams.h"

namespace sims {

namespace {

struct Times {
  double start = 0.0;
  double end = 0.0;
};

Times timesOf(const PointingBlock& block) {
  Times times;
  block.getTimeRange(&times.start, &times.end, nullptr);
  return times;
}

// Links the last block with the one before it; the others keep their links.
void linkLastBlock(std::vector<PointingBlock>& blocks) {
  PointingBlock& last = blocks.back();
  // Links the block brought along are dropped first, so a block that is alone in the list ends up
  // without neighbours.
  last.resetBlockPointers();
  if (blocks.size() < 2) return;
  PointingBlock& previous = blocks[blocks.size() - 2];
  last.setPreviousPointingBlock(&previous);
  previous.setNextPointingBlock(&last);
}

}  // namespace

// A block as a planner finds it in the request: its times and, when its
// definition was read from a file, the line.
std::string TimelineHandler::describeBlock(const PointingBlock& block) const {
  const Times times = timesOf(block);
  const auto shown = [](double time) { return time == 0.0 ? std::string("undefined") : formatBlockInAbsTime(time); };
  std::string text = fmt::format("[{} - {}]", shown(times.start), shown(times.end));
  const BlockDefinition* definition = block.getBlockDefinition();
  std::string file;
  int line = 0;
  if (definition != nullptr && definition->getFileTrace(file) && definition->getLineTrace(line)) {
    text += fmt::format(" at line {} of file {}", line, file);
  }
  return text;
}

// The Error names the block refused and the last block of the timeline, each
// with its times and line, so that it is understood without the lines after it.
bool TimelineHandler::reportInvalidRange(const char* detail, const PointingBlock& block) const {
  std::string text = "Invalid pointing block time range: block " + describeBlock(block);
  // A slew between the two has no times of its own: the block before it is
  // the one the times conflict with.
  for (auto last = pointingBlocks.rbegin(); last != pointingBlocks.rend(); ++last) {
    const Times times = timesOf(*last);
    // If no block of the timeline has a time, the loop runs out and the text names the refused
    // block alone.
    if (times.start == 0.0 && times.end == 0.0) continue;
    text += ", after the block " + describeBlock(*last);
    break;
  }
  messageHandler.reportError(text, 0.0);
  messageHandler.reportInfo(detail, 0.0);
  return false;
}

bool TimelineHandler::isValidTimelineTimeRange() const {
  if (timelineStartTime != 0.0 && timelineEndTime != 0.0) return true;
  messageHandler.reportError("Invalid timeline time range", 0.0);
  if (timelineStartTime == 0.0) messageHandler.reportInfo("Timeline start time is undefined", 0.0);
  if (timelineEndTime == 0.0) messageHandler.reportInfo("Timeline end time is undefined", 0.0);
  return false;
}

// The outputs are filled even when the result is false, so a caller may receive 0.0 and must look
// at the result first.
bool TimelineHandler::getTimelineTimeRange(double& start, double& end) const {
  start = timelineStartTime;
  end = timelineEndTime;
  return isValidTimelineTimeRange();
}

// Failures are exceptions, which setPartialTimelineTimeRange catches and turns into an Info. The
// first failing condition decides the text; a pending resolution matters outside strict mode.
void TimelineHandler::checkTimelineIsValid() const {
  if (!strictMode && timelineNeedsResolving) throw std::runtime_error("Timeline has not been resolved yet");
  if (!timelineChecked) throw std::runtime_error("Timeline has not been checked yet");
  if (timelineCheckErrors) throw std::runtime_error("Errors were found during timeline checking");
}

// Checks a block against itself, before it is compared with the timeline. appendPointingBlock
// passes requireDefined as false and accepts a block without times; insertPointingBlock passes
// true, because it needs a time to find the place. With both times known the end must be strictly
// later: 100 to 200 passes, 100 to 100 is refused.
bool TimelineHandler::checkBlockTimingConsistency(const PointingBlock& block, bool requireDefined) const {
  const Times times = timesOf(block);
  const double start = times.start;
  const double end = times.end;
  if (start == 0.0 && end == 0.0) {
    if (!requireDefined) return true;
    messageHandler.reportError("Unsupported block due to start and end times undefined", 0.0);
    return false;
  }
  if (start == 0.0 || end == 0.0) return true;
  if (end < start) return reportInvalidRange("End time before start time", block);
  if (end == start) return reportInvalidRange("End time the same as start time", block);
  return true;
}

// Blocks come in time order and widen the timeline's range; they may touch.
bool TimelineHandler::appendPointingBlock(const PointingBlock& block) {
  const Times b = timesOf(block);
  if (!checkBlockTimingConsistency(block, false)) return false;
  double newStart = b.start;
  double newEnd = b.end;
  if (!pointingBlocks.empty()) {
    const double ts = timelineStartTime;
    const double te = timelineEndTime;
    newStart = ts != 0.0 ? ts : b.start;
    if (ts != 0.0 && b.start != 0.0 && b.start < ts) return reportInvalidRange("Start time before timeline start time", block);
    if (te != 0.0) {
      if (b.start != 0.0 && b.start < te) return reportInvalidRange("Start time before timeline end time", block);
      // Without a start of its own the block is taken to begin where the timeline ends. With a
      // timeline of 100 to 200, a block ending at 250 is compared with 200 and widens the range to
      // 100 to 250; a block starting at 220 with an open end moves the timeline end to 220.
      const double reference = b.start != 0.0 ? b.start : te;
      if (b.end != 0.0 && b.end < reference) return reportInvalidRange("End time before timeline end time", block);
      newEnd = b.end != 0.0 ? b.end : reference;
    } else {
      if (b.end != 0.0 && b.end < newStart) return reportInvalidRange("End time before timeline start time", block);
      newEnd = b.end;
    }
  }
  // Written after the last check, so a refused block leaves both the range and the list as they
  // were.
  timelineStartTime = newStart;
  timelineEndTime = newEnd;
  // Taken before push_back, to tell afterwards whether the vector reallocated and left the stored
  // neighbour pointers dangling.
  const PointingBlock* const storage = pointingBlocks.data();
  pointingBlocks.push_back(block);
  // Only a move of the whole list invalidates the links between blocks
  // already in it; otherwise the new last block is linked to its neighbour
  // alone, which keeps a long request's reading linear.
  if (pointingBlocks.data() == storage) {
    linkLastBlock(pointingBlocks);
  } else {
    recomputePrevNextBlockPointers();
  }
  timelineChecked = false;
  return true;
}

// Places a block inside the existing range, which does not grow. Both timeline ends must be
// defined and the block needs at least one time. The list is scanned in time order for the first
// block that starts at or after the new block's end.
bool TimelineHandler::insertPointingBlock(const PointingBlock& block) {
  if (!isValidTimelineTimeRange()) return false;
  Times b = timesOf(block);
  if (!checkBlockTimingConsistency(block, true)) return false;
  const char* refusal = nullptr;
  // Undefined times are skipped, and the first rule broken gives the message. In a timeline of 100
  // to 200, a block of 150 to 200 fits, whereas a start of 200 or an end of 100 is already
  // outside.
  if (b.start != 0.0 && b.start < timelineStartTime) refusal = "Block start before timeline start time";
  if (refusal == nullptr && b.start != 0.0 && b.start >= timelineEndTime) refusal = "Block is after timeline end time";
  if (refusal == nullptr && b.end != 0.0 && b.end <= timelineStartTime) refusal = "Block is before timeline start time";
  if (refusal == nullptr && b.end != 0.0 && b.end > timelineEndTime) refusal = "Block end after timeline end time";
  if (refusal != nullptr) {
    messageHandler.reportError(refusal, 0.0);
    return false;
  }
  // A block with one time is an instant.
  if (b.start == 0.0) b.start = b.end;
  if (b.end == 0.0) b.end = b.start;

  std::size_t insertAt = pointingBlocks.size();
  // True while a block without times has been passed since the last timed one. Its place within
  // the gap is unknown, so a new block going into that gap cannot be ordered against it.
  bool afterTimeless = false;
  for (std::size_t i = 0; i < pointingBlocks.size(); ++i) {
    Times existing = timesOf(pointingBlocks[i]);
    if (existing.start == 0.0 && existing.end == 0.0) {
      afterTimeless = true;
      continue;
    }
    if (existing.start == 0.0) existing.start = existing.end;
    if (existing.end == 0.0) existing.end = existing.start;
    // Touching is allowed on both sides. A block of 150 to 180 passes an existing 100 to 150,
    // because 150 is not later than its start, and then goes in front of an existing 180 to 200.
    if (existing.start >= b.end) {
      if (afterTimeless) {
        messageHandler.reportError("Impossible to insert the block in the timeline", 0.0);
        messageHandler.reportInfo("Gap already includes block(s) with undefined time range", 0.0);
        return false;
      }
      insertAt = i;
      break;
    }
    if (existing.end > b.start) {
      messageHandler.reportError("Block overlapping with already existing block(s).", 0.0);
      reportOverlapDetails(block, pointingBlocks[i]);
      return false;
    }
    afterTimeless = false;
  }
  pointingBlocks.insert(pointingBlocks.begin() + static_cast<std::ptrdiff_t>(insertAt), block);
  recomputePrevNextBlockPointers();
  timelineChecked = false;
  return true;
}

// The planning source of each block, when its definition has one.
void TimelineHandler::reportOverlapDetails(const PointingBlock& inserted, const PointingBlock& existing) const {
  const std::pair<const char*, const PointingBlock*> blocks[] = {{"Block to insert", &inserted},
                                                                 {"Existing block", &existing}};
  for (const auto& [label, block] : blocks) {
    BlockDefinition* definition = block->getBlockDefinition();
    // A block without planning metadata is passed over, so the overlap Error may be followed by
    // details of one block or of none.
    if (definition == nullptr || !definition->hasBlockMetadataPlanning()) continue;
    const BlockMetadataPlanning::BlockDefPlanningSourceMetadata_s source =
        definition->getBlockMetadataPlanning()->getPlanningSourceMetaData();
    const Times times = timesOf(*block);
    messageHandler.reportInfo(fmt::format("{}: {} [{} - {}]", label, definition->getMissionPointingModeAsStr(),
                                          formatBlockTime(times.start, source.obsYrkEventState),
                                          formatBlockTime(times.end, source.obsYrkEventState)),
                              0.0);
    messageHandler.reportInfo(
        fmt::format("For obs '{}' in instrument '{}'. File: {}", source.obsName, source.instName, source.unusedText),
        0.0);
  }
}

std::string TimelineHandler::formatBlockTime(double time, const std::string& eventState) const {
  if (!eventState.empty()) {
    // A relative time that cannot be formed does not stop the report: a runtime_error is written
    // to standard output and the absolute time is used instead.
    try {
      return formatBlockInRelTime(time, eventState);
    } catch (const std::runtime_error& error) {
      qent::standardOutput() << "re.what: " << error.what() << std::endl;
    }
  }
  return formatBlockInAbsTime(time);
}

std::string TimelineHandler::formatBlockInAbsTime(double time) {
  std::string text;
  TimeUtils::formatAbsoluteTime(time, text, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU);
  return text;
}

// Narrows the timeline to the range: blocks outside it go, blocks across
// either end are cut at it.
void TimelineHandler::setTimelineTimeRange(double start, double end) {
  const double ts = timelineStartTime;
  const double te = timelineEndTime;
  if (!pointingBlocks.empty()) {
    // A range that merely touches the old one counts as outside: with a timeline of 100 to 200, a
    // new start of 200 leaves no block.
    const bool outside = (start != 0.0 && te != 0.0 && start >= te) || (end != 0.0 && ts != 0.0 && ts >= end);
    std::size_t first = pointingBlocks.size();
    std::size_t after = pointingBlocks.size();
    if (!outside) {
      for (std::size_t i = 0; i < pointingBlocks.size(); ++i) {
        const Times b = timesOf(pointingBlocks[i]);
        // With blocks 100 to 200, 200 to 300 and 300 to 400 and a range of 250 to 300, first
        // becomes 1, since 300 is later than 250, and after becomes 2. The middle block is kept
        // and its start is then cut to 250.
        if (first == pointingBlocks.size() && ((b.start != 0.0 && b.start >= start) || (b.end != 0.0 && b.end > start))) {
          first = i;
        }
        if (b.start != 0.0 && b.start >= end) {
          after = i;
          break;
        }
      }
    }
    // The two indexes are equal when the range falls into a gap, for example 210 to 250 between
    // blocks ending at 200 and starting at 300.
    if (outside || first >= after) {
      pointingBlocks.clear();
    } else {
      // The tail goes first, because erasing the head would shift the position that after refers
      // to.
      pointingBlocks.erase(pointingBlocks.begin() + static_cast<std::ptrdiff_t>(after), pointingBlocks.end());
      pointingBlocks.erase(pointingBlocks.begin(), pointingBlocks.begin() + static_cast<std::ptrdiff_t>(first));
      PointingBlock& firstBlock = pointingBlocks.front();
      if (firstBlock.getStartTime() != 0.0 && firstBlock.getStartTime() < start) firstBlock.setStartTime(start);
      PointingBlock& lastBlock = pointingBlocks.back();
      if (lastBlock.getEndTime() != 0.0 && lastBlock.getEndTime() > end) lastBlock.setEndTime(end);
      recomputePrevNextBlockPointers();
    }
  }
  timelineStartTime = start;
  timelineEndTime = end;
  timelineChecked = false;
}

// Selects the blocks for partial writing and changes none of them. The partial state is assigned
// after the last possible refusal, so a failed call keeps the earlier selection.
bool TimelineHandler::setPartialTimelineTimeRange(double start, double end) {
  try {
    checkTimelineIsValid();
  } catch (const std::runtime_error& error) {
    messageHandler.reportError("Cannot split timeline", 0.0);
    messageHandler.reportInfo(error.what(), 0.0);
    return false;
  }
  if (!pointingBlocks.empty()) {
    const double ts = timelineStartTime;
    const double te = timelineEndTime;
    if ((start != 0.0 && te != 0.0 && start >= te) || (end != 0.0 && ts != 0.0 && ts >= end)) return false;
    const int last = getNrOfPointingBlocks() - 1;
    int startIndex = -1;
    int stopIndex = -1;
    bool cut = false;
    for (int i = 0; i <= last; ++i) {
      const Times b = timesOf(pointingBlocks[static_cast<std::size_t>(i)]);
      if (startIndex < 0 && b.start != 0.0 && b.start >= start) startIndex = i;
      if (b.start != 0.0 && b.start >= end) {
        stopIndex = i;
        break;
      }
      // A block lying across either limit rules out the split: for a range of 200 to 400, a block
      // of 150 to 250 crosses 200. Unlike setTimelineTimeRange, blocks are not shortened here.
      if ((b.start < start && b.end > start) || (b.start < end && b.end > end)) cut = true;
    }
    if (cut) {
      messageHandler.reportError("Blocks cannot be split", 0.0);
      messageHandler.reportInfo("Errors were found during timeline checking", 0.0);
      return false;
    }
    startPartialIndex = startIndex >= 0 ? startIndex : last;
    // stopIndex is the first block past the range, endPartialIndex the last one in it. Blocks
    // starting at 100, 200, 300 and 400 with a range of 200 to 400 give 1 and 3, stored as 1 and
    // 2.
    endPartialIndex = stopIndex >= 0 ? stopIndex - 1 : last;
  }
  partialStartTime = start;
  partialEndTime = end;
  partialWrite = true;
  return true;
}

bool TimelineHandler::deleteSlewBlocks() {
  // Runs from the back so that an erased block does not shift those still to be visited. The test
  // comes before the decrement, so the unsigned index stops after 0.
  for (std::size_t i = pointingBlocks.size(); i-- > 0;) {
    if (pointingBlocks[i].getBlockReference() == BlockReference::SLEW) {
      pointingBlocks.erase(pointingBlocks.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  recomputePrevNextBlockPointers();
  timelineChecked = false;
  return true;
}

// Blocks of the timeline's own definitions go; blocks of named (predefined)
// definitions stay.
bool TimelineHandler::deleteObservationBlocks() {
  bool ok = true;
  for (std::size_t i = pointingBlocks.size(); i-- > 0;) {
    const PointingBlock& block = pointingBlocks[i];
    bool remove = block.getBlockReference() == BlockReference::BY_INDEX;
    if (block.getBlockReference() == BlockReference::BY_DEFINITION) {
      BlockDefinition* definition = block.getReferenceBlockDefinition();
      std::string name;
      // The block is kept and the result turns false, but the loop goes on deleting others.
      if (definition == nullptr) {
        messageHandler.reportError("Impossible to identify pointining block type", 0.0);
        messageHandler.reportInfo("Block definition is missing in the pointing block", 0.0);
        ok = false;
      } else {
        remove = !definition->getReferenceName(name) && !definition->getCurrentName(name);
      }
    }
    if (remove) pointingBlocks.erase(pointingBlocks.begin() + static_cast<std::ptrdiff_t>(i));
  }
  recomputePrevNextBlockPointers();
  timelineChecked = false;
  return ok;
}

bool TimelineHandler::setDefaultBlockDef(const BlockDefinition& definition) {
  // The old default goes before the new one is examined, so a refusal leaves the timeline without
  // a default definition.
  resetDefaultBlockDef();
  auto copy = std::make_unique<BlockDefinition>(definition);
  bool maintenance = false;
  bool internalSlews = false;
  bool composite = false;
  const char* refusal = nullptr;
  // A property refuses the definition when it can be read and is true. The first that applies
  // gives the message, so a block with several shows just one.
  if (copy->getIsMaintenanceBlock(maintenance) && maintenance) {
    refusal = "Maintenance blocks are not allowed";
  } else if (copy->getHasInternalSlews(internalSlews) && internalSlews) {
    refusal = "Blocks with internal slews are not allowed";
  } else if (copy->getIsComposite(composite) && composite) {
    refusal = "Composite blocks are not allowed";
  }
  if (refusal != nullptr) {
    messageHandler.reportError(refusal, 0.0);
    return false;
  }
  defaultBlockDefinition = std::move(copy);
  return true;
}

}  // namespace sims
