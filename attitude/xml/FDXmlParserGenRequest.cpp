/*
 * Reads a full request: the header, then each segment of the body with its name, include
 * references and timeline. Every segment appends one record to the shared metadata list, and its
 * blocks or include files supply the record's start and end times. A single failed flag is passed
 * by reference through all levels, so an error in one segment still lets the next be checked,
 * while a false return abandons the request. Include files are read by a child parser, and their
 * time span is found from the blocks the timeline handler has gained.
 */
#include "attitude/config/FileData.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace sims {

using TimelineDefinitions::MTPMetadata_s;

namespace {

const char kHeaderContext[] = "When parsing timeline header node";
const char kBodyContext[] = "When parsing timeline body node";
const char kSegmentContext[] = "When parsing timeline segment node";
const char kMetadataContext[] = "When parsing timeline metadata node";
const char kDataContext[] = "When parsing timeline data node";
const char kTimelineContext[] = "When parsing segment timeline node";

}  // namespace

// "MTP_" and three digits, the letters under the value case rule.
bool FDXmlParserGen::isValidMTPNumber(const std::string& name) const {
  // The length is tested first because the fixed positions read afterwards depend on it; "MTP_12"
  // has six characters and stops there.
  if (name.size() != 7 || !attributeValueIs(name.substr(0, 3), "MTP") || name[3] != '_') return false;
  // The cast is needed because isdigit is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  return std::all_of(name.begin() + 4, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A full request: header, then the segments of the body with their
// planning-period records and timelines.
bool FDXmlParserGen::parsePRMNode(const XmlNode* node) {
  bool failed = false;
  const GrammarRules_s& rule = rules();
  if (!checkNode(node, {}, {{"header", rule.headerMandatory ? SUB_MANDATORY : SUB_OPTIONAL}, {"body", SUB_MANDATORY}},
                 DATA_NONE)) {
    context("When parsing toplevel timeline node");
    failed = true;
  }
  const XmlNode* header = getChild(node, "header");
  if (header != nullptr && !readHeader(header, failed)) return false;
  const XmlNode* body = getChild(node, "body");
  // A missing body was already covered by the mandatory check above, so there is nothing more to
  // read.
  if (body == nullptr) return !failed;
  if (!checkNode(body, {}, {{"segment", SUB_REPEATABLE}}, DATA_NONE)) {
    context(kBodyContext);
    failed = true;
  }
  int rank = 0;
  for (const XmlNode* segment : getChildren(body, "segment")) {
    if (!readSegment(segment, ++rank, failed)) return false;
  }
  // readSegment adds its record before any check, so even a faulty segment makes the list
  // non-empty and this error concerns only a request without segments.
  if (getMTPMetadataPtr()->empty()) {
    reportError("No segments found in timeline", std::string(), 0);
    context(kBodyContext);
    failed = true;
  }
  return !failed;
}

// False when the request's ICD version is refused: the request is not read further.
bool FDXmlParserGen::readHeader(const XmlNode* header, bool& failed) {
  SubDefList children = {{"RORL", SUB_OPTIONAL},
                         {"PTSL", SUB_OPTIONAL},
                         {"FECS", SUB_OPTIONAL},
                         {"ICDversion", SUB_OPTIONAL},
                         {"comment", SUB_REPEATABLE}};
  // The element is merely tolerated in the header here; its contents are not read by this method.
  if (rules().headerMayHoldPlanning) children.push_back({"planning", SUB_OPTIONAL});
  if (!checkNode(header, {}, children, DATA_NONE)) {
    context(kHeaderContext);
    failed = true;
  }
  std::string texts[4];
  const char* names[] = {"RORL", "PTSL", "FECS", "ICDversion"};
  for (int i = 0; i < 4; ++i) {
    const XmlNode* element = getChild(header, names[i]);
    // Once something has failed, the remaining texts stay empty; only the first unreadable field
    // is reported.
    if (element != nullptr && !failed && !parseString(element, texts[i])) {
      context(kHeaderContext);
      failed = true;
    }
  }
  // An absent ICDversion reaches the check as empty text. A refused version is the one header
  // problem that ends the request, as the other errors only set failed.
  if (rules().checksIcdVersion && shouldCheckPtrIcdVersion() && !isValidFDPtrVersion(texts[3])) {
    reportError("Invalid ICD version " + texts[3], std::string(), 0);
    context("The versions supported are " + validFDPtrVersions());
    context(kHeaderContext);
    return false;
  }
  std::vector<std::string> comments;
  if (!failed) {
    for (const XmlNode* comment : getChildren(header, "comment")) {
      std::string text;
      if (!parseString(comment, text)) {
        context(kHeaderContext);
        failed = true;
        break;
      }
      comments.push_back(text);
    }
  }
  // Without a timeline handler the header is still checked, but its values are not kept.
  if (timelineHandler != nullptr) {
    timelineHandler->setHeaderMetadata(true, texts[0], texts[1], texts[2], texts[3], std::string(), comments);
  }
  return true;
}

// False when a block of the segment aborts the whole request. `rank` counts
// the segments of the body from 1.
bool FDXmlParserGen::readSegment(const XmlNode* segment, int rank, bool& failed) {
  const GrammarRules_s& rule = rules();
  std::vector<MTPMetadata_s>* mtps = getMTPMetadataPtr();
  mtps->emplace_back();
  // The record is addressed by index, not by a held reference, because the vector may move its
  // elements when it grows.
  const std::size_t recordIndex = mtps->size() - 1;
  if (!checkNode(segment, {{"name", rule.segmentNameMandatory ? SUB_MANDATORY : SUB_OPTIONAL}},
                 {{"metadata", rule.segmentMetadataMandatory ? SUB_MANDATORY : SUB_OPTIONAL}, {"data", SUB_MANDATORY}},
                 DATA_NONE)) {
    context(kSegmentContext);
    failed = true;
  }
  const XmlAttribute* name = getAttribute(segment, "name");
  std::string nameText;
  if (name == nullptr && !rule.segmentNameMandatory) {
    // An unnamed segment is numbered by its rank.
    (*mtps)[recordIndex].isNamed = false;
    (*mtps)[recordIndex].number = rank;
  } else if (name != nullptr) {
    if (!parseString(name, nameText)) {
      context(kSegmentContext);
      failed = true;
    } else {
      // The form check guarantees three digits, so the conversion cannot fail or exceed 999.
      // "MTP_012" gives 12, while -1 marks a malformed name.
      const int number = isValidMTPNumber(nameText) ? std::stoi(nameText.substr(4)) : -1;
      if (number < 0) {
        errorAt("Invalid MTP number " + nameText, traceLine(name, true));
        context("MTP number format shall be MTP_nnn");
        context(kSegmentContext);
        failed = true;
      } else if (number < 1) {
        // Of the well-formed names only MTP_000 gets here, so no upper limit has to be tested.
        errorAt("MTP number " + std::to_string(number) + " out of range", traceLine(name, true));
        context("Value shall be between 1 and 999");
        failed = true;
      } else if (!failed) {
        (*mtps)[recordIndex].number = number;
      }
    }
  }
  const XmlNode* metadata = getChild(segment, "metadata");
  if (metadata != nullptr) {
    if (!checkNode(metadata, {}, {{"include", SUB_REPEATABLE}}, DATA_NONE)) {
      context(kMetadataContext);
      failed = true;
    }
    int count = 0;
    for (const XmlNode* include : getChildren(metadata, "include")) {
      // Faulty includes are counted too, so the position of a file still decides its role: the
      // first goes to fddfFileName, the second to pdxvFileName.
      ++count;
      if (!checkNode(include, {{"href", SUB_MANDATORY}}, {}, DATA_NONE)) {
        context(kMetadataContext);
        failed = true;
      }
      const XmlAttribute* href = getAttribute(include, "href");
      std::string file;
      if (href == nullptr) continue;
      if (!parseString(href, file)) {
        context(kMetadataContext);
        failed = true;
      } else if (!failed && count <= 2) {
        (count == 1 ? (*mtps)[recordIndex].fddfFileName : (*mtps)[recordIndex].pdxvFileName) = file;
      }
    }
    // One or two includes are accepted. The metadata element itself may be missing if the grammar
    // allows it, but when present it cannot be empty.
    if (count == 0 || count > 2) {
      errorAt(count == 0 ? "No include nodes found" : "Too many include nodes found", traceLine(metadata, false));
      context(kMetadataContext);
      failed = true;
    }
  }
  const XmlNode* data = getChild(segment, "data");
  // Returns true so that the following segments are still read; the missing data element was
  // caught by the mandatory check.
  if (data == nullptr) return true;
  if (!checkNode(data, {}, {{"timeline", SUB_MANDATORY}}, DATA_NONE)) {
    context(kDataContext);
    failed = true;
  }
  const XmlNode* timeline = getChild(data, "timeline");
  return timeline == nullptr || readSegmentTimeline(timeline, segment, recordIndex, failed);
}

// Reads either the blocks or the include files of one segment and completes its record. The
// segment node is needed only to place the error about a missing VSTP number. False comes only
// from parseTimelineBlock and ends the whole request.
bool FDXmlParserGen::readSegmentTimeline(const XmlNode* timeline, const XmlNode* segment, std::size_t recordIndex,
                                         bool& failed) {
  if (!checkNode(timeline, {{"frame", SUB_MANDATORY}}, {{"block", SUB_REPEATABLE}, {"include", SUB_REPEATABLE}},
                 DATA_NONE)) {
    context(kTimelineContext);
    failed = true;
  }
  const XmlAttribute* frame = getAttribute(timeline, "frame");
  if (frame != nullptr) {
    std::string value;
    if (!parseString(frame, value)) {
      context(kTimelineContext);
      failed = true;
    }
    if (!attributeValueIs(value, "SC")) {
      errorAt("Invalid timeline frame " + value, traceLine(frame, true));
      context(kTimelineContext);
      failed = true;
    }
  }
  const std::vector<const XmlNode*> blocks = getChildren(timeline, "block");
  const std::vector<const XmlNode*> includes = getChildren(timeline, "include");
  // The two are equal when both lists are empty or both are filled; exactly one kind must be
  // present.
  if (blocks.empty() == includes.empty()) {
    errorAt(blocks.empty() ? "No pointing blocks found in timeline node"
                           : "Both pointing blocks and include files found in same timeline node",
            traceLine(timeline, false));
    context(kTimelineContext);
    failed = true;
    return true;
  }
  double segmentStart = 0.0;
  double segmentEnd = 0.0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    double start = 0.0;
    double end = 0.0;
    // Looked up afresh for each block, so the pointer never outlives a change to the vector made
    // while an earlier block was read.
    MTPMetadata_s* record = &(*getMTPMetadataPtr())[recordIndex];
    if (!parseTimelineBlock(blocks[i], kTimelineContext, failed, record, start, end)) return false;
    // The first block gives the segment start, and the last one read gives its end; document order
    // is relied on here, without searching for the earliest or latest time.
    if (i == 0) segmentStart = start;
    segmentEnd = end;
  }
  for (std::size_t i = 0; i < includes.size(); ++i) {
    double start = 0.0;
    double end = 0.0;
    readIncludeFile(includes[i], start, end, failed);
    // An include that adds no blocks leaves its start and end at 0.0.
    if (i == 0) segmentStart = start;
    segmentEnd = end;
  }
  // The flag covers the whole request, so after an error in an earlier segment the later ones are
  // still checked but do not get their times.
  if (failed) return true;
  MTPMetadata_s& record = (*getMTPMetadataPtr())[recordIndex];
  record.startTime = segmentStart;
  record.endTime = segmentEnd;
  record.checkVstps = !record.vstps.empty() || rules().segmentNeedsVstp;
  // The last sub-period has no successor to end it, so it is closed with the end of the segment.
  if (!record.vstps.empty()) {
    record.vstps.back().endTime = segmentEnd;
  } else if (rules().segmentNeedsVstp) {
    errorAt("No VSTP number found in current segment", traceLine(segment, false));
    context("At least first block in segment requires a VSTP number");
    context(kTimelineContext);
    failed = true;
  }
  return true;
}

// An include file of a segment's timeline, read by a child parser of this
// grammar; `start` and `end` are the times of the blocks it added.
void FDXmlParserGen::readIncludeFile(const XmlNode* include, double& start, double& end, bool& failed) {
  // The count before reading marks where the new blocks begin, since the child parser reports only
  // success or failure.
  const int blocksBefore = timelineHandler != nullptr ? timelineHandler->getNrOfPointingBlocks() : 0;
  if (!checkNode(include, {{"href", SUB_MANDATORY}}, {}, DATA_NONE)) {
    context(kTimelineContext);
    failed = true;
  }
  const XmlAttribute* href = getAttribute(include, "href");
  if (href != nullptr) {
    std::string reference;
    if (!parseString(href, reference)) {
      context(kTimelineContext);
      failed = true;
    }
    // The reference is joined to the base directory when one is set; otherwise it is used as
    // written.
    const std::string path = hasBaseDirectory ? baseDirectory + "/" + reference : reference;
    FileData file(path);
    if (!file.load()) {
      errorAt("Cannot load include file " + path, traceLine(href, true));
      context(kTimelineContext);
      failed = true;
    } else {
      std::unique_ptr<FDXmlParser> child = createIncludeParser();
      // Trace data carries the reference as written in the request, not the joined path.
      child->setFileTraceData("", "", "", reference);
      if (hasBaseDirectory) child->setBaseDirectory(baseDirectory);
      if (!child->parsePTRData(file.getData(), TIMELINE_BLOCKS, TIMELINE_MODE)) {
        infoAt("When parsing include file", traceLine(href, true));
        context(kTimelineContext);
        failed = true;
      }
    }
  }
  const int blocksAfter = timelineHandler != nullptr ? timelineHandler->getNrOfPointingBlocks() : 0;
  // With 4 blocks before and 7 after, the new ones have indexes 4 to 6: the start comes from block
  // 4 and the end from block 6. This also runs after a failed read, if some blocks were added.
  if (blocksAfter > blocksBefore) {
    double ignored = 0.0;
    timelineHandler->getPointingBlock(blocksBefore)->getTimeRange(&start, &ignored, nullptr);
    timelineHandler->getPointingBlock(blocksAfter - 1)->getTimeRange(&ignored, &end, nullptr);
  }
}

}  // namespace sims
