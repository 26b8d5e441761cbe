/*
 * Turns a checked timeline into an initialised one. initTimeline resolves the blocks, inserts
 * event slots, generates the profiles and checks the constraints, in that order. The resolution is
 * a walk whose state lives in ResolutionWalk: resolveBlock measures the gap between the previous
 * block and the one at position h, tryDefaultBlock may fill it, fillGapWithSlew otherwise puts a
 * slew there, and endResolutionStep moves on. A step that changes the timeline without moving on
 * has its position walked again, so inserted blocks pass through the same rules. A time of 0.0
 * stands for an open time throughout.
 */
#include "attitude/config/ConfigHandler.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <cmath>

// Initialisation of a checked timeline: the resolution of open times and
// gaps (default blocks, slews), the event slots, the attitude profiles and
// the final constraint checks.
namespace sims {

namespace {

std::string absolute(double time) { return TimeUtils::absoluteTimeToStr(time); }

int percentOf(double fraction) { return static_cast<int>(std::lround(fraction * 100.0)); }

}  // namespace

// What the resolution remembers of the block behind it, and what it found of
// the current one.
struct TimelineHandler::ResolutionWalk {
  ProgressHandlerIF* progress = nullptr;
  int lastPercent = 0;
  // Number of blocks in pointingBlocks; each insertion has to raise it, or the walk would stop
  // short of the last blocks.
  int n = 0;
  // 1 when a closing step follows the last block, otherwise 0.
  int extra = 0;
  int h = 0;
  bool defaultIsGsep = false;
  // Ends the walk early, when the closing block turns out equal to the default block.
  bool finished = false;

  BlockDefinition* previousDefinition = nullptr;
  // An index instead of a pointer, because insertions can move the blocks in memory. It stays
  // valid since the walk inserts at h or later, behind this position; -1 means that no block has
  // been passed yet.
  int previousIndex = -1;
  double previousStart = 0.0;
  // 0.0 when the previous block's end is open.
  double previousEnd = 0.0;
  // Kept so that a rewritten time range is given the block's own references again.
  PointingBlock::ReferenceTime_s previousRefs;
  bool previousGsep = false;
  bool previousSlewLike = false;
  // A slew block has been passed since the previous pointing block.
  bool pendingSlew = false;

  bool closing = false;  // the current block is the closing block after the timeline end
  BlockDefinition* definition = nullptr;
  double start = 0.0;
  double end = 0.0;
  PointingBlock::ReferenceTime_s refs;
  bool slewLike = false;
  bool gsep = false;
  // At most one of previousEndOpen and startOpen is true: it marks the side of the gap whose time
  // is an estimate and may still be moved.
  bool previousEndOpen = false;
  bool startOpen = false;

  // Needs previousIndex to be 0 or more; the reference holds until the next insertion.
  PointingBlock& previousBlock(std::vector<PointingBlock>& blocks) const {
    return blocks[static_cast<std::size_t>(previousIndex)];
  }
};

bool TimelineHandler::initTimeline(bool generateProfiles, ProgressHandlerIF* progress, bool insertEventSlots) {
  if (!timelineChecked) {
    reportErrorMessages("Cannot initialise timeline", "Timeline has not been checked yet");
    return false;
  }
  if (timelineNeedsResolving && !resolveTimelineBlocks(progress)) return false;
  ExtEventTimeline* store = eventStore();
  if (insertEventSlots && store != nullptr) {
    double start = 0.0;
    double end = 0.0;
    getTimelineTimeRange(start, end);
    std::vector<double> times;
    store->getEventsTimeWindow("FLIP_MID_TIME", start, end, times, false);
    insertFlipTimeSlots(times);
    // Emptied so that no flip time can reach the second insertion.
    times.clear();
    store->getEventsTimeWindow("OWOL_START", start, end, times, false);
    insertWolTimeSlots(times);
  }
  // Generated after the slots are in, because the profile list keeps pointers into pointingBlocks
  // that a later insertion there would invalidate.
  if (!genAttitudeProfileList(generateProfiles, progress)) return false;
  // Strict mode skips both checks; otherwise the block constraints are checked only once the
  // metadata constraints hold.
  if (strictMode || (checkMetadataConstraints(false) && checkBlockConstraints(false))) {
    // The identity rotation, with the scalar part last.
    previousQuaternion[0] = previousQuaternion[1] = previousQuaternion[2] = 0.0;
    previousQuaternion[3] = 1.0;
    timelineIsInitialised = true;
    return true;
  }
  timelineCheckErrors = true;
  return false;
}

// Inserts a copy of a block; the links are renewed. The walk of the
// resolution owns the timeline while it runs: its insertions leave the check
// state alone.
bool TimelineHandler::insertAt(int index, const PointingBlock& block) {
  // Index equal to the size appends, which the closing step relies on. References to blocks taken
  // before the call must not be used after it.
  pointingBlocks.insert(pointingBlocks.begin() + index, block);
  recomputePrevNextBlockPointers();
  return true;
}

bool TimelineHandler::resolveTimelineBlocks(ProgressHandlerIF* progress) {
  ResolutionWalk walk;
  walk.progress = progress;
  if (defaultBlockDefinition != nullptr && !defaultBlockDefinition->getIsGSEPPointing(walk.defaultIsGsep)) {
    messageHandler.reportInfo("When getting default block pointing mode", 0.0);
    return false;
  }
  walk.n = getNrOfPointingBlocks();
  // With gapDurationMin at 60 s and the last block ending 600 s before the timeline end, one
  // closing step is added; at 60 s or less the remaining gap is left alone.
  walk.extra = fillGapsStartAndEnd && defaultBlockDefinition != nullptr && walk.n > 0 && gapDurationMin > 0.0 &&
                       std::fabs(timelineEndTime - pointingBlocks.back().getEndTime()) > gapDurationMin
                   ? 1
                   : 0;
  // The timeline start acts as the end of an imaginary previous block, so the gap before the first
  // block is measured like the others.
  walk.previousEnd = timelineStartTime;
  while (!walk.finished && walk.h < walk.n + walk.extra) {
    if (!resolveBlock(walk)) return false;
  }
  ConfigDefinitions::Mission_e mission = ConfigDefinitions::MISSION_GENERIC;
  if (config() != nullptr && config()->getMissionID(mission) && mission == ConfigDefinitions::MISSION_ZAV) {
    updateYDirFlagInNadirBlocks();
  }
  // Reached on success only; while the flag is set, genAttitudeProfileList refuses to run outside
  // strict mode.
  timelineNeedsResolving = false;
  return true;
}

// One step of the walk at position h: the block either ends its step (the
// walk moves on) or changes the timeline so that position h is walked again.
bool TimelineHandler::resolveBlock(ResolutionWalk& walk) {
  walk.closing = walk.h >= walk.n;
  PointingBlock* current = nullptr;
  if (walk.closing) {
    // A stand-alone default block starting at the timeline end gives the last gap a block on its
    // far side. It is held in resolvedBlock and is not inserted into the timeline.
    resolvedBlock = std::make_unique<PointingBlock>(defaultBlockDefinition.get(), timelineEndTime,
                                                    timelineEndTime + blockDurationMin, nullptr);
    current = resolvedBlock.get();
  } else {
    current = &pointingBlocks[static_cast<std::size_t>(walk.h)];
  }

  if (current->getBlockReference() == BlockReference::SLEW) {
    // A slew needs a pointing block before it, and two slews in a row would leave no block between
    // them.
    if (walk.pendingSlew || walk.previousDefinition == nullptr) {
      messageHandler.reportFatal("Invalid slew block sequence in timeline at " + absolute(walk.previousEnd), 0.0);
      if (walk.previousDefinition != nullptr) {
        messageHandler.reportInfo("Duplicated slew block found after pointing block", walk.previousDefinition, 0.0);
      } else {
        messageHandler.reportInfo("Slew block found at timeline start", 0.0);
      }
      return false;
    }
    walk.pendingSlew = true;
    ++walk.h;
    return true;
  }

  if (!blockHandler->resolvePointingBlock(*current, walk.definition)) {
    messageHandler.reportInfo("When resolving current pointing block", 0.0);
    return false;
  }
  current->getTimeRange(&walk.start, &walk.end, &walk.refs);
  BlockTiming_s timing;
  if (!checkBlockTiming(*current, *walk.definition, timing)) return false;
  bool slews = false;
  bool composite = false;
  bool behavesLikeSlew = false;
  if (!walk.definition->getHasInternalSlews(slews) || !walk.definition->getIsComposite(composite) ||
      !walk.definition->getMustBehaveLikeSlew(behavesLikeSlew) || !walk.definition->getIsGSEPPointing(walk.gsep)) {
    messageHandler.reportInfo("When getting block flags", 0.0);
    return false;
  }
  // Such a block brings its own slew, so it may touch its neighbours and needs no slew block
  // beside it.
  walk.slewLike = slews || behavesLikeSlew;

  // The first block looks at the timeline start only to fill the gap before it.
  if (walk.previousDefinition == nullptr &&
      !(walk.previousIndex == -1 && defaultBlockDefinition != nullptr && fillGapsStartAndEnd)) {
    return endResolutionStep(walk);
  }

  walk.previousEndOpen = false;
  walk.startOpen = false;
  bool realGap = false;
  // With both sides of the gap open there is no fixed time to estimate the other from.
  if (walk.previousEnd == 0.0 && walk.start == 0.0) {
    if (walk.previousDefinition != nullptr) {
      messageHandler.reportFatal("Undefined timing found after block with open end time", walk.previousDefinition,
                                 0.0);
    } else {
      messageHandler.reportFatal(
          "Undefined timing found in first block with an open start time and undefined timeline start", 0.0);
    }
    return false;
  }
  // With an open end there must be a real block behind; an undefined timeline start before a first
  // block with a known start fails here.
  if (walk.previousEnd == 0.0) {
    if (walk.previousIndex < 0 ||
        !setEstimatedBlockEndTime(walk.previousIndex, &walk.previousEnd, &walk.previousRefs)) {
      messageHandler.reportFatal("Error estimating block end time.", 0.0);
      return false;
    }
    walk.previousEndOpen = true;
  } else if (walk.start == 0.0) {
    if (!setEstimatedBlockStartTime(walk.h, walk.previousIndex, &walk.start, &walk.refs)) {
      messageHandler.reportFatal("Error estimating block start time.", 0.0);
      return false;
    }
    walk.startOpen = true;
  } else if (std::fabs(walk.start - walk.previousEnd) < TIME_EPSILON) {
    // The blocks touch, so a slew block between them would have no duration.
    if (walk.pendingSlew) {
      messageHandler.reportFatal("Invalid slew found before adjacent block at " + absolute(walk.start),
                                 walk.definition, 0.0);
      return false;
    }
    // Touching is accepted at the timeline start, at the closing block, or when one of the two
    // blocks brings its own slew.
    if (walk.previousSlewLike || walk.previousIndex < 0 || walk.slewLike || walk.closing) {
      return endResolutionStep(walk);
    }
    messageHandler.reportFatal("Invalid adjacent blocks without internal slews after block at " +
                                   absolute(walk.previousEnd),
                               walk.previousDefinition, 0.0);
    return false;
  } else {
    // Both times are set and differ by at least TIME_EPSILON; an overlap, with start before
    // previousEnd, comes here too.
    realGap = true;
  }

  const double gap = walk.start - walk.previousEnd;
  // Apart from the gap before the first block, a gap with an estimated side is not offered to the
  // default block, because that side can still move.
  if (walk.previousDefinition == nullptr ||
      (realGap && fitDefaultBlockInGap(walk.previousDefinition, walk.definition, gap))) {
    bool changed = false;
    if (!tryDefaultBlock(walk, changed)) return false;
    if (changed) return true;
  }
  return fillGapWithSlew(walk);
}

// A copy of the default block in the gap, with the slews around it, when the
// gap holds them; `changed` tells that the timeline changed (the walk repeats
// the position) or the walk finished.
bool TimelineHandler::tryDefaultBlock(ResolutionWalk& walk, bool& changed) {
  // Worked on as a copy because its y-direction type is changed below, while the shared default
  // definition must stay as it is.
  auto copy = std::make_unique<BlockDefinition>(*defaultBlockDefinition);
  const double gap = walk.start - walk.previousEnd;
  double slewBefore = 0.0;
  double slewAfter = 0.0;
  if (walk.previousDefinition != nullptr && !walk.previousSlewLike) {
    double a = walk.start;
    // Moves the trial block strictly inside the timeline; the shift of b further down does the
    // same at the timeline start.
    if (fillGapsStartAndEnd && std::fabs(timelineEndTime - walk.start) < TIME_EPSILON) a -= TIME_EPSILON;
    if (walk.closing && !fixLastBlockYDirComputationType(*copy)) return false;
    PointingBlock towards(copy.get(), a, 0.0, nullptr);
    double slewStart = 0.0;
    double slewEnd = 0.0;
    if (!getMinValidSlew(walk.previousBlock(pointingBlocks), towards, AttitudeHandler::SLEW_POLICY_FIXED_START, false,
                         slewStart, slewEnd)) {
      messageHandler.reportInfo("During slew end time estimation after block", walk.previousDefinition, slewStart);
      messageHandler.reportInfo("Towards the default block inserted in the gap after", 0.0);
      return false;
    }
    // The estimate is raised to the minimum, which is the GSEP one when either side is GSEP
    // pointing. With a minimum of 300 s, an estimate of 240 s becomes 300 s and one of 420 s
    // stays.
    slewBefore = std::max(walk.previousGsep || walk.defaultIsGsep ? gsepSlewDurationMin : slewBlockDurationMin,
                          slewEnd - slewStart);
  }
  // No slew is needed into a block that brings its own, nor towards the closing block, which is
  // not part of the timeline.
  if (!walk.slewLike && !walk.closing) {
    double b = walk.previousEnd;
    if (fillGapsStartAndEnd && std::fabs(walk.previousEnd - timelineStartTime) < TIME_EPSILON) b += TIME_EPSILON;
    if (walk.previousDefinition == nullptr && !fixFirstBlockYDirComputationType(*copy)) return false;
    PointingBlock from(copy.get(), 0.0, b, nullptr);
    double slewStart = 0.0;
    double slewEnd = 0.0;
    if (!getMinValidSlew(from, pointingBlocks[static_cast<std::size_t>(walk.h)],
                         AttitudeHandler::SLEW_POLICY_FIXED_END, false, slewStart, slewEnd)) {
      messageHandler.reportInfo("During slew start time estimation before block", walk.definition, slewEnd);
      messageHandler.reportInfo("From the default block inserted in the gap before", 0.0);
      return false;
    }
    slewAfter = std::max(walk.gsep || walk.defaultIsGsep ? gsepSlewDurationMin : slewBlockDurationMin,
                         slewEnd - slewStart);
  }
  // Must come before the comparisons and the insertion: with NONE the inserted block is not picked
  // by generateSlewProfile as the one whose direction is varied.
  copy->setYDirComputationType(BlockDefinition::YDirComputationType_e::NONE);

  if (mergeBlocksWithDefaultBlock) {
    bool extended = false;
    bool equal = false;
    if (walk.previousDefinition != nullptr) {
      if (!walk.previousDefinition->checkIfEqual(*copy, equal)) {
        messageHandler.reportInfo("Cannot determine if previous block is equal to default pointing block.",
                                  walk.previousDefinition, walk.start);
        messageHandler.reportInfo("From the default block insertion", 0.0);
        return false;
      }
      if (equal) {
        // The previous block can take over the default pointing up to where the slew to the
        // current block begins. With previousEnd 1000, start 2000 and slewAfter 300 it is extended
        // to 1700, leaving 300 s for the slew. When x equals previousEnd nothing is left to extend
        // and the method goes on.
        const double x = walk.start - slewAfter;
        if (x > walk.previousEnd) {
          walk.previousBlock(pointingBlocks).setTimeRange(walk.previousStart, x, &walk.previousRefs);
          walk.previousEnd = x;
          extended = true;
        } else if (x < walk.previousEnd) {
          messageHandler.reportInfo("Error merging block with default block.", walk.previousDefinition, walk.start);
          messageHandler.reportInfo("From the default block insertion", 0.0);
          return false;
        }
      }
    }
    if (!walk.definition->checkIfEqual(*copy, equal)) {
      messageHandler.reportInfo("Cannot determine if current block is equal to default pointing block.",
                                walk.definition, walk.start);
      messageHandler.reportInfo("From the default block insertion", 0.0);
      return false;
    }
    // The current block is pulled forward in the same way: with previousEnd 1000, slewBefore 200
    // and start 2000 it now starts at 1200. The closing block is not in pointingBlocks, so there
    // the walk just ends.
    if (equal && walk.start > walk.previousEnd + slewBefore) {
      if (walk.closing) {
        walk.finished = true;
      } else {
        pointingBlocks[static_cast<std::size_t>(walk.h)].setTimeRange(walk.previousEnd + slewBefore, walk.end,
                                                                      &walk.refs);
      }
      changed = true;
      return true;
    }
    if (extended) {
      changed = true;
      return true;
    }
  }

  const double defaultStart = walk.previousEnd + slewBefore;
  const double defaultEnd = walk.start - slewAfter;
  // With previousEnd 1000, start 2000, slewBefore 200 and slewAfter 300 the default block would
  // run from 1200 to 1700; those 500 s must exceed both pointingDurationMin and blockDurationMin.
  // Otherwise changed stays false and the caller goes on to fillGapWithSlew.
  if (!(gap > slewBefore + slewAfter + pointingDurationMin && defaultEnd - defaultStart > blockDurationMin)) {
    return true;
  }
  int position = walk.h;
  int inserted = 0;
  if (!walk.previousSlewLike && walk.previousDefinition != nullptr && walk.slewLike) {
    insertAt(position++, PointingBlock(0.0, 0.0));
    ++inserted;
  }
  insertAt(position++, PointingBlock(copy.get(), defaultStart, defaultEnd, nullptr));
  // The block was built with a raw pointer to the definition. Moving the owner into this list
  // keeps the definition alive after the method returns and does not change its address.
  defaultBlockCopies.push_back(std::move(copy));
  ++inserted;
  // The pending slew block lies before h and so now leads into the default block; the gap after
  // that needs a slew block of its own. Without a pending slew, fillGapWithSlew adds the missing
  // ones when the walk reaches them.
  if (walk.pendingSlew && !walk.slewLike) {
    insertAt(position, PointingBlock(0.0, 0.0));
    ++inserted;
  }
  // h stays, so the next step starts at the first inserted block.
  walk.n += inserted;
  changed = true;
  return !reportProgress(walk.progress, percentOf(static_cast<double>(walk.h) / (walk.n + walk.extra)),
                         walk.lastPercent);
}

// Without a default block the gap must hold a slew.
bool TimelineHandler::fillGapWithSlew(ResolutionWalk& walk) {
  const double gap = walk.start - walk.previousEnd;
  // Before the first block and before the closing block a gap that is too small is left open and
  // the step ends normally; between two timeline blocks it has to hold a slew.
  if (walk.previousIndex < 0) {
    if (fillGapsStartAndEnd) {
      messageHandler.reportInfo("Not enough gap to fit a default block and a slew between timeline start and first block",
                                0.0);
    }
    return endResolutionStep(walk);
  }
  if (walk.closing) {
    if (fillGapsStartAndEnd) {
      messageHandler.reportInfo("Not enough gap to fit a slew and a default block between last block and timeline end",
                                0.0);
    }
    return endResolutionStep(walk);
  }
  if (walk.previousSlewLike || walk.slewLike) {
    messageHandler.reportError("Invalid gap to fit a slew after block at " + absolute(walk.previousEnd),
                               walk.previousDefinition, 0.0);
    messageHandler.reportInfo("Gap surrounded by blocks with internal slews", 0.0);
    return false;
  }
  if (gap < slewDurationMin) {
    messageHandler.reportError(fmt::format("Invalid gap to fit a slew after block at {}", absolute(walk.previousEnd)),
                               walk.previousDefinition, 0.0);
    messageHandler.reportInfo(fmt::format("Gap duration {:.6g} [s] below minimum allowed {:.6g} [{}] at {}", gap,
                                          slewDurationMin, getParameterUnit(ConfigDefinitions::PID_SE_DURATIONMIN),
                                          absolute(walk.previousEnd)),
                              0.0);
    return false;
  }
  const double minimumSlew = walk.previousGsep || walk.gsep ? gsepSlewDurationMin : slewBlockDurationMin;
  // An estimated side is replaced by the time the slew needs, with the known side held fixed. Two
  // given times are left untouched.
  if ((walk.previousEndOpen || walk.startOpen) && minimumSlew <= gap) {
    PointingBlock& previous = walk.previousBlock(pointingBlocks);
    PointingBlock& current = pointingBlocks[static_cast<std::size_t>(walk.h)];
    double slewStart = 0.0;
    double slewEnd = 0.0;
    const AttitudeHandler::SlewPolicy_e policy =
        walk.previousEndOpen ? AttitudeHandler::SLEW_POLICY_FIXED_END : AttitudeHandler::SLEW_POLICY_FIXED_START;
    if (!getMinValidSlew(previous, current, policy, false, slewStart, slewEnd)) {
      if (walk.previousEndOpen) {
        messageHandler.reportInfo("During slew start time estimation after block", walk.previousDefinition, slewStart);
      } else {
        messageHandler.reportInfo("During slew end time estimation before block", walk.definition, slewEnd);
      }
      return false;
    }
    // A slew that is too short grows towards the open side. With the previous end open, a slew
    // from 1880 to 2000 and a minimum of 300 s, slewStart becomes 1700 and the previous block ends
    // there.
    if (slewEnd - slewStart < minimumSlew) {
      if (walk.previousEndOpen) {
        slewStart = slewEnd - minimumSlew;
      } else {
        slewEnd = slewStart + minimumSlew;
      }
    }
    if (walk.previousEndOpen) {
      // The walk and the block are updated together, as later steps read the time from either.
      walk.previousEnd = slewStart;
      previous.setTimeRange(walk.previousStart, slewStart, &walk.previousRefs);
    } else {
      walk.start = slewEnd;
      current.setTimeRange(slewEnd, walk.end, &walk.refs);
    }
  }
  // The insertion shifts the current block to h + 1, where the slew type is set. h and n then
  // follow, so that endResolutionStep takes the pointing block and not the new slew as the
  // previous one.
  if (!walk.pendingSlew) {
    insertAt(walk.h, PointingBlock(0.0, 0.0));
    pointingBlocks[static_cast<std::size_t>(walk.h + 1)].setSlewTypeRef(BlockReference::SlewType_e::SLEW);
    ++walk.h;
    ++walk.n;
  }
  return endResolutionStep(walk);
}

// The current block becomes the previous one and the walk moves on; false
// when the progress handler asks to stop.
bool TimelineHandler::endResolutionStep(ResolutionWalk& walk) {
  const PointingBlock& current =
      walk.closing ? *resolvedBlock : pointingBlocks[static_cast<std::size_t>(walk.h)];
  walk.previousDefinition = walk.definition;
  // Read from the block again instead of copied from the walk, because the range may have been
  // changed during this step.
  current.getTimeRange(&walk.previousStart, &walk.previousEnd, &walk.previousRefs);
  walk.previousGsep = walk.gsep;
  walk.previousSlewLike = walk.slewLike;
  walk.previousIndex = walk.h;
  walk.pendingSlew = false;
  // Counts the current block as done, hence h + 1 before h itself is raised.
  const bool refused = reportProgress(
      walk.progress, percentOf(static_cast<double>(walk.h + 1) / (walk.n + walk.extra)), walk.lastPercent);
  ++walk.h;
  return !refused;
}

}  // namespace sims
