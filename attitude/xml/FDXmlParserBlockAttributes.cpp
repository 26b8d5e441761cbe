/*
 * Reads the number, comment and planning parts of a block from XML and passes them to a
 * BlockDefinition. Bad input sets a flag passed by reference and reading goes on, so that one run
 * can report several faults; in the reading methods a false return means that the block or the
 * parser state refused a step. The flag is shared between calls, so a fault met earlier also keeps
 * later planning values from being stored. Planning attributes go through setPlanningFlag, and two
 * of them first ask the block whether it behaves like a slew.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/xml/FDXmlParser.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

// Leaves the number in value even when it is out of range, so a caller must look at error before
// using it. Both bounds are allowed: with 1 to 999, 999 passes and 1000 sets the error. The flag
// is set here but not cleared.
void FDXmlParser::readNumberInRange(const XmlNode* node, int low, int high, const char* head, int& value,
                                    bool& error) const {
  if (!parseInteger(node, value)) {
    error = true;
  } else if (value < low || value > high) {
    errorAt(std::string(head) + " " + std::to_string(value) + " out of range", traceLine(node, true));
    context("Value shall be between " + std::to_string(low) + " and " + std::to_string(high));
    error = true;
  }
}

// A number of 1 to 999; in a request segment it opens a sub-period of the
// segment's period, numbered 0 after a fault.
bool FDXmlParser::readSubPeriodNumber(const XmlNode* node, const char* kind, bool& failed) {
  const bool predefinedBlock = parseType == PREDEFINED_BLOCKS;
  int number = 0;
  readNumberInRange(node, 1, 999, (std::string(kind) + " number").c_str(), number, failed);
  // The two refusals exclude each other, so a misplaced number draws one complaint about its place
  // at most.
  if (!vstpNumberAllowed) {
    errorAt(std::string(kind) + (predefinedBlock ? " number not allowed on predefined block" : " number not allowed on block"),
            traceLine(node, false));
    if (predefinedBlock) context("Only allowed on timeline blocks");
    failed = true;
  } else if (parseOption == TIMELINE_MODE && !collectTimelineMetadata) {
    errorAt(std::string(kind) + " number not allowed in a timeline without segments", traceLine(node, false));
    context(OUTSIDE_SEGMENTS);
    failed = true;
  }
  if (!collectTimelineMetadata) return true;
  std::vector<TimelineDefinitions::MTPMetadata_s>* mtps = getMTPMetadataPtr();
  // back() below needs an entry, and the new sub-period goes to the latest one.
  if (mtps->empty()) {
    reportFatal(std::string("No MTP metadata entry defined for new ") + kind + " found", traceFile(),
                traceLine(node, false));
    context("When parsing block in timeline mode");
    return false;
  }
  // failed may carry a fault from earlier in the block, in which case even a valid 12 is recorded
  // as 0. The entry is added all the same.
  mtps->back().vstps.push_back({failed ? 0 : number, 0.0, 0.0});
  blockStartsVstp = true;
  return true;
}

// A missing number is no fault. The number is range-checked before the block type is looked at, so
// both complaints can appear for one element. False comes back only when the block itself refuses
// the number.
bool FDXmlParser::setMaintBlockNumber(const XmlNode* node, BlockDefinition& block, const std::string& contextText,
                                      bool isMaintenanceBlock, bool& error) const {
  const XmlNode* numberNode = getChild(node, "mntBlockNumber");
  if (numberNode == nullptr) return true;
  int number = 0;
  readNumberInRange(numberNode, 1, 9999, "Maintenance block number", number, error);
  if (!isMaintenanceBlock) {
    errorAt("Maintenance block number not allowed on block", traceLine(numberNode, false));
    context(parseType == PREDEFINED_BLOCKS ? "Predefined blocks cannot be of type maintenance"
                                           : "Only maintenance blocks may have block number");
    error = true;
  } else if (!error && !block.setMaintBlockNumber(number)) {
    context(contextText);
    return false;
  }
  return true;
}

// Each comment is parsed even after a fault, but no more lines are collected from then on. If
// error is already set on entry, the list stays empty and the block is not touched.
bool FDXmlParser::setBlockComments(const XmlNode* node, BlockDefinition& block, const std::string& contextText,
                                   bool& error) const {
  std::vector<std::string> lines;
  for (const XmlNode* comment : getChildren(node, "comment")) {
    std::string text;
    if (!parseString(comment, text)) {
      error = true;
    } else if (!error) {
      lines.push_back(text);
    }
  }
  if (!lines.empty() && !block.setCommentText(lines)) {
    context(contextText);
    return false;
  }
  return true;
}

bool FDXmlParser::isPlanningNodeAllowed(bool allowed, ParseType_e context, const XmlNode* planning) const {
  if (allowed) return true;
  if (context == TIMELINE_BLOCKS) {
    errorAt("Planning node not allowed on timeline block", traceLine(planning, false));
    // The parameter named context hides the method of that name, hence the explicit this.
    this->context("Only allowed on predefined blocks");
  } else {
    errorAt("Planning node not allowed on block", traceLine(planning, false));
    this->context("Only allowed on OBS blocks");
  }
  return false;
}

// Finding the attribute on a slew-like block sets error but still returns true, so the caller goes
// on and parses the value. False is kept for a block that cannot answer the question.
bool FDXmlParser::reportErrorIfBehaveLikeSlew(const XmlNode* node, BlockDefinition& block,
                                              const std::string& attribute, bool& error) const {
  bool behaveLikeSlew = false;
  if (!block.getMustBehaveLikeSlew(behaveLikeSlew)) {
    errorAt("Cannot retrieve if block shall behave like slew.", traceLine(node, false));
    return false;
  }
  if (behaveLikeSlew) {
    errorAt("Attribute " + attribute + " is not allowed when behaveLikeSlew attribute is set to True",
            traceLine(node, false));
    error = true;
  }
  return true;
}

// One boolean attribute of the planning element, stored through the block's
// setter while no fault has been seen in the block.
bool FDXmlParser::setPlanningFlag(const XmlNode* node, const char* attributeName, BlockDefinition& block,
                                  bool (BlockDefinition::*setter)(bool), bool& error) const {
  const XmlAttribute* attribute = getAttribute(node, attributeName);
  if (attribute == nullptr) return true;
  bool value = false;
  if (!parseBoolean(attribute, value)) {
    error = true;
    return true;
  }
  // With a fault pending the setter is skipped and the result is true, since the flag already
  // tells of the fault. Otherwise the setter's own answer is returned.
  return error || (block.*setter)(value);
}

bool FDXmlParser::setIsMaintenanceBlock(const XmlNode* node, BlockDefinition& block, bool& error) const {
  return setPlanningFlag(node, "isMaintenance", block, &BlockDefinition::setIsMaintenanceBlock, error);
}

bool FDXmlParser::setAllowAttitude(const XmlNode* node, BlockDefinition& block, bool& error) const {
  // Checked before the slew question, because a slew-like block without this attribute is in
  // order.
  if (getAttribute(node, "allowAttitude") == nullptr) return true;
  if (!reportErrorIfBehaveLikeSlew(node, block, "allowAttitude", error)) return false;
  return setPlanningFlag(node, "allowAttitude", block, &BlockDefinition::setAllowAttitude, error);
}

bool FDXmlParser::setAllowHgaRequest(const XmlNode* node, BlockDefinition& block, bool& error) const {
  return setPlanningFlag(node, "allowHgaRequest", block, &BlockDefinition::setAllowHGARequest, error);
}

bool FDXmlParser::setAllowMgaRequest(const XmlNode* node, BlockDefinition& block, bool& error) const {
  return setPlanningFlag(node, "allowMgaRequest", block, &BlockDefinition::setAllowMGARequest, error);
}

bool FDXmlParser::setHasInternalSlews(const XmlNode* node, BlockDefinition& block, bool& error) const {
  if (getAttribute(node, "hasInternalSlews") == nullptr) return true;
  if (!reportErrorIfBehaveLikeSlew(node, block, "hasInternalSlews", error)) return false;
  return readInternalSlews(node, block, error);
}

// The "hasInternalSlews" attribute of a planning element with its four
// durations; the attribute is present.
bool FDXmlParser::readInternalSlews(const XmlNode* node, BlockDefinition& block, bool& error) const {
  const XmlAttribute* attribute = getAttribute(node, "hasInternalSlews");
  // The order matters: the index also selects the entry in durations, the arguments of
  // setIntSlewsDuration and, through i == 1, the word "before" in the message for a missing
  // element.
  const struct {
    const char* name;
    bool internal;
  } elements[] = {{"borderSlewDurationBefore", false},
                  {"intSlewDurationBefore", true},
                  {"intSlewDurationAfter", true},
                  {"borderSlewDurationAfter", false}};
  // A border duration that is left out keeps its 0.0. Internal durations read as 60 and 30 with no
  // border elements are passed on as 0, 60, 30, 0.
  double durations[4] = {0.0, 0.0, 0.0, 0.0};
  bool hasInternalSlews = false;
  if (!parseBoolean(attribute, hasInternalSlews)) {
    error = true;
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    const std::string name = elements[i].name;
    const XmlNode* element = getChild(node, elements[i].name);
    // An attribute given as false is checked too: then any of the four elements is a fault,
    // whatever its value.
    if (!hasInternalSlews) {
      if (element != nullptr) {
        errorAt(elements[i].internal ? "Internal slew duration node not allowed for block without internal slews"
                                     : "Border slew duration node not allowed for block without internal slews",
                traceLine(element, false));
        error = true;
      }
      continue;
    }
    if (element == nullptr) {
      if (elements[i].internal) {
        errorAt(std::string("Missing internal slew duration ") + (i == 1 ? "before" : "after") +
                    " in block with internal slews",
                traceLine(attribute, true));
        error = true;
      }
      continue;
    }
    if (!parseRealValue(element, UNIT_DELTA_TIME, durations[i])) {
      context("When parsing " + name + " parameter value");
      // Internal durations must be above zero, while a border duration of exactly 0.0 is accepted.
      error = true;
    } else if (elements[i].internal ? durations[i] <= 0.0 : durations[i] < 0.0) {
      errorAt("Invalid " + name + " parameter value", traceLine(element, true));
      context(elements[i].internal ? "Only positive non-zero values are allowed here"
                                   : "Only zero or positive values are allowed here");
      error = true;
    }
  }
  // The block is changed only after all four elements have been checked without a fault, so it
  // does not end up with the flag but no durations because of bad input.
  if (error) return true;
  if (!block.setHasInternalSlews(hasInternalSlews)) return false;
  // For a block without internal slews, setting the flag is all there is to do.
  return !hasInternalSlews || block.setIntSlewsDuration(durations[0], durations[1], durations[2], durations[3]);
}

}  // namespace sims
