#include "attitude/pointing/BlockDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <fmt/format.h>

#include <cmath>

namespace sims {

using TimelineDefinitions::MTPMetadata_s;
using TimelineDefinitions::PositionError_s;
using TimelineDefinitions::VSTPMetadata_s;

namespace {

// Planning-period times count as undefined, and as aligned, within this.
constexpr double kPeriodTimeMargin = 1.0e-5;

bool startsInside(const PointingBlock& block, double start, double end) {
  const double t = block.getStartTime();
  return start <= t && t < end;
}

}  // namespace

void TimelineHandler::setHeaderMetadata(bool defined, const std::string& rorl, const std::string& ptsl,
                                        const std::string& fecs, const std::string& icdVersion,
                                        const std::string& environmentText, const std::vector<std::string>& comments) {
  timelineHeader.isDefined = defined;
  timelineHeader.rorlFileName = rorl;
  timelineHeader.ptslFileName = ptsl;
  timelineHeader.fecsFileName = fecs;
  timelineHeader.icdVersion = icdVersion;
  timelineHeader.environmentText = environmentText;
  timelineHeader.comments = comments;
}

void TimelineHandler::updateHeaderMetadata(bool defined, const std::string& rorl, const std::string& ptsl,
                                           const std::string& fecs, const std::string& icdVersion,
                                           const std::string& environmentText,
                                           const std::vector<std::string>& comments) {
  timelineHeader.isDefined = defined;
  const std::pair<const std::string*, std::string*> texts[] = {{&rorl, &timelineHeader.rorlFileName},
                                                               {&ptsl, &timelineHeader.ptslFileName},
                                                               {&fecs, &timelineHeader.fecsFileName},
                                                               {&icdVersion, &timelineHeader.icdVersion},
                                                               {&environmentText, &timelineHeader.environmentText}};
  for (const auto& [given, stored] : texts) {
    if (!given->empty()) *stored = *given;
  }
  if (!comments.empty()) timelineHeader.comments = comments;
}

void TimelineHandler::setPlanningMetadata(const std::vector<MTPMetadata_s>& mtps) {
  planningMetadata = mtps;
  timelineChecked = false;
}

bool TimelineHandler::updatePlanningMetadata(const std::vector<MTPMetadata_s>& mtps) {
  planningMetadata = mtps;
  timelineChecked = checkMetadataConstraints(true);
  return timelineChecked;
}

std::vector<PositionError_s> TimelineHandler::getPositionMetadata() const {
  return environmentHandler != nullptr ? environmentHandler->getPositionMetadata() : std::vector<PositionError_s>();
}

void TimelineHandler::setPositionMetadata(const std::vector<PositionError_s>& offsets) {
  if (environmentHandler != nullptr) environmentHandler->setPositionMetadata(offsets);
  timelineChecked = false;
}

// Rebuilds the mappings of blocks to planning periods and of position-error
// offsets to sub-periods; the offsets of a sub-period are a contiguous slice
// of the environment's list.
bool TimelineHandler::checkMetadataConstraints(bool required) {
  resetMtpMapping();
  resetPosErrMapping();
  mtpMappingAvailable = createMtpMapping();
  const std::vector<PositionError_s> offsets = getPositionMetadata();
  const std::size_t n = offsets.size();
  if (n > 0) {
    std::size_t k = 0;
    for (std::size_t m = 0; m < planningMetadata.size(); ++m) {
      const std::vector<VSTPMetadata_s>& vstps = planningMetadata[m].vstps;
      for (std::size_t v = 0; v < vstps.size(); ++v) {
        const bool lastVstp = m + 1 == planningMetadata.size() && v + 1 == vstps.size();
        int count = 0;
        int first = 0;
        while (k < n) {
          const double t = offsets[k].epoch;
          if (t < vstps[v].startTime) {
            ++k;
            continue;
          }
          if (t > vstps[v].endTime) break;
          if (t == vstps[v].endTime) {
            // An offset at the end epoch opens the next sub-period, unless it
            // is the first of a pair at one epoch or nothing follows.
            const bool pairFollows = k + 1 < n && offsets[k + 1].epoch == t;
            if (!lastVstp && !pairFollows) break;
          }
          if (count == 0) first = static_cast<int>(k);
          ++count;
          ++k;
        }
        vstpPosErrStartIndex.push_back(first);
        vstpPosErrCount.push_back(count);
      }
    }
    posErrMappingAvailable = true;
  }
  return required ? mtpMappingAvailable : true;
}

bool TimelineHandler::checkTimelineMetadata() {
  bool error = false;
  checkTimelineMTPs(planningMetadata, error);
  const std::vector<PositionError_s> offsets = getPositionMetadata();
  bool sharesEpoch = false;
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    const PositionError_s& offset = offsets[k];
    const std::string where = fmt::format(" in position error offset number {} (index = {})", k + 1, k);
    const std::string number = fmt::format("number {} (index = {})", k + 1, k);
    if (offset.epoch == 0.0) {
      messageHandler.reportError(fmt::format("Invalid undefined epoch time {}", where), 0.0);
      error = true;
    } else if (k > 0) {
      const PositionError_s& previous = offsets[k - 1];
      if (offset.epoch < previous.epoch) {
        messageHandler.reportError("Invalid epoch time for position error offset " + number, 0.0);
        messageHandler.reportInfo("Epoch time shall be defined after the previous one", 0.0);
        error = true;
        sharesEpoch = false;
      } else if (offset.epoch == previous.epoch) {
        if (sharesEpoch) {
          messageHandler.reportError("Invalid epoch time for position error offset " + number, 0.0);
          messageHandler.reportInfo("Only two consecutive offsets can be defined at the same epoch time", 0.0);
          error = true;
        } else if (offset.alongTrack != previous.alongTrack || offset.crossTrack != previous.crossTrack ||
                   offset.radial != previous.radial) {
          messageHandler.reportWarning("Inconsistent data for duplicated position error offset " + number, 0.0);
          messageHandler.reportInfo("New offset values will override the ones from previous offset", 0.0);
        }
        sharesEpoch = true;
      } else {
        sharesEpoch = false;
      }
    }
    const std::pair<const char*, double> values[] = {
        {"Along track", offset.alongTrack}, {"Cross track", offset.crossTrack}, {"Radial", offset.radial}};
    for (const auto& [name, value] : values) {
      if (value >= 0.0) continue;
      messageHandler.reportError(fmt::format("{} offset value {:.6g} (m) out of range {}", name, value, where), 0.0);
      messageHandler.reportInfo("Value shall not be negative", 0.0);
      error = true;
    }
  }
  return !error;
}

void TimelineHandler::checkTimelineMTPs(const std::vector<MTPMetadata_s>& mtps, bool& error) const {
  if (mtps.empty()) {
    if (strictMode) {
      messageHandler.reportError("Undefined timeline MTP/VSTP metadata", 0.0);
      messageHandler.reportInfo("This information is mandatory in strict mode", 0.0);
      error = true;
    }
    return;
  }
  for (std::size_t i = 0; i < mtps.size(); ++i) {
    const MTPMetadata_s& mtp = mtps[i];
    auto fail = [&](const char* text) {
      messageHandler.reportError(fmt::format(text, mtp.number), 0.0);
      error = true;
    };
    if (mtp.number < 1) fail("Invalid MTP number {} lower than 1");
    if (!(std::fabs(mtp.startTime) > kPeriodTimeMargin)) fail("Invalid undefined start time for MTP number {}");
    if (!(std::fabs(mtp.endTime) > kPeriodTimeMargin)) fail("Invalid undefined end time for MTP number {}");
    if (i == 0) checkIfMTPNumbersAreConsecutive(mtps, error);
    if (!mtp.checkVstps) continue;
    if (mtp.vstps.empty()) {
      fail("Invalid number of VSTPs in MTP number {} lower than 1");
      continue;
    }
    if (!(std::fabs(mtp.vstps.front().startTime - mtp.startTime) < kPeriodTimeMargin)) {
      fail("Invalid VSTP start time in MTP number {}");
      messageHandler.reportInfo("First VSTP shall start at MTP start time", 0.0);
    }
    if (!(std::fabs(mtp.vstps.back().endTime - mtp.endTime) < kPeriodTimeMargin)) {
      fail("Invalid VSTP end time in MTP number {}");
      messageHandler.reportInfo("Last VSTP shall end at MTP end time", 0.0);
    }
    checkTimelineVSTPs(mtp.vstps, mtp.number, error);
    checkIfVSTPNumbersAreIncremental(mtp.vstps, mtp.number, error);
  }
}

void TimelineHandler::checkIfMTPNumbersAreConsecutive(const std::vector<MTPMetadata_s>& mtps, bool& error) const {
  for (std::size_t i = 1; i < mtps.size(); ++i) {
    if (mtps[i].number == mtps[i - 1].number + 1) continue;
    messageHandler.reportError(fmt::format("Invalid non-consecutive MTP number {}, expected number {}", mtps[i].number,
                                           mtps[i - 1].number + 1),
                               0.0);
    error = true;
  }
}

void TimelineHandler::checkTimelineVSTPs(const std::vector<VSTPMetadata_s>& vstps, int mtpNumber,
                                         bool& error) const {
  for (const VSTPMetadata_s& vstp : vstps) {
    auto fail = [&](const char* text) {
      messageHandler.reportError(fmt::format(text, vstp.number), 0.0);
      messageHandler.reportInfo(fmt::format("Invalid VSTP is part of MTP number {}", mtpNumber), 0.0);
      error = true;
    };
    if (vstp.number < 1) fail("Invalid VSTP number {} lower than 1");
    if (vstp.startTime == 0.0) fail("Invalid undefined start time for VSTP number {}");
    if (vstp.endTime == 0.0) fail("Invalid undefined end time for VSTP number {}");
  }
}

void TimelineHandler::checkIfVSTPNumbersAreIncremental(const std::vector<VSTPMetadata_s>& vstps, int mtpNumber,
                                                       bool& error) const {
  for (std::size_t i = 1; i < vstps.size(); ++i) {
    auto fail = [&](const char* text) {
      messageHandler.reportError(fmt::format(text, vstps[i].number), 0.0);
      messageHandler.reportInfo(fmt::format("Invalid VSTP is part of MTP number {}", mtpNumber), 0.0);
      error = true;
    };
    if (vstps[i - 1].number >= vstps[i].number) fail("Invalid VSTP number {}. VSTP number should increase");
    if (vstps[i].startTime != vstps[i - 1].endTime) {
      fail("Invalid start time for VSTP number {} different than previous VSTP end time");
    }
  }
}

int TimelineHandler::findFirstBlockInMTP(const MTPMetadata_s& mtp) const {
  for (std::size_t i = 0; i < pointingBlocks.size(); ++i) {
    if (startsInside(pointingBlocks[i], mtp.startTime, mtp.endTime)) return static_cast<int>(i);
  }
  return -1;
}

int TimelineHandler::findLastBlockInMTP(const MTPMetadata_s& mtp) const {
  for (std::size_t i = pointingBlocks.size(); i-- > 0;) {
    if (startsInside(pointingBlocks[i], mtp.startTime, mtp.endTime)) return static_cast<int>(i);
  }
  return -1;
}

// The first pointing block of the sub-period carries its number; the slews
// before it carry -1.
void TimelineHandler::assignBlocksToVstp(int vstpNumber, double start, double end) {
  for (std::size_t i = 0; i < pointingBlocks.size(); ++i) {
    const int index = static_cast<int>(i);
    if (pointingBlocks[i].getBlockReference() == BlockReference::SLEW) {
      blockVstpMap[index] = -1;
    } else if (startsInside(pointingBlocks[i], start, end)) {
      blockVstpMap[index] = vstpNumber;
      return;
    }
  }
}

bool TimelineHandler::areMtpNumbersConsecutives(const std::vector<MTPMetadata_s>& mtps) const {
  for (std::size_t i = 1; i < mtps.size(); ++i) {
    if (mtps[i].number == mtps[i - 1].number + 1) continue;
    messageHandler.reportError(
        fmt::format("Missing pointing blocks for MTPs between numbers {} and {}", mtps[i - 1].number, mtps[i].number),
        0.0);
    return false;
  }
  return true;
}

bool TimelineHandler::areVstpNumbersIncreasing(const MTPMetadata_s& mtp) const {
  for (std::size_t v = 1; v < mtp.vstps.size(); ++v) {
    if (mtp.vstps[v].number > mtp.vstps[v - 1].number) continue;
    messageHandler.reportError(fmt::format("Pointing blocks for VSTPs between number {} and {} are not increasing",
                                           mtp.vstps[v - 1].number, mtp.vstps[v].number),
                               0.0);
    return false;
  }
  return true;
}

bool TimelineHandler::hasMtpBlocks(const MTPMetadata_s& mtp) const {
  return hasVstpBlocks(mtp.number, mtp.startTime, mtp.endTime);
}

bool TimelineHandler::hasVstpBlocks(int, double start, double end) const {
  for (const PointingBlock& block : pointingBlocks)
    if (startsInside(block, start, end)) return true;
  return false;
}

bool TimelineHandler::isMTPrangeInsideTimeline(const std::vector<int>&) const { return true; }

bool TimelineHandler::isFirstBlockInVSTPaligned(const PointingBlock&, double, int) const { return true; }

bool TimelineHandler::createMtpMapping() {
  if (!areMtpNumbersConsecutives(planningMetadata)) return false;
  for (std::size_t k = 0; k < planningMetadata.size() && !pointingBlocks.empty(); ++k) {
    const MTPMetadata_s& mtp = planningMetadata[k];
    if (!hasMtpBlocks(mtp)) continue;
    if (!areVstpNumbersIncreasing(mtp)) return false;
    for (const VSTPMetadata_s& vstp : mtp.vstps) assignBlocksToVstp(vstp.number, vstp.startTime, vstp.endTime);
    mtpIndexList.push_back(static_cast<int>(k));
    mtpStartBlockList.push_back(findFirstBlockInMTP(mtp));
    mtpEndBlockList.push_back(findLastBlockInMTP(mtp));
  }
  return true;
}

int TimelineHandler::getVstpNumber(int blockIndex) const {
  const auto found = blockVstpMap.find(blockIndex);
  return found != blockVstpMap.end() ? found->second : -1;
}

// The offsets of the block's sub-period. Sub-periods are numbered within
// their period, so the block's sub-period is found by its position in the
// planning metadata: the entry whose number the block carries, in the period
// whose blocks include it.
std::vector<PositionError_s> TimelineHandler::getBlockPositionError(int blockIndex) const {
  std::vector<PositionError_s> result;
  const int vstpNumber = getVstpNumber(blockIndex);
  if (vstpNumber <= 0 || !posErrMappingAvailable) return result;
  std::size_t position = 0;
  for (std::size_t m = 0; m < planningMetadata.size(); ++m) {
    const MTPMetadata_s& mtp = planningMetadata[m];
    for (const VSTPMetadata_s& vstp : mtp.vstps) {
      const bool holdsBlock = blockIndex >= 0 && blockIndex < getNrOfPointingBlocks() &&
                              startsInside(pointingBlocks[static_cast<std::size_t>(blockIndex)], vstp.startTime,
                                           vstp.endTime);
      if (vstp.number == vstpNumber && holdsBlock && position < vstpPosErrCount.size()) {
        const std::vector<PositionError_s> offsets = getPositionMetadata();
        const int first = vstpPosErrStartIndex[position];
        for (int i = 0; i < vstpPosErrCount[position]; ++i) {
          const std::size_t index = static_cast<std::size_t>(first + i);
          if (index < offsets.size()) result.push_back(offsets[index]);
        }
        return result;
      }
      ++position;
    }
  }
  return result;
}

}  // namespace sims
