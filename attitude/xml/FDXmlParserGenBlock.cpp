#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using HGA = BlockDefinition::HGARequest_e;

bool hasChildElement(const FDXmlHandler::XmlNode* node) {
  for (const FDXmlHandler::XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() == rapidxml_ns::node_element) return true;
  }
  return false;
}

}  // namespace

// What a block of each kind may carry in its metadata.
bool FDXmlParserGen::setMetadataPermissions(BlockKind_e kind, bool maintenance, BlockDefinition& definition) {
  const bool timelineBlock = parseType == TIMELINE_BLOCKS;
  switch (kind) {
    case OBSERVATION:
      vstpNumberAllowed = positionErrorAllowed = timelineBlock;
      planningAllowed = parseType == PREDEFINED_BLOCKS;
      hgaRequestAllowed = true;
      return true;
    case GSEP_BLOCK:
      vstpNumberAllowed = positionErrorAllowed = timelineBlock;
      return true;
    case REFERENCE:
      vstpNumberAllowed = positionErrorAllowed = timelineBlock;
      mntBlockNumberAllowed = timelineBlock && maintenance;
      return definition.getAllowHGARequest(hgaRequestAllowed);
    case SLEW_BLOCK:
      return true;
  }
  return true;
}

// One "block": an observation ("OBS"), a GSEP pointing, a slew placeholder or
// a reference to a predefined block. The kind decides the children allowed,
// the defaults and the metadata the later readers accept.
bool FDXmlParserGen::parseBlockDef(const XmlNode* node, BlockDefinition& definition) {
  const bool timelineBlock = parseType == TIMELINE_BLOCKS;
  const bool predefinedBlock = parseType == PREDEFINED_BLOCKS;
  const GrammarRules_s& rule = rules();
  const std::string contextText = blockContext("");
  auto stopWithContext = [&]() {
    context(contextText);
    return false;
  };
  // A block that was read but failed: the context, at the element when the grammar says so.
  auto failBlock = [&]() {
    if (rule.blockContextAtElement) {
      infoAt(contextText, traceLine(node, false));
    } else {
      context(contextText);
    }
    return false;
  };
  bool failed = !checkNode(node, {{"name", SUB_OPTIONAL}, {"ref", SUB_MANDATORY}},
                           {{"startTime", SUB_OPTIONAL},
                            {"endTime", SUB_OPTIONAL},
                            {"pointedAxis", SUB_OPTIONAL},
                            {"sunPointing", SUB_OPTIONAL},
                            {"ecliptic", SUB_OPTIONAL},
                            {"north", SUB_OPTIONAL},
                            {"attitude", SUB_OPTIONAL},
                            {"metadata", SUB_OPTIONAL}},
                           DATA_NONE);
  const XmlAttribute* name = getAttribute(node, "name");
  if (name != nullptr) {
    std::string text;
    if (!isBlockNameAllowed(parseType)) {
      errorAt("Block name not allowed on timeline block", traceLine(name, false));
      failed = true;
    } else if (parseString(name, text)) {
      definition.setCurrentName(text);
    } else {
      failed = true;
    }
  } else if (predefinedBlock) {
    errorAt("Block name mandatory on predefined block", traceLine(node, false));
    failed = true;
  }
  const XmlAttribute* refAttribute = getAttribute(node, "ref");
  std::string ref;
  if (refAttribute == nullptr || !parseString(refAttribute, ref)) return stopWithContext();
  if (predefinedBlock) definition.setIsPredefined(true);

  const XmlNode* startNode = getChild(node, "startTime");
  const XmlNode* endNode = getChild(node, "endTime");
  const XmlNode* pointedAxis = getChild(node, "pointedAxis");
  const XmlNode* sunPointing = getChild(node, "sunPointing");
  const XmlNode* ecliptic = getChild(node, "ecliptic");
  const XmlNode* north = getChild(node, "north");
  const XmlNode* attitude = getChild(node, "attitude");
  const XmlNode* metadata = getChild(node, "metadata");
  blockStartTime = blockEndTime = 0.0;
  vstpNumberAllowed = planningAllowed = mntBlockNumberAllowed = positionErrorAllowed = hgaRequestAllowed = false;
  bool attitudeAllowedByReference = false;
  const bool hasGsepParameters = pointedAxis != nullptr || sunPointing != nullptr || ecliptic != nullptr || north != nullptr;
  const BlockKind_e kind = attributeValueIs(ref, "OBS")    ? OBSERVATION
                           : attributeValueIs(ref, "GSEP") ? GSEP_BLOCK
                           : attributeValueIs(ref, "SLEW") ? SLEW_BLOCK
                                                           : REFERENCE;
  bool maintenance = false;
  const std::string queryFailure = "When querying reference to predefined block " + ref;

  if (kind == OBSERVATION) {
    if (hasGsepParameters) {
      errorAt("GSEP parameters not allowed on OBS block", traceLine(refAttribute, true));
      failed = true;
    }
    if (attitude == nullptr) {
      errorAt("Attitude element mandatory on OBS block", traceLine(refAttribute, true));
      failed = true;
    }
    if (!definition.setHGARequest(timelineBlock ? HGA::TRACK_WHEN_POSSIBLE : HGA::MAINT, true)) {
      context("When setting the block default HGA request");
      failed = true;
    }
  } else if (kind == GSEP_BLOCK) {
    if (pointedAxis != nullptr) {
      DirectionDefinition axis(registry);
      if (!parseDirectionDef(pointedAxis, axis)) {
        context("When parsing GSEP pointed axis parameter");
        failed = true;
      } else {
        EnvironmentIF::ReferenceFrame_e frame = EnvironmentIF::UNDEFINED;
        if (!axis.getReferenceFrame(frame)) {
          context("When parsing GSEP pointed axis parameter");
          return false;
        }
        if (frame != EnvironmentIF::SPACECRAFT) {
          errorAt("Invalid pointed axis definition", traceLine(pointedAxis, false));
          context("Axis shall be defined in the spacecraft frame");
          failed = true;
        } else if (!failed && !definition.setBoresight(axis, false)) {
          context("When setting GSEP pointed axis parameter");
          return false;
        }
      }
    } else {
      errorAt("GSEP pointed axis parameter not defined", traceLine(refAttribute, true));
      failed = true;
    }
    const struct {
      const XmlNode* node;
      const char* readContext;
      const char* missing;
    } flags[] = {{sunPointing, "When parsing GSEP Sun pointing flag", "GSEP Sun pointing flag not defined"},
                 {ecliptic, "When parsing GSEP ecliptic flag", "GSEP ecliptic flag not defined"},
                 {north, "When parsing GSEP north flag", "GSEP north flag not defined"}};
    bool values[3] = {false, false, false};
    bool northRead = false;
    for (int i = 0; i < 3; ++i) {
      if (flags[i].node == nullptr) {
        errorAt(flags[i].missing, traceLine(refAttribute, true));
        failed = true;
      } else if (!parseBoolean(flags[i].node, values[i])) {
        context(flags[i].readContext);
        failed = true;
      } else if (i == 2) {
        northRead = true;
      }
    }
    if (northRead && !failed) {
      if (!definition.setGSEPPointing(values[0], values[1], values[2])) {
        context("When setting GSEP pointing mode");
        return false;
      }
      definition.setGSEPParamsDefined(true, true, true);
    }
    if (attitude != nullptr) {
      errorAt("Attitude not allowed on GSEP pointing", traceLine(attitude, false));
      failed = true;
    }
    if (!definition.setHGARequest(HGA::TRACK, true)) {
      context("When setting the block default HGA request");
      failed = true;
    }
  } else if (kind == SLEW_BLOCK) {
    const bool hasParameters = rule.slewRefusesAnyChild ? hasChildElement(node)
                                                        : hasGsepParameters || startNode != nullptr ||
                                                              endNode != nullptr || attitude != nullptr ||
                                                              metadata != nullptr;
    if (hasParameters) {
      errorAt("No parameters allowed on slew block", traceLine(refAttribute, true));
      failed = true;
    }
    isSlewBlock = true;
    if (parseOption == BLOCK_MODE) {
      errorAt("Slew block not allowed when parsing in block mode", traceLine(refAttribute, true));
      context(predefinedBlock ? "Timeline nodes not allowed for predefined blocks"
                              : "No parser timeline option has been selected");
      failed = true;
    }
    return failed ? failBlock() : true;
  } else {
    if (hasGsepParameters) {
      errorAt("GSEP parameters not allowed on referenced block", traceLine(refAttribute, false));
      failed = true;
    }
    if (predefinedBlock) {
      errorAt("Predefined block not allowed to reference any block", traceLine(refAttribute, false));
      failed = true;
    }
    definition.setReferenceName(ref);
    if (!definition.resolveReference()) return stopWithContext();
    if (!definition.getIsMaintenanceBlock(maintenance) || !definition.getAllowAttitude(attitudeAllowedByReference)) {
      context(queryFailure);
      return false;
    }
    if (attitude != nullptr && !attitudeAllowedByReference) {
      errorAt("Attitude not allowed on predefined block " + ref, traceLine(attitude, false));
      failed = true;
      attitude = nullptr;
    }
  }
  if (!setMetadataPermissions(kind, maintenance, definition)) {
    context(queryFailure);
    return false;
  }

  double start = 0.0;
  double end = 0.0;
  const struct {
    const XmlNode* node;
    const char* refusal;
    const char* readContext;
    double* value;
  } times[] = {{startNode, "Start time not allowed on predefined block", "When parsing start time value", &start},
               {endNode, "End time not allowed on predefined block", "When parsing end time value", &end}};
  for (const auto& time : times) {
    if (time.node == nullptr) continue;
    double value = 0.0;
    if (!readRequestTime(time.node, value)) {
      context(time.readContext);
      failed = true;
    } else if (predefinedBlock) {
      errorAt(time.refusal, traceLine(time.node, false));
      failed = true;
    } else {
      *time.value = value;
    }
  }
  blockStartTime = start;
  blockEndTime = end;
  if (!failed && (start != 0.0 || end != 0.0) && !definition.setInputTimeRange(start, end)) {
    context("When setting input time range");
    return failBlock();
  }

  isPowerOptimisedMode = isDerivedPhaseAngleMode = inBasicAttitude = false;
  if (attitude != nullptr && kind != GSEP_BLOCK) {
    if (kind == REFERENCE && attitudeAllowedByReference) {
      // The referenced block's attitude gives way to the block's own.
      definition.resetBoresight();
      definition.resetPhaseAngle();
      definition.resetPointingMode();
      if (!rule.referenceKeepsOffsetRefAxis) definition.resetOffsetRefAxis();
      definition.resetOffsetAxesAndAngles();
      definition.resetDerivedPhaseAngle();
    }
    if (!parseAttitude(attitude, definition)) failed = true;
  }
  if (metadata != nullptr && !parseMetadata(metadata, definition)) failed = true;
  if (failed || !definition.evaluateDefinition()) return failBlock();
  return true;
}

}  // namespace sims
