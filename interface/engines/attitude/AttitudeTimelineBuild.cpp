// The attitude timeline built from a JSON segment timeline: each instance
// becomes a pointing block, and between neighbours the slew is placed where
// their slew policies allow.
#include <fmt/core.h>

#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/attitude/HixInterface.h"
#include "interface/engines/attitude/SlewEstimationEngine.h"

namespace {

using Policy = SegmentInstance::slewPolicy_e;

std::string text(AbsTime time) { return time.toString(); }
// The same text for a time read from a file (which keeps the file's own text).
std::string textOf(AbsTime time) { return AbsTime(time.getSeconds()).toString(); }

}  // namespace

// Where the previous instance ends and the next one starts; both unset when
// the pair keeps its borders.
struct AttitudeGenerationEngine::SlewPlacement {
  bool estimated = false;
  AbsTime slewStart;
  AbsTime slewEnd;
};

bool AttitudeGenerationEngine::placeSlew(const SegmentInstance& previous, const SegmentInstance& next, int pair,
                                         int pairs, SlewPlacement& placement) {
  const AbsTime at(previous.end.getSeconds());
  logInfo(at, fmt::format("[SLEW {} of {}] Calulating slew between blocks \"{}\" and \"{}\"", pair, pairs,
                          previous.segmentDefinition, next.segmentDefinition));
  const Policy p = previous.slewPolicy;
  const Policy n = next.slewPolicy;
  const std::string policies = fmt::format("Check the slew policy: current block is {} and next block is {}",
                                           SegmentInstance::policyName(p), SegmentInstance::policyName(n));
  const double gap = next.start.getSeconds() - previous.end.getSeconds();
  SlewEstimationEngine* estimator = hixInterface_->getSlewEstimator();
  bool setUp = false;
  bool ready = false;  // the estimator read both blocks
  if (SegmentInstance::hasOpenEnd(p) && SegmentInstance::hasOpenStart(n)) {
    logInfo(at, "Incompatible open slew policies");
    logInfo(at, policies);
  } else if (SegmentInstance::hasOpenEnd(p) && SegmentInstance::hasFixedStart(n)) {
    // The slew ends at the next block's fixed start; the previous block's end gives way.
    setUp = true;
    ready = estimator->setCurrentBlock(previous.pointingRequestSnippet, previous.start.getSeconds(),
                                       previous.start.getSeconds() + kMinimumSlewDuration) == 0 &&
            estimator->setBlockAfter(next.pointingRequestSnippet, next.start.getSeconds(), next.end.getSeconds()) == 0;
    estimator->setBlockPos(sims::AttitudeDefinitions::RP_BEFORE);
    estimator->setSlewType(sims::AttitudeDefinitions::RF_STRETCH_LATE);
  } else if (SegmentInstance::hasFixedEnd(p) && SegmentInstance::hasFixedStart(n)) {
    if (gap < kMinimumSlewDuration) {
      logError(at, "Fix gap below slew minimum duration");
      logInfo(at, policies);
      logInfo(at, fmt::format("Gap duration is {} while minimum slew duration allowed is {}", gap,
                              kMinimumSlewDuration));
      return false;
    }
  } else if (SegmentInstance::hasFixedEnd(p) && SegmentInstance::hasOpenStart(n)) {
    // The slew starts at the previous block's fixed end; the next block's start gives way.
    setUp = true;
    ready = estimator->setBlockBefore(previous.pointingRequestSnippet, previous.start.getSeconds(),
                                      previous.end.getSeconds()) == 0 &&
            estimator->setCurrentBlock(next.pointingRequestSnippet, next.end.getSeconds() - kMinimumSlewDuration,
                                       next.end.getSeconds()) == 0;
    estimator->setBlockPos(sims::AttitudeDefinitions::RP_AFTER);
    estimator->setSlewType(sims::AttitudeDefinitions::RF_STRETCH_EARLY);
  }
  // Without an estimate of its own the pair keeps its borders: the slew is the
  // module's, in the gap between them.
  if (!setUp) return true;
  double duration = 0.0;
  if (!ready || estimator->calculateSlew(placement.slewStart, placement.slewEnd, duration) < 0) {
    logError(at, fmt::format("Slew estimation failed between blocks \"{}\" and \"{}\"", previous.segmentDefinition,
                             next.segmentDefinition));
    logInfo(at, policies);
    return false;
  }
  placement.estimated = true;
  logInfo(at, fmt::format("start at {} end at {} with duration {}s", text(placement.slewStart),
                          text(placement.slewEnd), duration));
  return true;
}

// Every segment must end after it starts and after the one before ends:
// the walk below places slews between neighbours in time order only.
bool AttitudeGenerationEngine::segmentsInOrder(const std::vector<std::unique_ptr<SegmentInstance>>& instances) {
  bool ordered = true;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const SegmentInstance& segment = *instances[i];
    if (!(segment.end.getSeconds() > segment.start.getSeconds())) {
      logError(segment.start, fmt::format("Segment \"{}\" does not end after its start: {} to {}",
                                          segment.segmentDefinition, textOf(segment.start), textOf(segment.end)));
      ordered = false;
    }
    if (i == 0) continue;
    const SegmentInstance& previous = *instances[i - 1];
    if (segment.start.getSeconds() < previous.end.getSeconds()) {
      logError(segment.start, fmt::format("Segment \"{}\" starts at {} before segment \"{}\" ends at {}",
                                          segment.segmentDefinition, textOf(segment.start),
                                          previous.segmentDefinition, textOf(previous.end)));
      ordered = false;
    }
  }
  return ordered;
}

// A segment the module refuses (an unreadable snippet, or too short for the
// slews around it) would leave a slew in its place: it is a blocking error.
bool AttitudeGenerationEngine::insertSegment(const SegmentInstance& segment, double start, double end) {
  if (hixInterface_->insertTimelineBlock(segment.pointingRequestSnippet, start, end) == 0) return true;
  logError(AbsTime(start), fmt::format("Segment \"{}\" refused by the attitude timeline from {} to {}",
                                       segment.segmentDefinition, text(AbsTime(start)), text(AbsTime(end))));
  return false;
}

int AttitudeGenerationEngine::buildTimeline(const std::string& jsonFile, const std::string&, AbsTime filterStart,
                                            AbsTime filterEnd, bool resizeBlocks,
                                            sims::ProgressHandlerIF* progress) {
  if (!initialisedInterface("build the timeline")) return -1;
  logInfo("START SLEW CALCULATION");
  segmentTimeline_.setTimeFilter(filterStart, filterEnd, resizeBlocks);
  if (segmentTimeline_.loadFromJsonFile(jsonFile) < 0) {
    logError(fmt::format("Error loading JSON Timeline: {}", jsonFile));
    return -1;
  }
  const auto& instances = segmentTimeline_.getInstances();
  if (instances.empty()) {
    // The load succeeded, so nothing else names the file.
    logError("Attitude Timeline is empty");
    logInfo(fmt::format("File path: \"{}\"", jsonFile));
    return -1;
  }
  if (!segmentsInOrder(instances)) {
    const AbsTime at(instances.back()->end.getSeconds());
    logError(at, "Blocking errors found in the segment timeline");
    logInfo(at, "Correct the timeline before simulating it");
    return -1;
  }
  if (hixInterface_->initTimeline(segmentTimeline_.getTimelineStart().getSeconds(),
                                  segmentTimeline_.getTimelineEnd().getSeconds()) < 0) {
    return -1;
  }
  const int pairs = static_cast<int>(instances.size()) - 1;
  bool blockingErrors = false;
  // The snippets are read below, for the slews and for the blocks; their
  // messages name the file they come from.
  hixInterface_->nameBlockTexts("<pointing_request_snippet> of " + jsonFile);
  // The start of the next block when the slew before it moved it.
  AbsTime carriedStart;
  bool hasCarriedStart = false;
  for (int i = 1; i <= pairs + 1; ++i) {
    const SegmentInstance& previous = *instances[i - 1];
    const double start = hasCarriedStart ? carriedStart.getSeconds() : previous.start.getSeconds();
    if (i == pairs + 1) {
      if (!insertSegment(previous, start, previous.end.getSeconds())) blockingErrors = true;
      break;
    }
    const SegmentInstance& next = *instances[i];
    SlewPlacement placement;
    if (!placeSlew(previous, next, i, pairs, placement)) {
      // Reported; the walk goes on so that every such pair is named.
      blockingErrors = true;
      continue;
    }
    const double end = placement.estimated ? placement.slewStart.getSeconds() : previous.end.getSeconds();
    if (!insertSegment(previous, start, end)) blockingErrors = true;
    hasCarriedStart = placement.estimated && placement.slewEnd.getSeconds() != next.start.getSeconds();
    if (hasCarriedStart) carriedStart = placement.slewEnd;
  }
  hixInterface_->nameBlockTexts("");
  logInfo("END SLEW CALCULATION");
  if (blockingErrors) {
    const AbsTime at(instances.back()->end.getSeconds());
    logError(at, "Blocking errors found during slew calculation");
    logInfo(at, "Correct the timeline before simulating it");
    return -1;
  }
  return hixInterface_->checkTimeline(progress) < -1 ? -1 : 0;
}
