/*
 * Turns one block element into a BlockDefinition: its reference picks the kind of block, then
 * times, attitude and metadata are read in that order. The order matters because the block start
 * time and the permission flags are kept in parser members, and the attitude and metadata readers
 * use them as they run. Most faults set a local flag and let reading go on, so one pass can report
 * several; some failures end a reader at once. Context lines are added from the inside out, each
 * caller naming its own element after the callee has reported.
 */
#include "attitude/xml/FDXmlParserTaq.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {
using HGA = BlockDefinition::HGARequest_e;
using SlewType = BlockReference::SlewType_e;
}  // namespace

// One "block": an observation ("OBS"), a slew ("SLEW", "NADIR_SLEW") or a
// reference to a predefined block. The kind decides the defaults and which
// metadata the later readers accept; every fault is reported in one pass.
bool FDXmlParserTaq::parseBlockDef(const XmlNode* node, BlockDefinition& definition) {
  // These two flags steer the defaults below: the HGA request and whether an STP number or a
  // planning element may appear.
  const bool timelineBlock = parseType == TIMELINE_BLOCKS;
  const bool predefinedBlock = parseType == PREDEFINED_BLOCKS;
  const std::string contextText = blockContext("");
  bool failed = !checkNode(node, {{"name", SUB_OPTIONAL}, {"ref", SUB_MANDATORY}},
                           {{"startTime", SUB_OPTIONAL},
                            {"endTime", SUB_OPTIONAL},
                            {"attitude", SUB_OPTIONAL},
                            {"metadata", SUB_OPTIONAL},
                            {"direction", SUB_OPTIONAL}},
                           DATA_NONE);
  const XmlAttribute* refAttribute = nullptr;
  std::string ref;
  // A head that cannot be read ends the block here, because ref selects the branch below and
  // nothing after it could be judged. Other faults travel through failed and do not stop the pass.
  if (!readBlockHead(node, !timelineBlock, definition, refAttribute, ref, failed)) {
    context(contextText);
    return false;
  }

  const XmlNode* startNode = getChild(node, "startTime");
  const XmlNode* endNode = getChild(node, "endTime");
  const XmlNode* attitude = getChild(node, "attitude");
  const XmlNode* metadata = getChild(node, "metadata");
  // These members outlive the call. Clearing them first keeps a block without times, or of a kind
  // that sets no permission, from inheriting the values of the block parsed before it.
  blockStartTime = 0.0;
  blockEndTime = 0.0;
  vstpNumberAllowed = planningAllowed = mntBlockNumberAllowed = false;
  bool replacesAttitude = false;

  if (attributeValueIs(ref, "OBS")) {
    // The fault is placed on the ref attribute, as there is no attitude node to point at. Reading
    // goes on, so time and metadata faults of the same block still show up.
    if (attitude == nullptr) {
      errorAt("Attitude element mandatory on OBS block", traceLine(refAttribute, true));
      failed = true;
    }
    if (timelineBlock || predefinedBlock) {
      definition.setHGARequest(timelineBlock ? HGA::TRACK_WHEN_POSSIBLE : HGA::MAINT, true);
    }
    planningAllowed = predefinedBlock;
    vstpNumberAllowed = timelineBlock;
  } else if (attributeValueIs(ref, "SLEW") || attributeValueIs(ref, "NADIR_SLEW")) {
    readSlewBlock(refAttribute, failed);
    if (attributeValueIs(ref, "SLEW")) {
      slewType = SlewType::SLEW;
    } else {
      slewType = SlewType::NADIR_SLEW;
      // Its faults are reported; the block stays a nadir slew all the same.
      parseNadirSlewBlock(node, slewType);
    }
  } else {
    ReferencedBlock_s referenced;
    // contextText goes in with the call, so this exit adds no context line of its own, unlike the
    // other early exits.
    if (!readBlockReference(refAttribute, ref, contextText, definition, attitude, referenced, failed)) return false;
    replacesAttitude = referenced.attitudeAllowed;
  }

  // The times come before attitude and metadata: flip times and WOL epochs, for example, are
  // turned into offsets by subtracting blockStartTime, which would still be 0 if this ran later.
  readBlockTimes(startNode, endNode,
                 [this](const XmlNode* time, double& value) {
                   return parseTimeNode(time, parseOption, extEventTimeline, value);
                 },
                 blockStartTime, blockEndTime, failed);
  // Two zero times leave the block without an input time range.
  if (!failed && (blockStartTime != 0.0 || blockEndTime != 0.0)) {
    definition.setInputTimeRange(blockStartTime, blockEndTime);
  }
  if (attitude != nullptr) {
    // Cleared only when the block brings its own attitude and the referenced block lets it be
    // replaced; otherwise the old pointing would mix with what parseAttitude sets.
    if (replacesAttitude) clearInheritedAttitude(definition);
    if (!parseAttitude(attitude, definition)) failed = true;
  }
  if (metadata != nullptr && !parseMetadata(metadata, definition)) failed = true;
  // evaluateDefinition runs last, on a complete definition. It is skipped after any fault and for
  // slew blocks, so a slew can succeed without it.
  if (failed || (!isSlewBlock && !definition.evaluateDefinition())) {
    context(contextText);
    return false;
  }
  return true;
}

// No direction value is defined for this grammar: every one is refused, and
// the slew type stays the caller's.
bool FDXmlParserTaq::parseNadirSlewBlock(const XmlNode* node, BlockReference::SlewType_e& /*type*/) {
  // Since a direction is mandatory yet each value is refused, this returns false for any node; the
  // caller ignores the result and keeps the reported messages.
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}}, {{"direction", SUB_MANDATORY}}, DATA_NONE);
  if (const XmlNode* direction = getChild(node, "direction")) {
    std::string text;
    if (parseString(direction, text)) {
      errorAt("Invalid direction parameter value: \"" + text + "\"", traceLine(direction, true));
    }
    context("When parsing slew direction parameter");
    failed = true;
  }
  return !failed;
}

bool FDXmlParserTaq::parseAttitude(const XmlNode* node, BlockDefinition& definition) {
  if (parsePointingMode(node, definition)) return true;
  context(blockContext(" attitude"));
  return false;
}

// STP number, planning, maintenance number, comments and WOL times, in this order.
bool FDXmlParserTaq::parseMetadata(const XmlNode* node, BlockDefinition& definition) {
  const std::string contextText = blockContext(" metadata");
  bool failed = !checkNode(node, {},
                           {{"stpNumber", SUB_OPTIONAL},
                            {"planning", SUB_OPTIONAL},
                            {"mntBlockNumber", SUB_OPTIONAL},
                            {"comment", SUB_REPEATABLE},
                            {"wolTimes", SUB_REPEATABLE}},
                           DATA_NONE);
  if (const XmlNode* stp = getChild(node, "stpNumber")) {
    // A false return here ends the metadata at once, while a fault passed back through failed lets
    // the remaining elements be read.
    if (!readSubPeriodNumber(stp, "STP", failed)) return false;
  }
  if (const XmlNode* planning = getChild(node, "planning")) {
    if (!parsePlanning(planning, definition)) failed = true;
  }
  if (!setMaintBlockNumber(node, definition, contextText, mntBlockNumberAllowed, failed)) return false;
  if (!setBlockComments(node, definition, contextText, failed)) return false;
  if (const XmlNode* wolTimes = getChild(node, "wolTimes")) {
    std::vector<double> epochs;
    double duration = 0.0;
    // The duration is looked up only once the epochs have been read, and the definition gets its
    // WOL times only if both steps succeed.
    if (!parseWolTimesNode(wolTimes, epochs) ||
        !readConfiguredDuration(ConfigDefinitions::PID_AC_WOLDURATION, "PID_AC_WOLDURATION", duration)) {
      context(contextText);
      return false;
    }
    // One configured duration serves each epoch: three epochs and a duration of 600 give {600,
    // 600, 600}, keeping both vectors the same length.
    definition.setWolTime(epochs, std::vector<double>(epochs.size(), duration));
  }
  if (failed) context(contextText);
  return !failed;
}

bool FDXmlParserTaq::parsePlanning(const XmlNode* node, BlockDefinition& definition) {
  bool failed = !checkNode(node,
                           {{"isMaintenance", SUB_MANDATORY},
                            {"behaveLikeSlew", SUB_OPTIONAL},
                            {"hasInternalSlews", SUB_OPTIONAL},
                            {"allowAttitude", SUB_OPTIONAL},
                            {"allowHgaRequest", SUB_MANDATORY}},
                           {{"borderSlewDurationBefore", SUB_OPTIONAL},
                            {"intSlewDurationBefore", SUB_OPTIONAL},
                            {"intSlewDurationAfter", SUB_OPTIONAL},
                            {"borderSlewDurationAfter", SUB_OPTIONAL}},
                           DATA_NONE);
  // A planning element in the wrong kind of block is a fault, but its attributes are still read so
  // that their own faults are reported too.
  if (!isPlanningNodeAllowed(planningAllowed, parseType, node)) failed = true;
  // In this order, stopping at the first that the block refuses.
  if (!setIsMaintenanceBlock(node, definition, failed) || !setBehaveLikeSlew(node, definition, failed) ||
      !setHasInternalSlews(node, definition, failed) || !setAllowAttitude(node, definition, failed) ||
      !setAllowHgaRequest(node, definition, failed)) {
    return false;
  }
  return !failed;
}

// Stored whenever it reads, so that the later attributes see it.
bool FDXmlParserTaq::setBehaveLikeSlew(const XmlNode* node, BlockDefinition& definition, bool& error) {
  const XmlAttribute* attribute = getAttribute(node, "behaveLikeSlew");
  // Without the attribute the definition keeps the value it already has, and that is not a fault.
  if (attribute == nullptr) return true;
  bool value = false;
  if (!parseBoolean(attribute, value)) {
    // An unreadable value is noted in error but returns true, so parsePlanning goes on to the next
    // attribute. Only a refusal by the definition stops the chain.
    error = true;
    return true;
  }
  return definition.setMustBehaveLikeSlew(value);
}

bool FDXmlParserTaq::parseWolTimesNode(const XmlNode* node, std::vector<double>& epochs) {
  bool failed = !checkNode(node, {}, {{"epoch", SUB_REPEATABLE}}, DATA_NONE);
  for (const XmlNode* epoch : getChildren(node, "epoch")) {
    double time = 0.0;
    if (parseTimeNode(epoch, parseOption, extEventTimeline, time)) {
      // Epochs are stored relative to the block start: an epoch at 5000 in a block starting at
      // 4000 becomes 1000. A bad epoch is reported and skipped, and the loop goes on, but the
      // whole list is then refused by the caller.
      epochs.push_back(time - blockStartTime);
    } else {
      reportError("When parsing epoch node, wrong epoch: " + textOf(epoch), std::string(), 0);
      failed = true;
    }
  }
  if (failed) context("When parsing wolTimes node");
  return !failed;
}

}  // namespace sims
