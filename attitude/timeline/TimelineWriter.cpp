#include "attitude/timeline/TimelineWriter.h"

#include "attitude/config/HixVersion.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/XmlOutput.h"
#include "attitude/timeline/TimelineHandler.h"
#include "text/xmltext/XmlText.h"

#include <fmt/format.h>

#include <locale>
#include <sstream>

namespace sims {

using TimelineDefinitions::MTPMetadata_s;
using TimelineDefinitions::TimelineHeader_s;

namespace {

// The last document handed out; it lives until the next successful write.
std::string& timelineString() {
  static std::string text;
  return text;
}

// Character data that holds "]]>" is cut there into two sections, so that
// the text ends only with its own section.
std::string cdataText(const std::string& raw) {
  // A CDATA section takes no character XML forbids, nor bytes that are not UTF-8.
  const std::string text = utils::xml::xmlCharacters(raw);
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from)) {
    result += text.substr(from, at + 2 - from) + "]]><![CDATA[";
    from = at + 2;
  }
  return result + text.substr(from);
}

}  // namespace

// The stream of one document and its settings.
struct TimelineWriter::Document {
  Document() { os.imbue(std::locale::classic()); }

  std::ostringstream os;
  OutputDefinitions::OutputDefs_s defs;
  // Indentation levels 0 to 5.
  std::string level[6];

  void blankLine() {
    if (defs.writeBlankLines) os << endls;
  }
  void includeLine(int depth, const std::string& file) {
    os << level[depth] << "<include href=\"" << xmlEscape(file) << "\" />" << endls;
  }
  void textElement(const char* tag, const std::string& value) {
    if (value.empty()) return;
    os << level[2] << '<' << tag << '>' << defs.valuePad << xmlEscape(value) << defs.valuePad << "</" << tag << '>'
       << endls;
  }
};

TimelineWriter::TimelineWriter(TimelineHandler& handler)
    : timelineHandler(handler), messageHandler(&handler.getMessageHandler()) {}

TimelineWriter::~TimelineWriter() = default;

bool TimelineWriter::isMTPMetadataAvailable(const MTPMetadata_s& mtp) const {
  return !mtp.fddfFileName.empty() || mtp.includeDefaultFddf ||
         !timelineHandler.getWriterDefinitionsFileName().empty() || !mtp.pdxvFileName.empty();
}

bool TimelineWriter::writeTimeline(const TimelineHeader_s& header, const std::vector<PointingBlock>& blocks,
                                   const char*& text) {
  Document document;
  document.defs = timelineHandler.getWriterOutputDefs();
  document.os.precision(document.defs.precision);
  for (int k = 1; k < 6; ++k) document.level[k] = document.level[k - 1] + document.defs.indent;
  OutputDefinitions::currentEOLType = timelineHandler.getWriterEOLType();
  std::ostringstream& os = document.os;

  if (!timelineHandler.isPartialWrite()) os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << endls;
  if ((inTimelineMode || timelineHandler.isPartialWrite()) && document.defs.writeHeader &&
      !writeHeaderComment(document)) {
    return false;
  }
  if (inTimelineMode) {
    if (document.defs.writeStatistics && !writeStatistics(document, blocks)) return false;
    if (!timelineHandler.isMtpMappingAvailable() && writeMtpMapping) {
      timelineHandler.reportErrorMessages("Cannot write timeline in timeline mode",
                                          "Timeline MTP/VSTP metadata is not valid/available");
      return false;
    }
    document.blankLine();
    os << "<prm>" << endls;
    writeHeaderElement(document, header);
    if (!writeBody(document, blocks)) return false;
    os << "</prm>" << endls;
  } else if (!writeBlockList(document, blocks)) {
    return false;
  }
  timelineString() = os.str();
  text = timelineString().c_str();
  return true;
}

bool TimelineWriter::writeHeaderComment(Document& document) const {
  std::string now;
  if (!TimeUtils::formatCurrentTime(now)) {
    timelineHandler.reportErrorMessages("Cannot format file generation time", "When writing timeline file header");
    return false;
  }
  std::ostringstream& os = document.os;
  document.blankLine();
  // Names from outside may not end the comment they stand in.
  const std::string fileName = timelineHandler.getWriterTimelineFileName();
  os << "<!-- Pointing Timeline Header" << endls;
  os << "Output Filename: " << (fileName.empty() ? "<undefined>" : xmlCommentText(fileName)) << endls;
  os << "Generation Time: " << now << " (UTC)" << endls;
  os << "HIX Version:     " << "TULQA_HIX" << "_" << kHixVersion << endls;
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"References: ", &timelineHandler.getWriterReferencesList()},
      {"Input Files: ", &timelineHandler.getWriterInputFilesList()}};
  for (const auto& [title, names] : lists) {
    if (names->empty()) continue;
    os << title << endls;
    for (const std::string& name : *names) os << document.level[1] << xmlCommentText(name) << endls;
  }
  os << "-->" << endls;
  return true;
}

bool TimelineWriter::writeStatistics(Document& document, const std::vector<PointingBlock>& blocks) const {
  int slews = 0;
  int maintenance = 0;
  int observations = 0;
  for (const PointingBlock& block : blocks) {
    if (block.getBlockReference() == BlockReference::SLEW) {
      ++slews;
      continue;
    }
    BlockDefinition* definition = nullptr;
    bool isMaintenance = false;
    if (!timelineHandler.getBlockHandler()->resolvePointingBlock(block, definition) ||
        !definition->getIsMaintenanceBlock(isMaintenance)) {
      messageHandler->reportInfo("When writing timeline statistics header", 0.0);
      return false;
    }
    ++(isMaintenance ? maintenance : observations);
  }
  std::ostringstream& os = document.os;
  const std::string& indent = document.defs.indent;
  document.blankLine();
  os << "<!-- Pointing Timeline Statistics" << endls;
  // With the default indentation the five numbers share one column.
  os << "Total Blocks:       " << indent << indent << blocks.size() << endls;
  os << document.level[1] << "Slew Blocks:        " << indent << slews << endls;
  os << document.level[1] << "Pointing Blocks:    " << indent << maintenance + observations << endls;
  os << document.level[2] << "Maintenance Blocks: " << maintenance << endls;
  os << document.level[2] << "Observation Blocks: " << observations << endls;
  os << "-->" << endls;
  return true;
}

void TimelineWriter::writeHeaderElement(Document& document, const TimelineHeader_s& header) const {
  if (!header.isDefined) return;
  std::ostringstream& os = document.os;
  os << document.level[1] << "<header";
  if (header.rorlFileName.empty() && header.ptslFileName.empty() && header.fecsFileName.empty() &&
      header.icdVersion.empty() && header.environmentText.empty() && header.comments.empty()) {
    os << " />" << endls;
    return;
  }
  os << ">" << endls;
  document.textElement("RORL", header.rorlFileName);
  document.textElement("PTSL", header.ptslFileName);
  document.textElement("FECS", header.fecsFileName);
  document.textElement("ICDversion", header.icdVersion);
  for (const std::string& comment : header.comments) {
    os << document.level[2] << "<comment>" << document.defs.valuePad << xmlEscape(comment) << document.defs.valuePad
       << "</comment>" << endls;
  }
  if (!header.environmentText.empty()) {
    os << document.level[2] << "<planning>" << endls;
    os << document.level[3] << "<environment>" << endls;
    os << document.level[4] << "<![CDATA[" << cdataText(header.environmentText) << "]]>" << endls;
    os << document.level[3] << "</environment>" << endls;
    os << document.level[2] << "</planning>" << endls;
  }
  os << document.level[1] << "</header>" << endls;
}

bool TimelineWriter::writeBody(Document& document, const std::vector<PointingBlock>& blocks) const {
  std::ostringstream& os = document.os;
  os << document.level[1] << "<body>" << endls;
  const std::vector<int>& mtpIndices = timelineHandler.getMtpIndexList();
  const std::vector<int>& firstBlocks = timelineHandler.getMtpStartBlockList();
  const std::vector<int>& lastBlocks = timelineHandler.getMtpEndBlockList();
  const std::vector<MTPMetadata_s>& mtps = timelineHandler.getPlanningMetadata();
  if (isTopLevel && ptrSegments.size() != mtpIndices.size()) {
    timelineHandler.reportErrorMessages("Cannot write top level timeline",
                                        "Timeline metadata is not consistent in number of MTPs");
    return false;
  }
  for (std::size_t k = 0; k < mtpIndices.size(); ++k) {
    const MTPMetadata_s& mtp = mtps[static_cast<std::size_t>(mtpIndices[k])];
    if (isTopLevel && ptrSegments[k].mtpNumber != mtp.number) {
      timelineHandler.reportErrorMessages("Cannot write top level timeline",
                                          "Timeline metadata is not consistent with MTP numbers");
      return false;
    }
    os << document.level[2] << "<segment";
    if (mtp.isNamed) os << " name=\"MTP_" << fmt::format("{:03}", mtp.number) << "\"";
    os << ">" << endls;
    if (isMTPMetadataAvailable(mtp)) writeSegmentMetadata(document, mtp);
    os << document.level[3] << "<data>" << endls;
    os << document.level[4] << "<timeline frame=\"SC\">" << endls;
    if (isTopLevel) {
      for (const TimelineDefinitions::PtrSlot_s& slot : ptrSegments[k].slots) document.includeLine(5, slot.fileName);
    } else {
      for (int i = firstBlocks[k]; i <= lastBlocks[k]; ++i) {
        if (!writeBlock(document, blocks, i, 5)) return false;
      }
      document.blankLine();
    }
    os << document.level[4] << "</timeline>" << endls;
    os << document.level[3] << "</data>" << endls;
    os << document.level[2] << "</segment>" << endls;
  }
  os << document.level[1] << "</body>" << endls;
  return true;
}

void TimelineWriter::writeSegmentMetadata(Document& document, const MTPMetadata_s& mtp) const {
  std::ostringstream& os = document.os;
  const std::string definitions = timelineHandler.getWriterDefinitionsFileName();
  os << document.level[3] << "<metadata>" << endls;
  if (!mtp.fddfFileName.empty()) {
    document.includeLine(4, mtp.fddfFileName);
  } else if (mtp.includeDefaultFddf) {
    document.includeLine(4, "FDDF.xml");
  }
  if (!definitions.empty()) {
    document.includeLine(4, definitions);
  } else if (!mtp.pdxvFileName.empty()) {
    document.includeLine(4, mtp.pdxvFileName);
  }
  os << document.level[3] << "</metadata>" << endls;
}

// One block at an indentation level, after its blank line and number comment.
bool TimelineWriter::writeBlock(Document& document, const std::vector<PointingBlock>& blocks, int index,
                                int depth) const {
  std::ostringstream& os = document.os;
  document.blankLine();
  if (document.defs.writeBlockNumbers) os << document.level[depth] << "<!-- Block (" << index + 1 << ") -->" << endls;
  const char* text = nullptr;
  if (!timelineHandler.getBlockHandler()->writeSingleBlock(blocks[static_cast<std::size_t>(index)], text,
                                                          document.level[depth],
                                                          timelineHandler.getVstpNumber(index), writeRelativeTime,
                                                          timelineHandler.getBlockPositionError(index))) {
    messageHandler->reportInfo("When writing timeline file data", 0.0);
    return false;
  }
  os << text;
  return true;
}

// Outside timeline mode: the blocks of the partial range, or all of them.
bool TimelineWriter::writeBlockList(Document& document, const std::vector<PointingBlock>& blocks) const {
  const bool partial = timelineHandler.isPartialWrite();
  const int sliceNumber = timelineHandler.getSliceNumber();
  int first = partial ? timelineHandler.getStartPartialIndex() : 0;
  int last = partial ? timelineHandler.getEndPartialIndex() : static_cast<int>(blocks.size()) - 1;
  if (first < 0 || last < 0) last = first - 1;
  for (int i = first; i <= last && i < static_cast<int>(blocks.size()); ++i) {
    if (!writeBlock(document, blocks, i, 0)) return false;
  }
  timelineHandler.setSliceNumber(partial ? sliceNumber : 1);
  return true;
}

}  // namespace sims
