/*
 * Runs the parser over whole documents: definition lists, pointing requests and single blocks.
 * Each reader opens a DocumentScope, lets prepareDocument reset the state and open the text,
 * checks the top-level structure, and then walks the elements. Finished definitions pass to the
 * block handler through store, except the single block, which fills the caller's object. Timeline
 * metadata is gathered in the parser's lists and given to the timeline handler at the end, by the
 * outermost parser only.
 */
#include "attitude/pointing/BlockHandler.h"
#include "attitude/timeline/TimelineHandler.h"
#include "attitude/xml/FDXmlParser.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

using TimelineDefinitions::MTPMetadata_s;

// A null result has two meanings, so callers must test empty first: empty text is set apart from a
// document that could not be opened. The parse type and option are set before opening, even for an
// empty text.
const FDXmlParser::XmlNode* FDXmlParser::prepareDocument(const char* text, ParseType_e parseContext,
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
bool FDXmlParser::store(std::unique_ptr<Definition> definition) {
  // When this fails, the unique_ptr still owns the definition and destroys it on return.
  if (blockHandler == nullptr) {
    reportError("No block handler to keep the definitions", 0.0);
    return false;
  }
  // After release() nothing here deletes the object any more; the handler has to take it over.
  blockHandler->addItem(*definition.release());
  return true;
}

// The template body is visible in this source file only, so a type stored from another source file
// needs its own line here to link.
template bool FDXmlParser::store(std::unique_ptr<PositionDefinition>);
template bool FDXmlParser::store(std::unique_ptr<DirectionDefinition>);
template bool FDXmlParser::store(std::unique_ptr<SurfaceDefinition>);
template bool FDXmlParser::store(std::unique_ptr<BlockDefinition>);

bool FDXmlParser::readDefinitionsDocument(const char* text, ParseType_e parseContext) {
  const std::string contextText = parseContext == FIXED_DEFINITIONS  ? "When parsing fixed definitions"
                                  : parseContext == USER_DEFINITIONS ? "When parsing user definitions"
                                                                     : "When parsing definitions";
  DocumentScope scope(*this);
  bool empty = false;
  const XmlNode* document = prepareDocument(text, parseContext, BLOCK_MODE, "PDXV parse error: ", contextText, empty);
  // An empty text counts as success with nothing to store.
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
  // One bad definition does not end the loop. Those already stored stay with the handler even
  // though the result becomes false, and && keeps a definition that failed to parse from being
  // stored.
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

void FDXmlParser::handOverMetadata() {
  // An include file's parser leaves the hand-over to its parent. Having no timeline handler is not
  // treated as an error.
  if (hasParentParser || timelineHandler == nullptr) return;
  timelineHandler->setPlanningMetadata(mtpMetadataList);
  timelineHandler->setPositionMetadata(posErrMetadataList);
}

// The suffix must bring its own leading space: " attitude" on a timeline block gives "When parsing
// timeline block attitude".
std::string FDXmlParser::blockContext(const char* suffix) const {
  const char* kind = parseType == TIMELINE_BLOCKS     ? "timeline block"
                     : parseType == PREDEFINED_BLOCKS ? "predefined block"
                                                      : "block";
  return std::string("When parsing ") + kind + suffix;
}

// Returns the attribute rather than a bool so that the caller can trace later messages to it. Null
// covers both a missing and an unreadable reference, each already reported.
const FDXmlParser::XmlAttribute* FDXmlParser::readReferenceAttribute(const XmlNode* node, const char* label,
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

// Handles three layouts: plain blocks outside timeline mode, bare blocks in timeline mode, and a
// full request under "prm". Most faults only set failed so that reading goes on, but a return in
// the middle also skips the metadata hand-over at the end.
bool FDXmlParser::readRequestDocument(const char* text, ParseType_e parseContext, ParseOption_e option,
                                      const RequestRules_s& rules) {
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
      // readSlewBlock only ever sets this flag, so without the reset every block after a slew
      // would count as one too.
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
    // Null unless there is a segment to add to, as back() on an empty list is undefined. The
    // pointer reaches into the vector, so the list must not grow while the pointer is in use.
    MTPMetadata_s* record = hasParentParser && !mtps->empty() ? &mtps->back() : nullptr;
    // A document with both "block" and "prm" elements comes this way, where the check admits
    // blocks only.
    checkDocument("block", SUB_REPEATABLE);
    for (const XmlNode* node : blocks) {
      double start = 0.0;
      double end = 0.0;
      // A false return ends the whole document, whereas a fault noted in failed lets the next
      // block be read.
      if (!appendTimelineBlock(node, contextText, failed, record, false, start, end)) return false;
    }
  } else {
    collectTimelineMetadata = true;
    checkDocument("prm", SUB_MANDATORY);
    const XmlNode* prm = getChild(document, "prm");
    if (prm == nullptr) return false;
    // Blocks are the only content an include file may bring, so a nested request is refused before
    // any of it is read.
    if (hasParentParser) {
      errorAt("Timeline elements not allowed in include file", traceLine(prm, false));
      context("Only blocks are allowed here");
      return false;
    }
    if (!readRequest(prm, rules)) failed = true;
  }
  // Done even when failed is set, so the handler also receives the metadata of a request with
  // faults.
  if (option == TIMELINE_MODE || rules.blockModeHandsOverMetadata) handOverMetadata();
  return !failed;
}

// Fills the caller's object and keeps nothing in the block handler. Unlike the list readers, it
// also resolves and evaluates the block before returning.
bool FDXmlParser::readSingleBlock(const char* text, BlockDefinition& definition, const RequestRules_s& rules) {
  const std::string contextText = "When parsing single pointing block";
  DocumentScope scope(*this);
  bool empty = false;
  const XmlNode* document =
      prepareDocument(text, TIMELINE_BLOCKS, BLOCK_MODE, "PTR parse error: ", contextText, empty);
  // The rules decide whether an empty text is an error or a success that leaves the definition
  // unchanged.
  if (empty && !rules.acceptsEmptySingleBlock) {
    // An empty text holds no block: the caller's definition would stay as it was.
    errorAt("No pointing block in an empty text", 0);
    context(contextText);
    return false;
  }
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
  // Resolving comes first because evaluation may need the referenced content, and && skips
  // evaluation when it fails. Neither is tried on a block with faults.
  if (!failed && !(definition.resolveReference() && definition.evaluateDefinition())) {
    context(contextText);
    failed = true;
  }
  return !failed;
}

}  // namespace sims
