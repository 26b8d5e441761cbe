#include "attitude/xml/FDXmlParserZorix.h"

namespace sims {

namespace {

using Computation = BlockDefinition::YDirComputationType_e;

// An offset axis of an attitude and its default, a unit axis of "SC".
struct OffsetAxis {
  const char* element;
  const char* letter;
  double unit[3];
  bool (BlockDefinition::*set)(const DirectionDefinition&, bool);
};
const OffsetAxis kOffsetAxes[] = {{"offsetXAxis", "X", {1.0, 0.0, 0.0}, &BlockDefinition::setOffsetXAxis},
                                  {"offsetYAxis", "Y", {0.0, 1.0, 0.0}, &BlockDefinition::setOffsetYAxis},
                                  {"offsetZAxis", "Z", {0.0, 0.0, 1.0}, &BlockDefinition::setOffsetZAxis}};

const std::pair<const char*, Computation> kAutoYDirections[] = {{"max_ptr_duration", Computation::MAX_PTR_DURATION},
                                                                {"min_slew_before", Computation::MIN_SLEW_BEFORE},
                                                                {"min_slew_after", Computation::MIN_SLEW_AFTER}};

const char kInPowerOptimised[] = "In power optimised phase angle";

}  // namespace

FDXmlHandler::SubDefList FDXmlParserZorix::attitudeAttributes() const {
  return {{"ref", SUB_MANDATORY}, {"skipChecks", SUB_OPTIONAL}};
}

FDXmlHandler::SubDefList FDXmlParserZorix::attitudeChildren() const {
  return {{"attitude", SUB_OPTIONAL},       {"boresight", SUB_OPTIONAL},     {"phaseAngle", SUB_OPTIONAL},
          {"derPhaseAngle", SUB_OPTIONAL},  {"target", SUB_OPTIONAL},        {"targetDir", SUB_OPTIONAL},
          {"targetOffset", SUB_OPTIONAL},   {"height", SUB_OPTIONAL},        {"surface", SUB_OPTIONAL},
          {"captureTime", SUB_OPTIONAL},    {"captureBlockRef", SUB_OPTIONAL}, {"subNodeNameText", SUB_OPTIONAL},
          {"offsetRefAxis", SUB_OPTIONAL},  {"offsetXAxis", SUB_OPTIONAL},   {"offsetYAxis", SUB_OPTIONAL},
          {"offsetZAxis", SUB_OPTIONAL},    {"offsetAngles", SUB_OPTIONAL}};
}

// The offset X, Y and Z axes, given in the spacecraft frame or the unit axes
// of "SC" recorded as defaults.
bool FDXmlParserZorix::readOffsetAxes(const XmlNode* attitude, BlockDefinition& definition, bool& failed) {
  for (const OffsetAxis& axis : kOffsetAxes) {
    DirectionDefinition direction(registry);
    const XmlNode* node = getChild(attitude, axis.element);
    if (node == nullptr) {
      direction.setCoordinates(axis.unit[0], axis.unit[1], axis.unit[2], "SC");
      (definition.*axis.set)(direction, true);
      continue;
    }
    const std::string info = std::string("When parsing offset ") + axis.letter + " axis";
    if (!parseDirectionDef(node, direction)) {
      context(info);
      failed = true;
      continue;
    }
    EnvironmentIF::ReferenceFrame_e frame = EnvironmentIF::UNDEFINED;
    if (!direction.getReferenceFrame(frame)) {
      context(info);
      return false;
    }
    if (frame != EnvironmentIF::SPACECRAFT) {
      errorAt(std::string("Invalid offset ") + axis.letter + " axis definition", traceLine(node, false));
      context("Axis shall be defined in the spacecraft frame");
      failed = true;
    } else if (!failed && !(definition.*axis.set)(direction, false)) {
      infoAt(info, traceLine(node, false));
      failed = true;
    }
  }
  return true;
}

// The derived phase angle of a "derPhaseAngle" child, in any attitude.
bool FDXmlParserZorix::completeAttitude(const XmlNode* attitude, bool, bool, BlockDefinition& definition) {
  const XmlNode* derived = getChild(attitude, "derPhaseAngle");
  if (derived == nullptr || parseDerPhaseAngle(derived, definition)) return true;
  context("When parsing derived phase angle");
  return false;
}

bool FDXmlParserZorix::parseDerPhaseAngle(const XmlNode* node, BlockDefinition& definition) {
  const bool derivedMode = isDerivedPhaseAngleMode;
  const bool basicAttitude = inBasicAttitude;
  isDerivedPhaseAngleMode = true;
  inBasicAttitude = false;
  const bool read = parsePhaseAngle(node, definition);
  isDerivedPhaseAngleMode = derivedMode;
  inBasicAttitude = basicAttitude;
  return read;
}

bool FDXmlParserZorix::readYDirection(const XmlNode* node, bool& yDir, Computation& computation) {
  return parseYDirNode(node, yDir, computation);
}

// "true" or "false", with an optional "auto" rule that leaves the final
// choice to the attitude generation.
bool FDXmlParserZorix::parseYDirNode(const XmlNode* node, bool& yDir, Computation& computation) {
  bool read = true;
  if (!checkNode(node, {{"auto", SUB_OPTIONAL}}, {}, DATA_ONE)) {
    context("When parsing Y-direction parameter.");
    context(kInPowerOptimised);
    read = false;
  }
  const std::string text = textOf(node);
  if (elementValueIs(text, "true") || elementValueIs(text, "false")) {
    yDir = elementValueIs(text, "true");
  } else {
    errorAt("Invalid boolean value " + text, traceLine(node, true));
    context("When parsing Y-direction parameter");
    context(kInPowerOptimised);
    read = false;
  }
  if (const XmlAttribute* rule = getAttribute(node, "auto")) {
    const std::string value = textOf(rule);
    bool known = false;
    for (const auto& [keyword, type] : kAutoYDirections) {
      if (!known && attributeValueIs(value, keyword)) {
        computation = type;
        known = true;
      }
    }
    if (!known) {
      errorAt("Invalid yDir auto attribute value " + value +
                  ", expected: max_ptr_duration, min_slew_before or min_slew_after",
              traceLine(node, true));
      context("When parsing Y-direction auto attribute value");
      context(kInPowerOptimised);
      read = false;
    }
  }
  return read;
}

// Relative to the block start; in timeline mode the pattern starts at an
// absolute or event-based time, kept for the block instance, and the block
// must have a start time.
bool FDXmlParserZorix::readOffsetStartTime(const XmlNode* node, double& relative) {
  double time = 0.0;
  if (!parseTimeNode(node, parseOption, extEventTimeline, time)) {
    context("When parsing startTime parameter value");
    return false;
  }
  if (parseOption != TIMELINE_MODE) {
    relative = time;
    return true;
  }
  return compositeStartFromBlockStart(node, time, false, relative);
}

}  // namespace sims
