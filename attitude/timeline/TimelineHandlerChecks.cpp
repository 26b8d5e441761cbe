/*
 * Decides whether the timeline can be used as it stands, needs resolving or is wrong, and records
 * this in flags that checkTimelineIsValid reads. checkTimeline runs its stages in order and stops
 * at the first that fails. The walk hands blocks other than slews to checkBlockInChain, which
 * compares them with the state CheckWalk keeps and then updates that state. Conflicts set
 * walk.error and let the walk go on, so one run can report several, while an unreadable definition
 * ends it. The walk also writes to blocks, filling in open times and closing tiny mismatches.
 */
#include "attitude/config/ConfigHandler.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <cmath>

// The check of a loaded timeline: settings, range, metadata and the walk over
// the blocks that tells how consecutive blocks and slews fit together.
namespace sims {

namespace {

using YDirType = BlockDefinition::YDirComputationType_e;

bool choosesWithNextSlew(YDirType type) { return type == YDirType::MAX_PTR_DURATION || type == YDirType::MIN_SLEW_AFTER; }
bool choosesWithSlewBefore(YDirType type) {
  return type == YDirType::MAX_PTR_DURATION || type == YDirType::MIN_SLEW_BEFORE;
}

}  // namespace

// What the walk remembers of the blocks behind it.
struct TimelineHandler::CheckWalk {
  bool previousValid = false;  // a pointing block opened a chain and nothing broke it since
  bool slewSeen = false;       // a slew followed that block
  double previousEnd = 0.0;    // its end, or the time standing for it
  double requiredGap = 0.0;    // the time the next block must keep from it
  bool previousSlews = false;
  bool previousOpenEnd = false;
  // Also set when the chain breaks, because the Y direction check compares neighbours whatever
  // their times.
  BlockDefinition* previousDefinition = nullptr;
  int previousIndex = -1;
  int gapCount = 0;  // gaps and open times for the resolution
  bool missingSlews = false;
  bool error = false;

  // The block becomes the previous one without opening a chain.
  void breakChain(BlockDefinition* definition, int index) {
    previousDefinition = definition;
    previousIndex = index;
    previousValid = false;
    slewSeen = false;
  }
};

bool TimelineHandler::checkTimeline(bool strict) {
  cleanup(true, false);
  if (!configureConstraintChecks()) return false;
  if (strict) strictMode = true;
  if (!isValidTimelineTimeRange()) return false;
  bool passed = checkTimelineMetadata();
  if (passed) {
    ConfigDefinitions::Mission_e mission = ConfigDefinitions::MISSION_GENERIC;
    if (config() != nullptr && config()->getMissionID(mission) && mission == ConfigDefinitions::MISSION_ZAV) {
      updateYDirFlagInNadirBlocks();
    }
    passed = checkTimelineBlocks() && (!strictMode || checkBlockConstraints(true));
  }
  if (!passed) {
    timelineCheckErrors = true;
    return false;
  }
  timelineChecked = true;
  return true;
}

bool TimelineHandler::checkTimelineBlocks() {
  CheckWalk walk;
  for (int i = 0; i < getNrOfPointingBlocks(); ++i) {
    PointingBlock& block = pointingBlocks[static_cast<std::size_t>(i)];
    BlockDefinition* definition = nullptr;
    bool slew = block.getBlockReference() == BlockReference::SLEW;
    if (!slew) {
      if (!blockHandler->resolvePointingBlock(block, definition)) {
        messageHandler.reportInfo("When resolving current pointing block", 0.0);
        return false;
      }
      // A block that is no slew by reference is still treated as one when its definition says so.
      if (!definition->getMustBehaveLikeSlew(slew)) {
        messageHandler.reportInfo("When retrieving if block shall behave like slew", 0.0);
        return false;
      }
    }
    if (slew) {
      // Slews before the first pointing block are left to the resolution.
      if (!walk.previousValid) continue;
      // A second slew in a row is an error, but walking on lets later conflicts be reported too.
      if (walk.slewSeen) {
        messageHandler.reportError("Duplicated slew block found after pointing block", walk.previousDefinition, 0.0);
        walk.error = true;
      }
      walk.slewSeen = true;
      continue;
    }
    if (!checkBlockInChain(walk, block, definition)) return false;
  }
  // Set before errors are looked at. A default definition asks for resolution even when no gap was
  // counted.
  if (walk.gapCount > 0 || defaultBlockDefinition != nullptr) timelineNeedsResolving = true;
  if (walk.error) return false;
  // Missing slews are noted outside strict mode, and the result of updateTimelineBlocks then
  // decides the outcome.
  return !walk.missingSlews || updateTimelineBlocks();
}

// One pointing block against the chain behind it; false only when a flag of
// its definition cannot be read (the walk stops).
bool TimelineHandler::checkBlockInChain(CheckWalk& walk, PointingBlock& block, BlockDefinition* definition) {
  // The block must be an element of pointingBlocks itself, not a copy, as its index comes from its
  // address.
  const int index = static_cast<int>(&block - pointingBlocks.data());
  double start = 0.0;
  double end = 0.0;
  PointingBlock::ReferenceTime_s refs;
  block.getTimeRange(&start, &end, &refs);
  BlockTiming_s timing;
  if (!checkBlockTiming(block, *definition, timing)) {
    walk.error = true;
    walk.breakChain(definition, index);
    return true;
  }
  const bool slews = timing.hasInternalSlews;
  const bool composite = timing.isComposite;
  const auto gapInfo = [&]() {
    messageHandler.reportInfo(
        fmt::format("Time gap between blocks should be at least {:.6g} seconds", walk.requiredGap), 0.0);
  };
  bool record = true;
  if (walk.previousValid) {
    if (slews && walk.previousSlews) {
      // Two blocks with their own slews: only a default block can separate them.
      if (defaultBlockDefinition != nullptr) {
        ++walk.gapCount;
      } else {
        messageHandler.reportError("Pointing block with internal slews not allowed", definition, 0.0);
        messageHandler.reportInfo("Previous block has internal slews as well", 0.0);
        walk.error = true;
      }
      walk.breakChain(definition, index);
      return true;
    }
    if (!slews && !walk.previousSlews) {
      // Neither block brings its own slews, so the gap must hold at least the shortest slew, on
      // top of what an open end already asks for.
      walk.requiredGap += slewDurationMin;
      if (!walk.slewSeen && strictMode) {
        messageHandler.reportError("Slew block missing before pointing block", definition, 0.0);
        walk.error = true;
      } else if (!walk.slewSeen) {
        walk.missingSlews = true;
      }
    } else if (walk.slewSeen) {
      if (walk.previousSlews) {
        messageHandler.reportError("Slew block not allowed after pointing block", walk.previousDefinition, 0.0);
      } else {
        messageHandler.reportError("Slew block not allowed before pointing block", definition, 0.0);
      }
      messageHandler.reportInfo("Pointing block has internal slews defined", 0.0);
      walk.error = true;
    }

    // The time that stands for the block's start against the previous end.
    double s = start;
    bool compareGap = true;
    if (start == 0.0) {
      if (walk.previousOpenEnd) {
        messageHandler.reportError("Pointing block with open start time not allowed", definition, 0.0);
        messageHandler.reportInfo("Previous block has already open end time", 0.0);
        walk.error = true;
        walk.breakChain(definition, index);
        return true;
      }
      // Between two blocks without own slews the start stays open for the resolution. Next to
      // internal slews the blocks must be adjacent, so the start becomes the previous end.
      if (!slews && !walk.previousSlews) {
        ++walk.gapCount;
      } else {
        block.setTimeRange(walk.previousEnd, end, nullptr);
      }
      // The missing start is replaced by a time further on, and the room needed before that time
      // joins the gap: timeBefore ahead of a composite block's reference time, otherwise the
      // duration ahead of the end.
      if (composite) {
        walk.requiredGap += timing.timeBefore;
        s = refs.compositeRefTime;
      } else {
        walk.requiredGap += timing.duration;
        s = end;
        // A block without times is not recorded, so previousEnd stays and the gap adds up over it.
        // With a previous end of 1000, a duration of 600 and slews of at least 60, requiredGap is
        // 660 here and 720 at the next block without own slews, which may start at 1720 at the
        // earliest.
        if (end == 0.0) {
          ++walk.gapCount;
          walk.previousOpenEnd = true;
          compareGap = false;
          record = false;
        }
      }
    } else {
      PointingBlock& previous = pointingBlocks[static_cast<std::size_t>(walk.previousIndex)];
      double previousStart = 0.0;
      double previousEnd = 0.0;
      previous.getTimeRange(&previousStart, &previousEnd, nullptr);
      if (slews || walk.previousSlews) {
        if (previousEnd == 0.0) {
          // The open end closes at this start, and the gap counted when that end was recorded is
          // taken back.
          previous.setTimeRange(previousStart, start, nullptr);
          previousEnd = start;
          --walk.gapCount;
        }
        if (start - previousEnd >= TIME_EPSILON) {
          if (defaultBlockDefinition != nullptr) {
            ++walk.gapCount;
          } else {
            messageHandler.reportError("Block start time after previous block end time", definition, 0.0);
            messageHandler.reportInfo(slews ? "Block with internal slews must be adjacent to previous block"
                                            : "Block must be adjacent to previous block with internal slews",
                                      0.0);
            walk.error = true;
          }
        }
      }
      if (previousEnd != 0.0 && previousEnd != start && std::fabs(start - previousEnd) < TIME_EPSILON) {
        // Sub-millisecond mismatches are closed, on a whole second when one
        // of the two times lies on it.
        const double second = std::round(start);
        // With a previous end of 100.0 and a start of 100.0004, second is 100 and the previous end
        // lies on it, so the start moves to 100.0. With the two values swapped the start is the
        // closer one, and the previous end moves to it.
        if (std::fabs(previousEnd - second) < TIME_EPSILON2 && std::fabs(start - second) > std::fabs(previousEnd - second)) {
          block.setTimeRange(previousEnd, end, nullptr);
          start = previousEnd;
        } else {
          previous.setTimeRange(previousStart, start, nullptr);
        }
      }
      s = start;
    }

    if (compareGap) {
      // Not updated when the previous block's end was moved onto this start above; the tolerance
      // in the next test absorbs that difference.
      const double p = walk.previousEnd;
      if (std::fabs(s - p) < TIME_EPSILON) {
        if (walk.requiredGap > 0.0) {
          messageHandler.reportError("Pointing block adjacent to previous block", definition, 0.0);
          gapInfo();
          walk.error = true;
        }
      } else if (p > s) {
        messageHandler.reportError("Pointing block time inconsist with previous block", definition, 0.0);
        if (walk.requiredGap > 0.0) {
          gapInfo();
        } else {
          messageHandler.reportInfo("Expected the blocks to be adjacent", 0.0);
        }
        walk.error = true;
      } else if (walk.requiredGap > 0.0 && p + walk.requiredGap > s) {
        // Take a previous block that starts at 1000 with an open end and a duration of 600: p is
        // 1000 and requiredGap 600. With 60 added for the slew, a start of 1650 is refused, since
        // 1660 is later.
        messageHandler.reportError("Pointing block too close to previous block", definition, p);
        gapInfo();
        walk.error = true;
      }
    }
  } else if (start == 0.0 && end == 0.0) {
    // A chain does not open on a block without times.
    record = false;
  }

  if (record) {
    walk.previousSlews = slews;
    walk.requiredGap = 0.0;
    // Read again, since the start may have been set to the previous end or moved by the mismatch
    // handling.
    start = block.getStartTime();
    if (end != 0.0) {
      walk.previousEnd = end;
      walk.previousOpenEnd = false;
    } else {
      walk.previousOpenEnd = true;
      ++walk.gapCount;
      // For an open end the latest known time stands in, together with the room needed after it,
      // so that the next block's comparison still covers the full length of this one.
      walk.previousEnd = composite ? refs.compositeRefTime : start;
      walk.requiredGap = composite ? timing.timeAfter : timing.duration;
    }
    walk.previousValid = true;
  }

  if (walk.previousDefinition != nullptr) {
    YDirType previousType = YDirType::NONE;
    YDirType type = YDirType::NONE;
    if (!walk.previousDefinition->getYDirComputationType(previousType)) {
      messageHandler.reportInfo("When getting YDir computation type of previous block.", 0.0);
      return false;
    }
    if (!definition->getYDirComputationType(type)) {
      messageHandler.reportInfo("When getting YDir computation type of current block.", 0.0);
      return false;
    }
    // The slew between the two may decide the direction of one of them only.
    if (choosesWithNextSlew(previousType) && type != YDirType::NONE) {
      // Reported as a warning, yet walk.error makes the whole check fail.
      messageHandler.reportWarning("Current block cannot have also YDir computation set to auto.", definition, 0.0);
      walk.error = true;
    } else if (previousType == YDirType::MIN_SLEW_BEFORE && choosesWithSlewBefore(type)) {
      messageHandler.reportWarning("Previous block cannot have also YDir computation set to auto.",
                                   walk.previousDefinition, 0.0);
      walk.error = true;
    }
  }
  // Updated for unrecorded blocks too, so definition and index belong to the direct neighbour,
  // slews aside, while previousEnd may come from an earlier block.
  walk.previousDefinition = definition;
  walk.previousIndex = index;
  walk.slewSeen = false;
  return true;
}

}  // namespace sims
