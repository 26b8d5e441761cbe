#include "attitude/xml/FDXmlParserGen.h"

#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/timeline/TimelineHandler.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <fmt/format.h>

namespace sims {

using TimelineDefinitions::MTPMetadata_s;

FDXmlParserGen::FDXmlParserGen(const ModuleRegistryIF* registryOfModule, FDXmlParser* parent)
    : FDXmlParser(registryOfModule, parent) {
  setMessagePrefix("FDXmlParser");
  cleanup();
}

FDXmlParserGen::~FDXmlParserGen() { cleanup(); }

std::unique_ptr<FDXmlParser> FDXmlParserGen::createIncludeParser() {
  return std::make_unique<FDXmlParserGen>(registry, this);
}

const FDXmlParserGen::GrammarRules_s& FDXmlParserGen::rules() const {
  static const GrammarRules_s generic;
  return generic;
}

bool FDXmlParserGen::isBlockNameAllowed(ParseType_e context) const { return context != TIMELINE_BLOCKS; }

bool FDXmlParserGen::readRequestTime(const XmlNode* node, double& time) { return parseTimeValue(node, time); }

bool FDXmlParserGen::mergesPhaseAngles() const { return true; }

// Doubles in their shortest exact form.
std::string FDXmlParserGen::formatOffsetValue(double value) const { return fmt::format("{}", value); }

std::string FDXmlParserGen::formatPositionErrorOffset(OffsetAxis_e, double value) const {
  return formatOffsetValue(value);
}

const FDXmlParserGen::XmlNode* FDXmlParserGen::prepareDocument(const char* text, ParseType_e parseContext,
                                                               ParseOption_e option, const std::string& errorHead,
                                                               const std::string& contextText, bool& empty) {
  cleanup();
  insideDefinition = false;
  parseType = parseContext;
  parseOption = option;
  empty = text == nullptr || *text == '\0';
  if (empty) return nullptr;
  const XmlNode* document = openDocument(text, errorHead);
  if (document == nullptr) context(contextText);
  return document;
}

// Without a block handler nothing can be kept.
template <class Definition>
bool FDXmlParserGen::store(std::unique_ptr<Definition> definition) {
  if (blockHandler == nullptr) {
    reportError("No block handler to keep the definitions", 0.0);
    return false;
  }
  blockHandler->addItem(*definition.release());
  return true;
}

std::string FDXmlParserGen::blockContext(const char* suffix) const {
  const char* kind = parseType == TIMELINE_BLOCKS     ? "timeline block"
                     : parseType == PREDEFINED_BLOCKS ? "predefined block"
                                                      : "block";
  return std::string("When parsing ") + kind + suffix;
}

const FDXmlParserGen::XmlAttribute* FDXmlParserGen::readReferenceAttribute(const XmlNode* node, const char* label,
                                                                           std::string& ref) const {
  const std::string noReference = std::string("Cannot parse ") + label + " without a valid reference";
  const XmlAttribute* attribute = getAttribute(node, "ref");
  if (attribute == nullptr) {
    errorAt(std::string("Missing reference attribute in ") + label + " element", traceLine(node, false));
    context(noReference);
    return nullptr;
  }
  if (!parseString(attribute, ref)) {
    context(noReference);
    return nullptr;
  }
  return attribute;
}

bool FDXmlParserGen::parsePDXVData(const char* text, ParseType_e parseContext) {
  const std::string contextText = parseContext == FIXED_DEFINITIONS  ? "When parsing fixed definitions"
                                  : parseContext == USER_DEFINITIONS ? "When parsing user definitions"
                                                                     : "When parsing definitions";
  DocumentScope scope(*this);
  bool empty = false;
  const XmlNode* document = prepareDocument(text, parseContext, BLOCK_MODE, "PDXV parse error: ", contextText, empty);
  if (empty) return true;
  if (document == nullptr) return false;
  bool failed = false;
  if (!checkNode(document, {}, {{"definition", SUB_MANDATORY}}, DATA_NONE)) {
    context(contextText);
    failed = true;
  }
  const XmlNode* root = getChild(document, "definition");
  if (root == nullptr) return false;
  if (!checkNode(root, {}, {{"orbit", SUB_REPEATABLE}, {"dirVector", SUB_REPEATABLE}, {"surface", SUB_REPEATABLE}},
                 DATA_NONE)) {
    context(contextText);
    failed = true;
  }
  for (const XmlNode* child = root->first_node(); child != nullptr; child = child->next_sibling()) {
    bool ok = true;
    if (isElementNamed(child, "orbit")) {
      auto definition = std::make_unique<PositionDefinition>(registry);
      definition->setFileAndLineTrace(traceFile(), traceLine(child, false));
      ok = parsePositionDef(child, *definition) && store(std::move(definition));
    } else if (isElementNamed(child, "dirVector")) {
      auto definition = std::make_unique<DirectionDefinition>(registry);
      definition->setFileAndLineTrace(traceFile(), traceLine(child, false));
      ok = parseDirectionDef(child, *definition) && store(std::move(definition));
    } else if (isElementNamed(child, "surface")) {
      auto definition = std::make_unique<SurfaceDefinition>(registry);
      definition->setFileAndLineTrace(traceFile(), traceLine(child, false));
      ok = parseSurfaceDef(child, *definition) && store(std::move(definition));
    }
    if (!ok) failed = true;
  }
  return !failed;
}

void FDXmlParserGen::handOverMetadata() {
  if (hasParentParser || timelineHandler == nullptr) return;
  timelineHandler->setPlanningMetadata(mtpMetadataList);
  timelineHandler->setPositionMetadata(posErrMetadataList);
}

bool FDXmlParserGen::parsePTRData(const char* text, ParseType_e parseContext, ParseOption_e option) {
  const std::string contextText = parseContext == PREDEFINED_BLOCKS ? "When parsing predefined pointing blocks"
                                  : parseContext == TIMELINE_BLOCKS ? "When parsing timeline pointing blocks"
                                                                    : "When parsing pointing blocks";
  DocumentScope scope(*this);
  bool empty = false;
  const XmlNode* document = prepareDocument(text, parseContext, option, "PTR parse error: ", contextText, empty);
  if (empty) return true;
  if (document == nullptr) return false;
  bool failed = false;
  auto checkDocument = [&](const char* root, SubType_e type) {
    if (!checkNode(document, {}, {{root, type}}, DATA_NONE)) {
      context(contextText);
      failed = true;
    }
  };
  const std::vector<const XmlNode*> blocks = getChildren(document, "block");
  if (option != TIMELINE_MODE) {
    collectTimelineMetadata = false;
    checkDocument("block", SUB_REPEATABLE);
    for (const XmlNode* node : blocks) {
      isSlewBlock = false;
      auto definition = std::make_unique<BlockDefinition>(registry);
      definition->setFileAndLineTrace(traceFile(), traceLine(node, false));
      if (!parseBlockDef(node, *definition) || !store(std::move(definition))) failed = true;
    }
  } else if (!blocks.empty()) {
    // Only an include file's parser collects timeline metadata, into the
    // segment that includes the file.
    collectTimelineMetadata = hasParentParser;
    std::vector<MTPMetadata_s>* mtps = getMTPMetadataPtr();
    MTPMetadata_s* record = hasParentParser && !mtps->empty() ? &mtps->back() : nullptr;
    checkDocument("block", SUB_REPEATABLE);
    for (const XmlNode* node : blocks) {
      double start = 0.0;
      double end = 0.0;
      if (!parseTimelineBlock(node, contextText, failed, record, start, end)) return false;
    }
  } else {
    collectTimelineMetadata = true;
    checkDocument("prm", SUB_MANDATORY);
    const XmlNode* prm = getChild(document, "prm");
    if (prm == nullptr) return false;
    if (hasParentParser) {
      errorAt("Timeline elements not allowed in include file", traceLine(prm, false));
      context("Only blocks are allowed here");
      return false;
    }
    if (!parsePRMNode(prm)) failed = true;
  }
  handOverMetadata();
  return !failed;
}

bool FDXmlParserGen::parseSingleBlock(const char* text, BlockDefinition& definition) {
  const std::string contextText = "When parsing single pointing block";
  DocumentScope scope(*this);
  bool empty = false;
  const XmlNode* document =
      prepareDocument(text, TIMELINE_BLOCKS, BLOCK_MODE, "PTR parse error: ", contextText, empty);
  if (empty) return true;
  if (document == nullptr) return false;
  bool failed = false;
  if (!checkNode(document, {}, {{"block", SUB_MANDATORY}}, DATA_NONE)) {
    context(contextText);
    failed = true;
  }
  const XmlNode* node = getChild(document, "block");
  if (node != nullptr) {
    collectTimelineMetadata = false;
    isSlewBlock = false;
    if (!parseBlockDef(node, definition)) {
      context(contextText);
      failed = true;
    }
  }
  if (!failed && !(definition.resolveReference() && definition.evaluateDefinition())) {
    context(contextText);
    failed = true;
  }
  return !failed;
}

// Reads one block of a timeline, appends it (or a slew) to the timeline and
// keeps the times of the sub-periods up to date.
bool FDXmlParserGen::parseTimelineBlock(const XmlNode* node, const std::string& contextText, bool& failed,
                                        MTPMetadata_s* record, double& start, double& end) {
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
  if (!parseBlockDef(node, *definition)) {
    failed = true;
  } else if (isSlewBlock) {
    const PointingBlock slew(0.0, 0.0);
    if (timelineHandler == nullptr || !timelineHandler->appendPointingBlock(slew)) {
      reportInfo("When adding slew block to timeline", definition.get(), 0.0);
      failed = true;
    }
  } else {
    BlockDefinition* stored = definition.get();
    if (!store(std::move(definition))) {
      failed = true;
      return true;
    }
    if (!stored->getInputTimeRange(start, end)) {
      context("When getting block time range");
      return false;
    }
    BlockDefinition::ReferenceTime_s references;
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
      if (time.recorded.given) {
        *time.field = time.recorded.time;
        continue;
      }
      bool hasReference = false;
      if (!(stored->*time.has)(hasReference)) {
        context(time.hasInfo);
        return false;
      }
      if (!hasReference) continue;
      double relative = 0.0;
      if (!(stored->*time.relative)(relative)) {
        context(time.timeInfo);
        return false;
      }
      if (start == 0.0) {
        reportError(time.missing, stored, 0.0);
        context("Block has no start time defined");
        context(contextText);
        failed = true;
        continue;
      }
      *time.field = start + relative;
    }
    const PointingBlock block(stored, start, end, &references);
    if (timelineHandler == nullptr || !timelineHandler->appendPointingBlock(block)) {
      reportInfo("When adding pointing block to timeline", stored, 0.0);
      failed = true;
    }
  }
  if (blockStartsVstp && !failed && record != nullptr && !record->vstps.empty()) {
    std::vector<TimelineDefinitions::VSTPMetadata_s>& vstps = record->vstps;
    vstps.back().startTime = start;
    if (vstps.size() >= 2) vstps[vstps.size() - 2].endTime = start;
  }
  return true;
}

}  // namespace sims
