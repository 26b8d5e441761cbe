/*
 * Reads one block element and fills a BlockDefinition, after sorting the block into one of four
 * kinds by its ref attribute. Each kind's branch checks which children may appear, sets a default
 * or reads its own parameters, and records in parser members which metadata items are acceptable.
 * Times, attitude and metadata follow in that order, because the later readers use the block start
 * time and the permission members. Most errors only raise a flag, so one pass can report several
 * of them, while a few failures end the block at once. The definition is evaluated last, and only
 * if nothing failed.
 */
#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using HGA = BlockDefinition::HGARequest_e;

// Text and comment nodes between the tags are skipped, so an element holding only whitespace or a
// comment counts as having no children.
bool hasChildElement(const FDXmlHandler::XmlNode* node) {
  for (const FDXmlHandler::XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() == rapidxml_ns::node_element) return true;
  }
  return false;
}

}  // namespace

// The generic grammar's permissions are set by the block reader itself.
bool FDXmlParserGen::setMetadataPermissions(BlockKind_e, BlockDefinition&) { return true; }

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
  // The result seeds the failure flag instead of ending the block, so value errors further down
  // are still reported along with structural ones.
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
  const XmlAttribute* refAttribute = nullptr;
  std::string ref;
  if (!readBlockHead(node, isBlockNameAllowed(parseType), definition, refAttribute, ref, failed)) {
    return stopWithContext();
  }

  const XmlNode* startNode = getChild(node, "startTime");
  const XmlNode* endNode = getChild(node, "endTime");
  const XmlNode* pointedAxis = getChild(node, "pointedAxis");
  const XmlNode* sunPointing = getChild(node, "sunPointing");
  const XmlNode* ecliptic = getChild(node, "ecliptic");
  const XmlNode* north = getChild(node, "north");
  const XmlNode* attitude = getChild(node, "attitude");
  const XmlNode* metadata = getChild(node, "metadata");
  // These members outlive the call and are read by the metadata and offset readers. Clearing them
  // here keeps the times and permissions of the previous block from applying to this one.
  blockStartTime = blockEndTime = 0.0;
  vstpNumberAllowed = planningAllowed = mntBlockNumberAllowed = positionErrorAllowed = hgaRequestAllowed = false;
  bool attitudeAllowedByReference = false;
  const bool hasGsepParameters = pointedAxis != nullptr || sunPointing != nullptr || ecliptic != nullptr || north != nullptr;
  // Any ref that matches none of the three keywords is taken as the name of a predefined block;
  // whether that block exists is left to readBlockReference.
  const BlockKind_e kind = attributeValueIs(ref, "OBS")    ? OBSERVATION
                           : attributeValueIs(ref, "GSEP") ? GSEP_BLOCK
                           : attributeValueIs(ref, "SLEW") ? SLEW_BLOCK
                                                           : REFERENCE;

  if (kind == OBSERVATION) {
    if (hasGsepParameters) {
      errorAt("GSEP parameters not allowed on OBS block", traceLine(refAttribute, true));
      failed = true;
    }
    if (attitude == nullptr) {
      errorAt("Attitude element mandatory on OBS block", traceLine(refAttribute, true));
      failed = true;
    }
    // The default goes in before parseMetadata runs. An explicit hgaRequest is stored later
    // through the same setter, with false as the second argument instead of true.
    if (!definition.setHGARequest(timelineBlock ? HGA::TRACK_WHEN_POSSIBLE : HGA::MAINT, true)) {
      context("When setting the block default HGA request");
      failed = true;
    }
    // In an observation, sub-period numbers and position errors belong to timeline blocks, while
    // planning data is accepted only on predefined blocks.
    vstpNumberAllowed = positionErrorAllowed = timelineBlock;
    planningAllowed = predefinedBlock;
    hgaRequestAllowed = true;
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
          // The axis is stored only if everything so far succeeded, so an earlier structural error
          // also keeps the boresight from being set.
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
    // Indexed like the flags table: Sun pointing, ecliptic, north. All three are tried even after
    // one fails, so each missing or unreadable flag gets its own message.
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
    // A missing or unreadable flag sets failed, so this condition means that all three values were
    // read and that the pointed axis was accepted too.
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
    // hgaRequestAllowed stays false in this branch, so the tracking default is set without opening
    // the hgaRequest metadata item.
    if (!definition.setHGARequest(HGA::TRACK, true)) {
      context("When setting the block default HGA request");
      failed = true;
    }
    vstpNumberAllowed = positionErrorAllowed = timelineBlock;
  } else if (kind == SLEW_BLOCK) {
    // The strict variant counts every child element; the other looks only for the eight children
    // named in the checkNode list above.
    const bool hasParameters = rule.slewRefusesAnyChild ? hasChildElement(node)
                                                        : hasGsepParameters || startNode != nullptr ||
                                                              endNode != nullptr || attitude != nullptr ||
                                                              metadata != nullptr;
    if (hasParameters) {
      errorAt("No parameters allowed on slew block", traceLine(refAttribute, true));
      failed = true;
    }
    readSlewBlock(refAttribute, failed);
    // A slew ends here: it has no times, attitude or metadata to read, and evaluateDefinition is
    // not called for it.
    return failed ? failBlock() : true;
  } else {
    if (hasGsepParameters) {
      errorAt("GSEP parameters not allowed on referenced block", traceLine(refAttribute, false));
      failed = true;
    }
    ReferencedBlock_s referenced;
    if (!readBlockReference(refAttribute, ref, contextText, definition, attitude, referenced, failed)) return false;
    attitudeAllowedByReference = referenced.attitudeAllowed;
    positionErrorAllowed = timelineBlock;
    hgaRequestAllowed = referenced.hgaAllowed;
  }
  // Must come after the branches, which set the basic permissions, and before parseMetadata, which
  // applies them.
  if (!setMetadataPermissions(kind, definition)) {
    context("When querying reference to predefined block " + ref);
    return false;
  }

  double start = 0.0;
  double end = 0.0;
  readBlockTimes(startNode, endNode, [this](const XmlNode* time, double& value) { return readRequestTime(time, value); },
                 start, end, failed);
  // Kept in members as well, since position error epochs and composite start times are checked
  // against the block start. A value of 0.0 means that no time is known.
  blockStartTime = start;
  blockEndTime = end;
  // One non-zero time is enough to pass the range on: start 100 with end 0 is handed over, whereas
  // 0 and 0 leaves the definition's range untouched.
  if (!failed && (start != 0.0 || end != 0.0) && !definition.setInputTimeRange(start, end)) {
    context("When setting input time range");
    return failBlock();
  }

  isPowerOptimisedMode = isDerivedPhaseAngleMode = inBasicAttitude = false;
  // An attitude on a GSEP block was already reported in its branch, so it is not parsed here.
  if (attitude != nullptr && kind != GSEP_BLOCK) {
    // The attitude taken over from the referenced block has to go before the new one is read, or
    // the two would mix in one definition.
    if (kind == REFERENCE && attitudeAllowedByReference) clearInheritedAttitude(definition);
    if (!parseAttitude(attitude, definition)) failed = true;
  }
  // Read even when the attitude failed, so that errors in both parts appear in the same run.
  if (metadata != nullptr && !parseMetadata(metadata, definition)) failed = true;
  if (failed || !definition.evaluateDefinition()) return failBlock();
  return true;
}

}  // namespace sims
