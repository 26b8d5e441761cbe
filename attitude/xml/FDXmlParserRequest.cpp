/*
 * Reads a full pointing request from its XML tree into planning-period records and timeline
 * blocks. Control runs from the request to its header and segments, then to each segment's
 * timeline, whose blocks stand inline or come from include files read by a child parser. Most
 * errors set the shared `failed` flag and let reading go on, so that one pass reports more of
 * them; a false from the header, segment or block readers stops the request at once. What differs
 * between grammars comes in through the rules. Segments and blocks must be read in document order,
 * because a later one closes the periods before it.
 */
#include "attitude/config/FileData.h"
#include "attitude/config/FileUtils.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/FDXmlParser.h"
#include "inputfile/InputFile.h"
#include "platform/PathTexts.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace sims {

using TimelineDefinitions::MTPMetadata_s;
using TimelineDefinitions::VSTPMetadata_s;

namespace {

const char kHeaderContext[] = "When parsing timeline header node";
const char kBodyContext[] = "When parsing timeline body node";
const char kSegmentContext[] = "When parsing timeline segment node";
const char kMetadataContext[] = "When parsing timeline metadata node";
const char kDataContext[] = "When parsing timeline data node";
const char kTimelineContext[] = "When parsing segment timeline node";

}  // namespace

// "MTP_" and three digits, the letters under the value case rule.
bool FDXmlParser::isValidMTPNumber(const std::string& name) const {
  // The size test comes first and makes the substring and index accesses valid. "MTP_012" passes,
  // "MTP_12" fails on its size and "MTP012x" on the missing underscore.
  if (name.size() != 7 || !attributeValueIs(name.substr(0, 3), "MTP") || name[3] != '_') return false;
  // The cast is needed because isdigit is undefined for negative values, which a plain char can
  // hold for bytes outside ASCII.
  return std::all_of(name.begin() + 4, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A full request: header, then the segments of the body with their
// planning-period records and timelines.
bool FDXmlParser::readRequest(const XmlNode* node, const RequestRules_s& rules) {
  bool failed = false;
  if (!checkNode(node, {}, {{"header", rules.headerMandatory ? SUB_MANDATORY : SUB_OPTIONAL}, {"body", SUB_MANDATORY}},
                 DATA_NONE)) {
    context("When parsing toplevel timeline node");
    failed = true;
  }
  const XmlNode* header = getChild(node, "header");
  if (header != nullptr && !readRequestHeader(header, rules, failed)) return false;
  const XmlNode* body = getChild(node, "body");
  // Without a body there is nothing more to read, and the result rests on the checks so far, where
  // the body is mandatory.
  if (body == nullptr) return !failed;
  if (!checkNode(body, {}, {{"segment", SUB_REPEATABLE}}, DATA_NONE)) {
    context(kBodyContext);
    failed = true;
  }
  int rank = 0;
  for (const XmlNode* segment : getChildren(body, "segment")) {
    // The rank also advances over named segments, so an unnamed segment standing third in the body
    // gets number 3 even if the first two have names.
    if (!readSegment(segment, ++rank, rules, failed)) return false;
  }
  // This looks at the records, not at the elements. readSegment adds its record before it checks
  // anything, so a faulty segment still counts as found.
  if (getMTPMetadataPtr()->empty()) {
    reportError("No segments found in timeline", std::string(), 0);
    context(kBodyContext);
    failed = true;
  }
  return !failed;
}

// False when the ICD version ends the request.
bool FDXmlParser::readRequestHeader(const XmlNode* header, const RequestRules_s& rules, bool& failed) {
  // The order is relied on below: file names first, then the ICD version, then the comments, which
  // are read separately because they repeat.
  SubDefList elements;
  for (const char* name : rules.headerFiles) elements.push_back({name, SUB_OPTIONAL});
  elements.push_back({"ICDversion", SUB_OPTIONAL});
  elements.push_back({"comment", SUB_REPEATABLE});
  SubDefList table = elements;
  // The planning element goes into the checked table and not into `elements`, whose positions must
  // keep matching those of `texts`.
  if (rules.headerMayHoldPlanning) table.push_back({"planning", SUB_OPTIONAL});
  if (!checkNode(header, {}, table, DATA_NONE)) {
    context(kHeaderContext);
    failed = true;
  }
  // The file names, then the ICD version.
  std::vector<std::string> texts(elements.size() - 1);
  // With two header files, `elements` has four entries and `texts` three: the files at 0 and 1 and
  // the version at 2. After a failure the remaining texts stay empty.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const XmlNode* element = getChild(header, elements[i].name.c_str());
    if (element != nullptr && !failed && !parseString(element, texts[i])) {
      context(kHeaderContext);
      failed = true;
    }
  }
  const std::string icdVersion = texts.back();
  // The version has to come off before the resize, or it would be taken for a file name. With no
  // header files the list is empty here, and the resize makes the three indexes used below valid.
  texts.pop_back();
  texts.resize(3);  // the file names this grammar's header does not give stay empty
  // An absent version is checked too, as an empty text, which is why the error can fall back to
  // the line of the header.
  if (rules.stopsOnIcdVersion && shouldCheckPtrIcdVersion() && !isValidFDPtrVersion(icdVersion)) {
    const XmlNode* icdNode = getChild(header, "ICDversion");
    errorAt("Invalid ICD version " + icdVersion, icdNode != nullptr ? traceLine(icdNode, true) : traceLine(header, false));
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
  // This also runs after a failure, with the texts read up to then; the return for a refused ICD
  // version is what skips it.
  if (timelineHandler != nullptr) {
    timelineHandler->setHeaderMetadata(true, texts[0], texts[1], texts[2], icdVersion, std::string(), comments);
  }
  return true;
}

// False when a block of the segment aborts the whole request. `rank` counts
// the segments of the body from 1.
bool FDXmlParser::readSegment(const XmlNode* segment, int rank, const RequestRules_s& rules, bool& failed) {
  std::vector<MTPMetadata_s>* mtps = getMTPMetadataPtr();
  mtps->emplace_back();
  // The record is kept by index because a pointer or reference into the vector would dangle once
  // another record made it grow.
  const std::size_t recordIndex = mtps->size() - 1;
  if (!checkNode(segment, {{"name", rules.segmentNameMandatory ? SUB_MANDATORY : SUB_OPTIONAL}},
                 {{"metadata", rules.segmentMetadataMandatory ? SUB_MANDATORY : SUB_OPTIONAL}, {"data", SUB_MANDATORY}},
                 DATA_NONE)) {
    context(kSegmentContext);
    failed = true;
  }
  const XmlAttribute* name = getAttribute(segment, "name");
  std::string nameText;
  // A missing name that is mandatory enters neither branch, as the check above has dealt with it,
  // and the record then gets no number here.
  if (name == nullptr && !rules.segmentNameMandatory) {
    // An unnamed segment is numbered by its rank.
    (*mtps)[recordIndex].isNamed = false;
    (*mtps)[recordIndex].number = rank;
  } else if (name != nullptr) {
    if (!parseString(name, nameText)) {
      context(kSegmentContext);
      failed = true;
    } else {
      // -1 stands for a malformed name. "MTP_007" gives 7, while "MTP_000" has the right format
      // but gives 0 and is caught by the range test. Three digits cannot exceed 999, so no upper
      // test is needed and stoi cannot overflow.
      const int number = isValidMTPNumber(nameText) ? std::stoi(nameText.substr(4)) : -1;
      if (number < 0) {
        errorAt("Invalid MTP number " + nameText, traceLine(name, true));
        context("MTP number format shall be MTP_nnn");
        context(kSegmentContext);
        failed = true;
      } else if (number < 1) {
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
      // Counted before the href is looked at, so an include without one still takes its place and
      // the next file does not slip into the wrong field.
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
        // With includesPerSegment at 2, the first file goes to fddfFileName and the second to
        // pdxvFileName; a third is not stored but counted, and reported after the loop.
        failed = true;
      } else if (!failed && count <= rules.includesPerSegment) {
        (count == 1 ? (*mtps)[recordIndex].fddfFileName : (*mtps)[recordIndex].pdxvFileName) = file;
      }
    }
    if (count == 0 || count > rules.includesPerSegment) {
      errorAt(count == 0 ? "No include nodes found" : "Too many include nodes found", traceLine(metadata, false));
      context(kMetadataContext);
      failed = true;
    }
  }
  const XmlNode* data = getChild(segment, "data");
  // True lets the following segments be read; the missing data element is a matter for the check
  // above, where it is mandatory.
  if (data == nullptr) return true;
  if (!checkNode(data, {}, {{"timeline", SUB_MANDATORY}}, DATA_NONE)) {
    context(kDataContext);
    failed = true;
  }
  const XmlNode* timeline = getChild(data, "timeline");
  return timeline == nullptr || readSegmentTimeline(timeline, segment, recordIndex, rules, failed);
}

// Fills the start and end times of the segment's record and settles its VSTPs. True means that the
// next segment may be read, not that this one is correct: problems are in `failed`, and false
// comes from a block that aborts the request.
bool FDXmlParser::readSegmentTimeline(const XmlNode* timeline, const XmlNode* segment, std::size_t recordIndex,
                                      const RequestRules_s& rules, bool& failed) {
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
  // Equal flags mean that both kinds are absent or both are present, and exactly one kind is
  // accepted.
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
    // Looked up anew for each block, since an address kept across the loop would not survive a
    // growth of the vector.
    MTPMetadata_s* record = &(*getMTPMetadataPtr())[recordIndex];
    if (!appendTimelineBlock(blocks[i], kTimelineContext, failed, record, rules.firstBlockClosesPrevious && i == 0,
                             start, end)) {
      return false;
    }
    if (i == 0) segmentStart = start;
    // isSlewBlock describes the block just read, so this test must follow the append. With
    // slewsEndSegments false, a block ending at 500 followed by a slew leaves the segment end at
    // 500.
    if (rules.slewsEndSegments || !isSlewBlock) segmentEnd = end;
  }
  // The segment runs from the start of the first file to the end of the last, so the files have to
  // be listed in time order.
  for (std::size_t i = 0; i < includes.size(); ++i) {
    double start = 0.0;
    double end = 0.0;
    readIncludeFile(includes[i], start, end, failed);
    if (i == 0) segmentStart = start;
    segmentEnd = end;
  }
  if (failed) return true;
  MTPMetadata_s& record = (*getMTPMetadataPtr())[recordIndex];
  record.startTime = segmentStart;
  record.endTime = segmentEnd;
  // A VSTP is closed when the next one starts, so the last one is still open and takes the end of
  // the segment. Without any, the rules decide in this order: skip the VSTP check, create one, or
  // report an error. For a segment numbered 12 from 100 to 900, the created one is 12 from 100 to
  // 900.
  if (!record.vstps.empty()) {
    record.vstps.back().endTime = segmentEnd;
  } else if (rules.vstpOptional) {
    record.checkVstps = false;
  } else if (rules.defaultVstp) {
    record.vstps.push_back({record.number, segmentStart, segmentEnd});
  } else {
    errorAt("No VSTP number found in current segment", traceLine(segment, false));
    context("At least first block in segment requires a VSTP number");
    context(kTimelineContext);
    failed = true;
  }
  return true;
}

// An include file of a segment's timeline, read by a child parser of this
// grammar; `start` and `end` are the times of the blocks it added.
void FDXmlParser::readIncludeFile(const XmlNode* include, double& start, double& end, bool& failed) {
  // The count before and after reading shows which blocks the file added. Without a handler both
  // counts are 0, so the handler is not touched at the end.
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
    // Relative names are the request folder's; an absolute name stands as it
    // is (on Windows also one that starts at a drive, "C:\dir\file.xml").
    const std::string path = hasBaseDirectory ? qent::platform::joinedPath(baseDirectory, reference) : reference;
    FileData file(path);
    if (!file.load()) {
      errorAt("Cannot load include file " + qent::unopenedFileText(path), traceLine(href, true));
      context(kTimelineContext);
      failed = true;
    } else {
      // Created through the virtual method, so a derived grammar reads its include files with its
      // own class.
      std::unique_ptr<FDXmlParser> child = createIncludeParser();
      child->setFileTraceData("", "", "", reference);
      // The child gets the same folder, so a relative name inside an included file also starts
      // from the request folder and not from the folder of that file.
      if (hasBaseDirectory) child->setBaseDirectory(baseDirectory);
      if (!child->parsePTRData(file.getData(), TIMELINE_BLOCKS, TIMELINE_MODE)) {
        infoAt("When parsing include file", traceLine(href, true));
        context(kTimelineContext);
        failed = true;
      }
    }
  }
  const int blocksAfter = timelineHandler != nullptr ? timelineHandler->getNrOfPointingBlocks() : 0;
  // If the count goes from 5 to 8, the start comes from block 5 and the end from block 7. If
  // nothing was added, `start` and `end` keep the caller's values.
  if (blocksAfter > blocksBefore) {
    double ignored = 0.0;
    timelineHandler->getPointingBlock(blocksBefore)->getTimeRange(&start, &ignored, nullptr);
    timelineHandler->getPointingBlock(blocksAfter - 1)->getTimeRange(&ignored, &end, nullptr);
  }
}

// Reads one block of a timeline, appends it (or a slew) to the timeline and
// keeps the times of the sub-periods up to date.
bool FDXmlParser::appendTimelineBlock(const XmlNode* node, const std::string& contextText, bool& failed,
                                      MTPMetadata_s* record, bool closesPrevious, double& start, double& end) {
  // The block readers leave their findings in these members, so they are cleared for each block;
  // otherwise a slew flag or reference time of the previous block would carry over to this one.
  isSlewBlock = false;
  hasCompositeStartTime = false;
  compositeStartTime = 0.0;
  phaseAngleRefTime = GivenTime_s();
  derPhaAngRefTime = GivenTime_s();
  start = 0.0;
  end = 0.0;
  auto definition = std::make_unique<BlockDefinition>(registry);
  definition->setFileAndLineTrace(traceFile(), traceLine(node, false));
  blockStartsVstp = false;
  // A block that cannot be parsed is neither stored nor appended, and its definition is released
  // on return. The method still returns true, so the next block is read.
  if (!parseBlockDef(node, *definition)) {
    failed = true;
  } else if (isSlewBlock) {
    // A slew is appended with zero times and without its definition, which is not stored. `start`
    // and `end` also stay 0 for the caller.
    const PointingBlock slew(slewType, 0.0, 0.0);
    if (timelineHandler == nullptr || !timelineHandler->appendPointingBlock(slew)) {
      reportInfo("When adding slew block to timeline", definition.get(), 0.0);
      failed = true;
    }
  } else {
    // The plain pointer is taken before the move, which gives up ownership. It is used further on
    // only after store has succeeded.
    BlockDefinition* stored = definition.get();
    if (!store(std::move(definition))) {
      failed = true;
      return true;
    }
    if (!stored->getInputTimeRange(start, end)) {
      context("When getting block time range");
      return false;
    }
    std::vector<MTPMetadata_s>* mtps = getMTPMetadataPtr();
    // The last record belongs to the segment being read, so the previous one is second from the
    // end, and the first segment has none. If that one ended at 900 and this block starts at 1000,
    // its end and that of its last VSTP become 1000.
    if (closesPrevious && mtps->size() >= 2) {
      MTPMetadata_s& previous = (*mtps)[mtps->size() - 2];
      previous.endTime = start;
      if (!previous.vstps.empty()) previous.vstps.back().endTime = start;
    }
    BlockDefinition::ReferenceTime_s references;
    // The epochs must be settled before the pointing block is built, because its constructor takes
    // them.
    if (!resolveReferenceTimes(*stored, start, contextText, references, failed)) return false;
    const PointingBlock block(stored, start, end, &references);
    if (timelineHandler == nullptr || !timelineHandler->appendPointingBlock(block)) {
      reportInfo("When adding pointing block to timeline", stored, 0.0);
      failed = true;
    }
  }
  // When a second VSTP starts with a block at 400, its start and the end of the first both become
  // 400. `failed` covers the request so far, so this upkeep stops after an earlier error, and a
  // caller without a record passes null.
  if (blockStartsVstp && !failed && record != nullptr && !record->vstps.empty()) {
    std::vector<VSTPMetadata_s>& vstps = record->vstps;
    vstps.back().startTime = start;
    if (vstps.size() >= 2) vstps[vstps.size() - 2].endTime = start;
  }
  return true;
}

// Each reference epoch is the one a reader found, or else the block's own
// reference time after its start.
bool FDXmlParser::resolveReferenceTimes(BlockDefinition& definition, double start, const std::string& contextText,
                                        BlockDefinition::ReferenceTime_s& references, bool& failed) {
  // One row for each kind of reference time, with the getters as member pointers, so that the same
  // steps and messages serve the composite, nominal and derived cases.
  const struct {
    const GivenTime_s recorded;
    bool (BlockDefinition::*has)(bool&);
    bool (BlockDefinition::*relative)(double&);
    const char* hasInfo;
    const char* timeInfo;
    const char* missing;
    double* field;
  } times[] = {{{hasCompositeStartTime, compositeStartTime}, &BlockDefinition::getIsComposite,
                &BlockDefinition::getCompositeRefTime, "When getting block composite flag",
                "When getting block composite reference time", "No composite reference time could be determined",
                &references.compositeRefTime},
               {phaseAngleRefTime, &BlockDefinition::getHasPhaseAngleRef, &BlockDefinition::getPhaseAngleRefTime,
                "When getting block nominal phase angle with reference time flag",
                "When getting block nominal phase angle reference time",
                "No nominal phase angle reference time could be determined", &references.phaseAngleRefTime},
               {derPhaAngRefTime, &BlockDefinition::getHasDerPhaAngRef, &BlockDefinition::getDerPhaAngRefTime,
                "When getting block derived phase angle with reference time flag",
                "When getting block derived phase angle reference time",
                "No derived phase angle reference time could be determined", &references.derPhaAngRefTime}};
  for (const auto& time : times) {
    // A recorded time is already an epoch, so it is taken as it is, without adding the start, and
    // the definition is not asked.
    if (time.recorded.given) {
      *time.field = time.recorded.time;
      continue;
    }
    bool hasReference = false;
    // A getter that fails aborts the request, unlike the missing start time below, which sets
    // `failed` and goes on to the next row.
    if (!(definition.*time.has)(hasReference)) {
      context(time.hasInfo);
      return false;
    }
    if (!hasReference) continue;
    double relative = 0.0;
    if (!(definition.*time.relative)(relative)) {
      context(time.timeInfo);
      return false;
    }
    // A start of 0.0 counts as not defined, and a relative time cannot become an epoch without
    // one. With a start of 1000 and a relative time of 30 the field becomes 1030.
    if (start == 0.0) {
      reportError(time.missing, &definition, 0.0);
      context("Block has no start time defined");
      context(contextText);
      failed = true;
      continue;
    }
    *time.field = start + relative;
  }
  return true;
}

}  // namespace sims
