#include "attitude/config/ProgressHandlerIF.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <cmath>

// The timing of one block against its definition, the estimates of open
// times, the default block in a gap and the slews between adjacent blocks.
namespace sims {

namespace {

using YDirType = BlockDefinition::YDirComputationType_e;

// The timing faults of one block, reported with the block's definition; the
// check goes on after each so that one run lists them all.
struct TimingReport {
  const MessageHandlerIF& messages;
  const BlockDefinition* definition;
  bool failed = false;

  void error(const char* text) {
    messages.reportError(text, definition, 0.0);
    failed = true;
  }
  void fatal(const char* text) {
    messages.reportFatal(text, definition, 0.0);
    failed = true;
  }
  void info(const std::string& text) const { messages.reportInfo(text, 0.0); }
  void atLeast(const char* text, double duration) const { info(fmt::format(text, duration)); }
};

// A reference time given by the block must be one the definition expects, and
// the other way round.
void checkReferenceTime(TimingReport& report, bool given, bool expected, const char* notAllowed,
                        const char* notDefined) {
  if (given && !expected) report.fatal(notAllowed);
  if (!given && expected) report.error(notDefined);
}

}  // namespace

bool TimelineHandler::checkBlockTiming(const PointingBlock& block, BlockDefinition& definition,
                                       double minBlockDuration, double minSlewDuration) {
  BlockTiming_s timing;
  return checkBlockTiming(block, definition, minBlockDuration, minSlewDuration, timing.hasInternalSlews,
                          timing.isComposite, timing.duration, timing.timeBefore, timing.timeAfter);
}

bool TimelineHandler::checkBlockTiming(const PointingBlock& block, BlockDefinition& definition, BlockTiming_s& timing) {
  return checkBlockTiming(block, definition, blockDurationMin, slewDurationMin, timing.hasInternalSlews,
                          timing.isComposite, timing.duration, timing.timeBefore, timing.timeAfter);
}

bool TimelineHandler::resolvedTiming(const PointingBlock& block, const char* resolutionInfo, BlockTiming_s& timing) {
  BlockDefinition* definition = nullptr;
  if (!blockHandler->resolvePointingBlock(block, definition)) {
    messageHandler.reportInfo(resolutionInfo, 0.0);
    return false;
  }
  return checkBlockTiming(block, *definition, timing);
}

bool TimelineHandler::checkBlockTiming(const PointingBlock& block, BlockDefinition& definition,
                                       double minBlockDuration, double minSlewDuration, bool& hasInternalSlews,
                                       bool& isComposite, double& duration, double& timeBefore, double& timeAfter) {
  double start = 0.0;
  double end = 0.0;
  PointingBlock::ReferenceTime_s refs;
  block.getTimeRange(&start, &end, &refs);
  TimingReport report{messageHandler, &definition};

  bool maintenance = false;
  if (!definition.getIsMaintenanceBlock(maintenance)) {
    report.info("When getting block is maintenance flag");
    return false;
  }
  if (maintenance || strictMode) {
    const char* missing = nullptr;
    if (start == 0.0 && end == 0.0) {
      missing = "Block time range not defined";
    } else if (start == 0.0) {
      missing = "Block start time not defined";
    } else if (end == 0.0) {
      missing = "Block end time not defined";
    }
    if (missing != nullptr) {
      report.error(missing);
      if (maintenance) report.info("Timing required for maintenance blocks");
    }
  }

  bool slews = false;
  bool composite = false;
  bool phaseAngleRef = false;
  bool derivedRef = false;
  bool flip = false;
  // Each query stops the check when it fails, after saying what was asked.
  const auto answered = [&report](bool ok, const char* failure) {
    if (!ok) report.info(failure);
    return ok;
  };
  if (!answered(definition.getHasInternalSlews(slews), "When getting block has internal slews flag") ||
      !answered(definition.getIsComposite(composite), "When getting block is composite flag") ||
      !answered(definition.getHasPhaseAngleRef(phaseAngleRef),
                "When getting block nominal phase angle has reference time flag") ||
      !answered(definition.getHasDerPhaAngRef(derivedRef),
                "When getting block derived phase angle has reference time flag") ||
      !answered(definition.getHasFlipManoeuvre(flip), "When getting block has flip manoeuvre flag")) {
    return false;
  }
  hasInternalSlews = slews;
  isComposite = composite;

  checkReferenceTime(report, refs.compositeRefTime != 0.0, composite, "Composite reference time not allowed in block",
                     "Block composite reference time not defined");
  checkReferenceTime(report, refs.phaseAngleRefTime != 0.0, phaseAngleRef,
                     "Nominal phase angle reference time not allowed in block",
                     "Block nominal phase angle reference time not defined");
  checkReferenceTime(report, refs.derPhaAngRefTime != 0.0, derivedRef,
                     "Derived phase angle reference time not allowed in block",
                     "Block derived phase angle reference time not defined");

  if (!composite) {
    duration = minBlockDuration + (slews ? 2.0 * minSlewDuration : 0.0);
    if (flip) {
      int count = 0;
      const double* starts = nullptr;
      const double* ends = nullptr;
      if (!definition.getFlipTiming(count, starts, ends)) {
        report.info("When getting block flip manoeuvres timing");
        return false;
      }
      // A flip block needs at least one manoeuvre to take its duration from.
      if (count > 0 && ends != nullptr) {
        duration = ends[count - 1];
      } else {
        report.error("Invalid flip manoeuvre definition without any manoeuvre");
      }
    }
    timeBefore = 0.0;
    timeAfter = 0.0;
    if (start != 0.0 && end != 0.0) {
      if (std::fabs(end - start) < TIME_EPSILON) {
        report.error("Invalid block end time");
        report.info("Block end time same as block start time");
        if (duration > 0.0) report.atLeast("Block duration should be at least {:.6g} seconds", duration);
      } else if (end < start) {
        report.error("Invalid block end time");
        report.info("Block end time before block start time");
      } else if (duration > 0.0 && duration > end - start) {
        report.error("Invalid block end time");
        report.atLeast("Block duration should be at least {:.6g} seconds", duration);
      }
    }
    return !report.failed;
  }

  bool borderSlews = false;
  if (!definition.getCompositeHasBorderSlews(borderSlews)) {
    report.info("When getting composite block has border slews flag");
    return false;
  }
  double first = 0.0;
  double last = 0.0;
  if (!borderSlews && !definition.getCompositeTiming(first, last)) {
    report.info("When getting composite block timing");
    return false;
  }
  if (borderSlews && !definition.getCompositeSlewsTiming(first, last)) {
    report.info("When getting composite block timing with border slews");
    return false;
  }
  double deltaStart = minBlockDuration - first + (slews ? minSlewDuration : 0.0);
  const double deltaReference = minBlockDuration + last + (slews ? minSlewDuration : 0.0);
  if (deltaStart < 0.0) deltaStart = 0.0;
  duration = deltaStart + deltaReference;
  timeBefore = deltaStart;
  timeAfter = deltaReference;

  const double r = refs.compositeRefTime;
  if (start != 0.0) {
    if (borderSlews && std::fabs(r - start) < TIME_EPSILON) {
      report.error("Invalid composite block reference time");
      report.info("Reference time same as block start time");
      if (deltaStart > 0.0) report.atLeast("Delta time from start should be at least {:.6g} seconds", deltaStart);
    } else if (start > r) {
      report.error("Invalid composite block reference time");
      report.info("Reference time before block start time");
    } else if (borderSlews && deltaStart > 0.0 && deltaStart > r - start) {
      report.error("Invalid composite block reference time");
      report.atLeast("Delta time from start should be at least {:.6g} seconds", deltaStart);
    }
  }
  if (end != 0.0) {
    if (borderSlews && std::fabs(end - r) < TIME_EPSILON) {
      report.error("Invalid composite block end time");
      report.info("Block end time same as reference time");
      if (deltaReference > 0.0) {
        report.atLeast("Delta time from reference should be at least {:.6g} seconds", deltaReference);
      }
    } else if (end < r) {
      report.error("Invalid composite block end time");
      report.info("Block end time before reference time");
    } else if (borderSlews && deltaReference > 0.0 && deltaReference > end - r) {
      report.error("Invalid composite block end time");
      report.atLeast("Delta time from reference should be at least {:.6g} seconds", deltaReference);
    }
  }
  return !report.failed;
}

bool TimelineHandler::setEstimatedBlockEndTime(int index, double* end, const PointingBlock::ReferenceTime_s* refTimes) {
  PointingBlock& block = pointingBlocks[static_cast<std::size_t>(index)];
  BlockTiming_s timing;
  if (!resolvedTiming(block, "When resolving current pointing block", timing)) return false;
  const PointingBlock::ReferenceTime_s refs = refTimes != nullptr ? *refTimes : block.getRefTime();
  const double start = block.getStartTime();
  const double estimated = timing.isComposite ? refs.compositeRefTime + timing.timeAfter : start + timing.duration;
  block.setTimeRange(start, estimated, &refs);
  if (end != nullptr) *end = estimated;
  return true;
}

bool TimelineHandler::setEstimatedBlockStartTime(int index, int previousIndex, double* start,
                                                 const PointingBlock::ReferenceTime_s* refTimes) {
  if (index < 0 || index >= getNrOfPointingBlocks()) {
    messageHandler.reportFatal("Invalid block index while estimating block start time.", 0.0);
    return false;
  }
  PointingBlock& block = pointingBlocks[static_cast<std::size_t>(index)];
  BlockTiming_s timing;
  if (!resolvedTiming(block, "When resolving current pointing block while estimating block start time.", timing)) {
    return false;
  }
  BlockDefinition* previousDefinition = nullptr;
  if (previousIndex >= 0 &&
      !blockHandler->resolvePointingBlock(pointingBlocks[static_cast<std::size_t>(previousIndex)],
                                          previousDefinition)) {
    messageHandler.reportInfo("When resolving previous pointing block while estimating block start time.", 0.0);
    return false;
  }
  const PointingBlock::ReferenceTime_s refs = refTimes != nullptr ? *refTimes : block.getRefTime();
  const double end = block.getEndTime();
  double estimated = 0.0;
  if (timing.isComposite) {
    estimated = refs.compositeRefTime - timing.timeBefore;
  } else if (end != 0.0) {
    estimated = end - timing.duration;
  } else {
    // An open end too: the start follows from the block after the next slew.
    const char* missing = nullptr;
    const int count = getNrOfPointingBlocks();
    if (count - index - 1 < 2) {
      missing = "Missing pointing block after block with open end time";
    } else if (pointingBlocks[static_cast<std::size_t>(index + 1)].getBlockReference() != BlockReference::SLEW) {
      missing = "Missing slew block after block with open end time";
    } else if (pointingBlocks[static_cast<std::size_t>(index + 2)].getBlockReference() == BlockReference::SLEW) {
      missing = "Missing pointing block after block with open end time";
    } else if (pointingBlocks[static_cast<std::size_t>(index + 2)].getStartTime() == 0.0) {
      missing = "Undefined timing found after block with open end time";
    }
    if (missing != nullptr) {
      messageHandler.reportFatal(missing, previousDefinition, 0.0);
      return false;
    }
    estimated =
        pointingBlocks[static_cast<std::size_t>(index + 2)].getStartTime() - (slewDurationMin + timing.duration);
  }
  block.setTimeRange(estimated, end, &refs);
  if (start != nullptr) *start = estimated;
  return true;
}

bool TimelineHandler::fitDefaultBlockInGap(BlockDefinition* previous, BlockDefinition* current, double gap) const {
  std::string before;
  std::string after;
  if (previous != nullptr) previous->getReferenceName(before);
  if (current != nullptr) current->getReferenceName(after);
  const double minimumGap = minSlewHandler.getMinimumGapDuration(before, after);
  return defaultBlockDefinition != nullptr && minimumGap > 0.0 && gap > minimumGap;
}

bool TimelineHandler::fixFirstBlockYDirComputationType(BlockDefinition& definition) {
  YDirType type = YDirType::NONE;
  if (!definition.getYDirComputationType(type)) {
    messageHandler.reportInfo("When getting YDir computation type at first block.", 0.0);
    return false;
  }
  // No slew comes before the first block.
  if (type == YDirType::MIN_SLEW_BEFORE) definition.setYDirComputationType(YDirType::NONE);
  if (type == YDirType::MAX_PTR_DURATION) definition.setYDirComputationType(YDirType::MIN_SLEW_AFTER);
  return true;
}

bool TimelineHandler::fixLastBlockYDirComputationType(BlockDefinition& definition) {
  YDirType type = YDirType::NONE;
  if (!definition.getYDirComputationType(type)) {
    messageHandler.reportInfo("When getting YDir computation type at last block.", 0.0);
    return false;
  }
  // No slew comes after the last block.
  if (type == YDirType::MIN_SLEW_AFTER) definition.setYDirComputationType(YDirType::NONE);
  if (type == YDirType::MAX_PTR_DURATION) definition.setYDirComputationType(YDirType::MIN_SLEW_BEFORE);
  return true;
}

// A slew goes between two pointing blocks that neither carry their own slews
// nor already have one between them.
bool TimelineHandler::updateTimelineBlocks() {
  std::vector<PointingBlock> rebuilt;
  rebuilt.reserve(pointingBlocks.size() * 2);
  bool lastSlewLike = false;
  for (const PointingBlock& block : pointingBlocks) {
    if (block.getBlockReference() == BlockReference::SLEW) {
      rebuilt.push_back(block);
      continue;
    }
    BlockDefinition* definition = nullptr;
    bool slews = false;
    bool behavesLikeSlew = false;
    const char* failure = nullptr;
    if (!blockHandler->resolvePointingBlock(block, definition)) {
      failure = "When resolving current pointing block";
    } else if (!definition->getHasInternalSlews(slews)) {
      failure = "When getting block has internal slews flag";
    } else if (!definition->getMustBehaveLikeSlew(behavesLikeSlew)) {
      failure = "When getting block behaves like slew flag";
    }
    if (failure != nullptr) {
      messageHandler.reportInfo(failure, 0.0);
      return false;
    }
    const bool slewLike = slews || behavesLikeSlew;
    if (!rebuilt.empty() && rebuilt.back().getBlockReference() != BlockReference::SLEW && !slewLike && !lastSlewLike) {
      rebuilt.emplace_back(0.0, 0.0);
    }
    rebuilt.push_back(block);
    lastSlewLike = slewLike;
  }
  pointingBlocks = std::move(rebuilt);
  recomputePrevNextBlockPointers();
  return true;
}

bool TimelineHandler::reportProgress(ProgressHandlerIF* progress, int percent, int& last) {
  if (percent == last) return false;
  if (progress != nullptr && !progress->reportProgress(percent)) return true;
  last = percent;
  return false;
}

}  // namespace sims
