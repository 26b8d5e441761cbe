/*
 * Reads the leading parts of a block: its name, its reference to a predefined block, and its start
 * and end times. The reference text from readBlockHead is what readBlockReference resolves, and
 * the permissions found there are left in parser members and in a ReferencedBlock_s for later
 * steps. Faults are gathered in failed while reading continues, and what is allowed depends
 * largely on parseType.
 */
#include "attitude/xml/FDXmlParser.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

// The result says whether a reference text was read, not whether the head is free of faults; those
// are in failed. After a false return, refAttribute tells a missing attribute (null) from one
// whose text could not be parsed.
bool FDXmlParser::readBlockHead(const XmlNode* node, bool nameAllowed, BlockDefinition& definition,
                                const XmlAttribute*& refAttribute, std::string& ref, bool& failed) {
  if (const XmlAttribute* name = getAttribute(node, "name")) {
    std::string text;
    if (!nameAllowed) {
      errorAt("Block name not allowed on timeline block", traceLine(name, false));
      failed = true;
    } else if (parseString(name, text)) {
      definition.setCurrentName(text);
    } else {
      failed = true;
    }
  } else if (parseType == PREDEFINED_BLOCKS) {
    errorAt("Block name mandatory on predefined block", traceLine(node, false));
    failed = true;
  }
  refAttribute = getAttribute(node, "ref");
  if (refAttribute == nullptr || !parseString(refAttribute, ref)) return false;
  if (parseType == PREDEFINED_BLOCKS) definition.setIsPredefined(true);
  return true;
}

// Slews exist only between the blocks of a timeline.
void FDXmlParser::readSlewBlock(const XmlAttribute* refAttribute, bool& failed) {
  // Set before the mode is checked, so a refused slew block is still marked as one.
  isSlewBlock = true;
  if (parseOption != BLOCK_MODE) return;
  errorAt("Slew block not allowed when parsing in block mode", traceLine(refAttribute, true));
  context(parseType == PREDEFINED_BLOCKS ? "Timeline nodes not allowed for predefined blocks"
                                         : "No parser timeline option has been selected");
  failed = true;
}

// The predefined block's content is copied in; its permissions decide what
// this block may give.
bool FDXmlParser::readBlockReference(const XmlAttribute* refAttribute, const std::string& ref,
                                     const std::string& contextText, BlockDefinition& definition,
                                     const XmlNode*& attitude, ReferencedBlock_s& referenced, bool& failed) {
  const bool timelineBlock = parseType == TIMELINE_BLOCKS;
  if (parseType == PREDEFINED_BLOCKS) {
    errorAt("Predefined block not allowed to reference any block", traceLine(refAttribute, false));
    failed = true;
  }
  definition.setReferenceName(ref);
  // Needs the reference name set just before. Permissions can be queried only after this has
  // succeeded.
  if (!definition.resolveReference()) {
    context(contextText);
    return false;
  }
  bool maintenance = false;
  const std::string queryFailure = "When querying reference to predefined block " + ref;
  if (!definition.getIsMaintenanceBlock(maintenance) || !definition.getAllowAttitude(referenced.attitudeAllowed)) {
    context(queryFailure);
    return false;
  }
  if (attitude != nullptr && !referenced.attitudeAllowed) {
    errorAt("Attitude not allowed on predefined block " + ref, traceLine(attitude, false));
    failed = true;
    // This is the caller's own pointer, so the refused element is gone for the caller as well.
    attitude = nullptr;
  }
  if (!definition.getAllowHGARequest(referenced.hgaAllowed)) {
    context(queryFailure);
    return false;
  }
  // Replaces the earlier permission that readSubPeriodNumber checks. A maintenance number needs
  // both conditions: a timeline block that refers to a maintenance block may have one, but not if
  // it refers to another kind.
  vstpNumberAllowed = timelineBlock;
  mntBlockNumberAllowed = timelineBlock && maintenance;
  return true;
}

void FDXmlParser::readBlockTimes(const XmlNode* startNode, const XmlNode* endNode,
                                 const std::function<bool(const XmlNode*, double&)>& readTime, double& start,
                                 double& end, bool& failed) {
  const struct {
    const XmlNode* node;
    const char* refusal;
    const char* readContext;
    double* value;
  } times[] = {{startNode, "Start time not allowed on predefined block", "When parsing start time value", &start},
               {endNode, "End time not allowed on predefined block", "When parsing end time value", &end}};
  for (const auto& time : times) {
    if (time.node == nullptr) continue;
    // Read into a local first, so the caller's start or end keeps its former value when the time
    // is malformed or refused.
    double value = 0.0;
    if (!readTime(time.node, value)) {
      context(time.readContext);
      failed = true;
    } else if (parseType == PREDEFINED_BLOCKS) {
      // The value is parsed before the refusal, so a malformed time on a predefined block is
      // reported as malformed only.
      errorAt(time.refusal, traceLine(time.node, false));
      failed = true;
    } else {
      *time.value = value;
    }
  }
}

// Drops the attitude settings that a resolved reference may have brought in. Name, times and
// planning flags are not reset here.
void FDXmlParser::clearInheritedAttitude(BlockDefinition& definition) {
  definition.resetBoresight();
  definition.resetPhaseAngle();
  definition.resetPointingMode();
  definition.resetOffsetRefAxis();
  definition.resetOffsetAxesAndAngles();
  definition.resetDerivedPhaseAngle();
}

bool FDXmlParser::readOffsetRefAxis(const XmlNode* node, BlockDefinition& definition) {
  DirectionDefinition axis(registry);
  if (!parseDirectionDef(node, axis)) {
    context("When parsing offset reference axis");
    return false;
  }
  // Parsing the axis and having the block accept it can fail separately; only the second case
  // needs a line given here.
  if (!definition.setOffsetRefAxis(axis, false)) {
    infoAt("When parsing offset reference axis", traceLine(node, false));
    return false;
  }
  return true;
}

}  // namespace sims
