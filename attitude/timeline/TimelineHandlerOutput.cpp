#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/XmlOutput.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/timeline/TimelineWriter.h"

#include <fmt/format.h>

#include <ostream>
#include <stdexcept>

// The timeline as PTR text and as readable text dumps.
namespace sims {

using TimelineDefinitions::MTPMetadata_s;
using TimelineDefinitions::PositionError_s;
using TimelineDefinitions::VSTPMetadata_s;

namespace {

// A dump's time: "<undefined>" for 0, "<invalid>" when it cannot be written.
std::string dumpTime(double time) {
  if (time == 0.0) return "<undefined>";
  std::string text;
  return TimeUtils::formatAbsoluteTime(time, text, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU) ? text : "<invalid>";
}

std::string counted(std::size_t count, const char* noun, bool pluralFromTwo) {
  const bool plural = pluralFromTwo ? count >= 2 : count != 1;
  return fmt::format("Found {} {}{}", count, noun, plural ? "s" : "");
}

std::string numbered(const char* label, std::size_t index) {
  return fmt::format("{}{} (index = {})", label, index + 1, index);
}

}  // namespace

bool TimelineHandler::writeTimeline(bool inTimelineMode, const char*& text, bool writeMtpMapping,
                                    bool writeRelativeTime, bool isTopLevel,
                                    const std::vector<TimelineDefinitions::PtrSegment_s>& segments) {
  try {
    checkTimelineIsValid();
  } catch (const std::runtime_error& error) {
    reportErrorMessages("Cannot write timeline", error.what());
    return false;
  }
  TimelineWriter writer(*this);
  writer.setInTimelineMode(inTimelineMode);
  writer.setWriteMtpMapping(writeMtpMapping);
  writer.setWriteRelativeTime(writeRelativeTime);
  writer.setIsTopLevel(isTopLevel);
  writer.setPtrSegments(segments);
  if (!writer.writeTimeline(timelineHeader, pointingBlocks, text)) return false;
  partialWrite = false;
  partialStartTime = 0.0;
  partialEndTime = 0.0;
  return true;
}

void TimelineHandler::writeObsSliceComment(std::ostream& out, const PointingBlock& block, bool& newSlice,
                                           unsigned& counter) const {
  if (block.getBlockReference() == BlockReference::SLEW) return;
  BlockDefinition* definition = nullptr;
  bool maintenance = false;
  if (!blockHandler->resolvePointingBlock(block, definition) || !definition->getIsMaintenanceBlock(maintenance)) {
    return;
  }
  if (maintenance) {
    newSlice = true;
  } else if (newSlice) {
    if (outputDefs.writeBlankLines) out << endls;
    out << fmt::format("<!-- OBS SLICE #{:05} -->", counter++) << endls;
    newSlice = false;
  }
}

void TimelineHandler::dumpTimelineMetadata(std::ostream& out) const {
  const TimelineDefinitions::TimelineHeader_s& header = timelineHeader;
  if (!header.isDefined) {
    out << "No timeline header metadata found" << std::endl;
  } else {
    const std::pair<const char*, const std::string*> texts[] = {{"RORL filename = ", &header.rorlFileName},
                                                                {"PTSL filename = ", &header.ptslFileName},
                                                                {"FECS filename = ", &header.fecsFileName},
                                                                {"ICD version   = ", &header.icdVersion}};
    for (const auto& [label, text] : texts) {
      if (!text->empty()) out << label << *text << std::endl;
    }
    for (const std::string& comment : header.comments) out << "Comment text  = [" << comment << "]" << std::endl;
  }

  if (planningMetadata.empty()) {
    out << "No timeline MTP/VSTP metadata found" << std::endl;
  } else {
    out << counted(planningMetadata.size(), "MTP", false) << std::endl;
    for (std::size_t i = 0; i < planningMetadata.size(); ++i) {
      const MTPMetadata_s& mtp = planningMetadata[i];
      out << numbered("MTP: ", i) << std::endl;
      out << "   MTP number           = " << mtp.number << std::endl;
      out << "   MTP start time       = " << dumpTime(mtp.startTime) << std::endl;
      out << "   MTP end time         = " << dumpTime(mtp.endTime) << std::endl;
      if (!mtp.fddfFileName.empty()) out << "   FDDF filename        = " << mtp.fddfFileName << std::endl;
      if (!mtp.pdxvFileName.empty()) out << "   PDXV filename        = " << mtp.pdxvFileName << std::endl;
      if (mtp.vstps.empty()) {
        out << "   No VSTPs found" << std::endl;
        continue;
      }
      out << "   " << counted(mtp.vstps.size(), "VSTP", true) << std::endl;
      for (std::size_t j = 0; j < mtp.vstps.size(); ++j) {
        const VSTPMetadata_s& vstp = mtp.vstps[j];
        out << numbered("   VSTP: ", j) << std::endl;
        out << "      VSTP number          = " << vstp.number << std::endl;
        out << "      VSTP start time      = " << dumpTime(vstp.startTime) << std::endl;
        out << "      VSTP end time        = " << dumpTime(vstp.endTime) << std::endl;
      }
    }
  }

  const std::vector<PositionError_s> offsets = getPositionMetadata();
  if (offsets.empty()) return;
  out << counted(offsets.size(), "position error offset", false) << std::endl;
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    out << numbered("Offset: ", k) << std::endl;
    out << "   Offset epoch         = " << dumpTime(offsets[k].epoch) << std::endl;
    out << "   Along-track offset   = " << offsets[k].alongTrack << " (meters)" << std::endl;
    out << "   Cross-track offset   = " << offsets[k].crossTrack << " (meters)" << std::endl;
    out << "   Radial offsets       = " << offsets[k].radial << " (meters)" << std::endl;
  }
}

void TimelineHandler::dumpTimelineVector(std::ostream& out) const {
  out << "Timeline is checked = " << (timelineChecked ? "TRUE" : "FALSE") << std::endl;
  out << "Timeline has errors = " << (timelineCheckErrors ? "TRUE" : "FALSE") << std::endl;
  if (pointingBlocks.empty()) {
    out << "No timeline blocks found" << std::endl;
    return;
  }
  out << counted(pointingBlocks.size(), "timeline pointing block", false) << std::endl;
  for (std::size_t i = 0; i < pointingBlocks.size(); ++i) {
    const PointingBlock& block = pointingBlocks[i];
    out << numbered("Timeline pointing block: ", i) << std::endl;
    out << "   Block reference type    = ";
    switch (block.getBlockReference()) {
      case BlockReference::BY_NAME:
        out << "NAME" << std::endl << "   Block reference name    = " << block.getReferenceBlockName() << std::endl;
        break;
      case BlockReference::BY_INDEX:
        out << "INDEX" << std::endl << "   Block reference index   = " << block.getReferenceBlockIndex() << std::endl;
        break;
      case BlockReference::BY_DEFINITION:
        out << "EXPLICIT" << std::endl;
        break;
      default:
        out << "SLEW" << std::endl;
        break;
    }
    BlockDefinition* definition = nullptr;
    if (block.getBlockReference() != BlockReference::SLEW) {
      if (!blockHandler->resolvePointingBlock(block, definition)) {
        out << "   Error resolving pointing block" << std::endl;
        continue;
      }
      definition->dumpBasicData(out, "      ");
    }
    double start = 0.0;
    double end = 0.0;
    PointingBlock::ReferenceTime_s refs;
    block.getTimeRange(&start, &end, &refs);
    out << "   Block start time        = " << dumpTime(start) << std::endl;
    out << "   Block end time          = " << dumpTime(end) << std::endl;
    if (definition == nullptr) continue;
    bool flag = false;
    if (!definition->getIsComposite(flag)) {
      out << "   Error getting composite flag" << std::endl;
      continue;
    }
    if (flag) out << "   Composite reference time   = " << dumpTime(refs.compositeRefTime) << std::endl;
    if (!definition->getHasPhaseAngleRef(flag)) {
      out << "   Error getting phase angle has reference time flag" << std::endl;
      continue;
    }
    if (flag) out << "   Phase angle reference time = " << dumpTime(refs.phaseAngleRefTime) << std::endl;
    if (!definition->getHasDerPhaAngRef(flag)) {
      out << "   Error getting derived phase angle has reference time flag" << std::endl;
      continue;
    }
    if (flag) out << "   Der. phase angle ref. time = " << dumpTime(refs.derPhaAngRefTime) << std::endl;
    BlockDefinition::PointingMode_e mode = BlockDefinition::PointingMode_e::UNDEFINED;
    if (!definition->getPointingMode(mode)) {
      out << "   Error getting pointing mode" << std::endl;
    } else if (mode == BlockDefinition::PointingMode_e::CAPTURE) {
      out << "   Capture block           = " << (block.getCaptureBlock() != nullptr ? "<defined>" : "<undefined>")
          << std::endl;
    }
  }
}

}  // namespace sims
