#include "attitude/config/StringUtils.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/xml/FDXmlHandler.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

std::string FDXmlHandler::definitionContext(const char* kind) const {
  static const char* const contexts[] = {"fixed ", "user defined ", "predefined block ", "timeline block ", "event "};
  const std::string qualifier = parseType >= FIXED_DEFINITIONS && parseType <= EVENT_DEFINITIONS ? contexts[parseType] : "";
  return "When parsing " + qualifier + kind + " definition";
}

bool FDXmlHandler::readDefinitionName(const XmlNode* node, const char* kind, NamedReference& definition) const {
  const XmlAttribute* name = getAttribute(node, "name");
  const std::string head = kind;
  if (name == nullptr) {
    if ((parseType == FIXED_DEFINITIONS || parseType == USER_DEFINITIONS) && !insideDefinition) {
      errorAt(head + " name mandatory on " + (parseType == FIXED_DEFINITIONS ? "fixed" : "user") + " definition",
              traceLine(node, false));
      return false;
    }
    return true;
  }
  const char* refusal = nullptr;
  if (parseType == TIMELINE_BLOCKS) {
    refusal = " name not allowed in timeline block";
  } else if (parseType == PREDEFINED_BLOCKS) {
    refusal = " name not allowed in predefined block";
  } else if (parseType == EVENT_DEFINITIONS) {
    refusal = " name not allowed in event definition";
  } else if (insideDefinition) {
    refusal = " name not allowed inside definition";
  }
  if (refusal != nullptr) {
    errorAt(head + refusal, traceLine(name, false));
    return false;
  }
  std::string text;
  if (!parseString(name, text)) return false;
  definition.setCurrentName(text);
  return true;
}

bool FDXmlHandler::readDefinitionHead(const XmlNode* node, const char* kind, NamedReference& definition,
                                      const std::string& contextText, bool& failed, const char* keyword,
                                      bool* isKeyword) const {
  if (!readDefinitionName(node, kind, definition)) failed = true;
  const XmlAttribute* ref = getAttribute(node, "ref");
  if (ref != nullptr) {
    std::string reference;
    if (!parseString(ref, reference)) {
      context(contextText);
      return false;
    }
    const bool matches = keyword != nullptr && attributeValueIs(reference, keyword);
    if (isKeyword != nullptr) *isKeyword = matches;
    if (!matches) definition.setReferenceName(reference);
  }
  if (parseType == FIXED_DEFINITIONS) definition.setIsPredefined(true);
  return true;
}

// Positions are given on the target body only: the attribute must name its
// frame or the body itself (letter case aside).
bool FDXmlHandler::namesTarget(const XmlAttribute* attribute, const std::string& targetName, const char* invalid,
                               const char* allowed) const {
  std::string text;
  if (!parseString(attribute, text)) return false;
  if (StringUtils::equals(text, targetName, false)) return true;
  errorAt(invalid + text, traceLine(attribute, true));
  context(allowed + targetName + " allowed here");
  return false;
}

void FDXmlHandler::reportNestingTooDeep(const XmlNode* node, const std::string& contextText) const {
  errorAt("Definitions nested too deeply", traceLine(node, false));
  context("At most " + std::to_string(MAX_DEFINITION_NESTING) + " definitions may be nested inside each other");
  context(contextText);
}

bool FDXmlHandler::parsePositionDef(const XmlNode* node, PositionDefinition& definition) const {
  const std::string contextText = definitionContext("position");
  NestingGuard nesting(definitionDepth);
  if (nesting.tooDeep()) {
    reportNestingTooDeep(node, contextText);
    return false;
  }
  bool failed = !checkNode(node, {{"name", SUB_OPTIONAL}, {"ref", SUB_OPTIONAL}},
                           {{"position", SUB_OPTIONAL}, {"origin", SUB_OPTIONAL}}, DATA_NONE);
  if (!readDefinitionHead(node, "Position", definition, contextText, failed)) return false;
  const XmlAttribute* ref = getAttribute(node, "ref");
  const XmlNode* position = getChild(node, "position");
  const XmlNode* origin = getChild(node, "origin");
  if (ref != nullptr) {
    if (position != nullptr || origin != nullptr) {
      errorAt("No elements allowed when reference given", traceLine(ref, false));
      context("Position and origin are not allowed here");
      failed = true;
    }
  } else if (position == nullptr) {
    errorAt("Missing position element in position definition", traceLine(node, false));
    failed = true;
  } else {
    using Type = PositionDefinition::PositionType_e;
    Type kind = Type::UNDEFINED;
    if (!parseCoordSystem(position, kind)) failed = true;
    if (kind == Type::LANDMARK_XYZ) {
      double xyz[3] = {0.0, 0.0, 0.0};
      int frameId = 0;
      const bool coordinatesRead = parseRectangularCoord(position, xyz[0], xyz[1], xyz[2], frameId);
      if (origin == nullptr) {
        errorAt("Missing origin element in position definition", traceLine(node, false));
        failed = true;
      } else {
        int originId = 0;
        if (!parseOriginNode(origin, originId)) failed = true;
        if (!coordinatesRead) failed = true;
        if (!failed) definition.setLandmark(originId, frameId, xyz);
      }
    } else if (kind == Type::LANDMARK_SPH) {
      double longitude = 0.0;
      double latitude = 0.0;
      double altitude = 0.0;
      std::string surfaceName;
      if (!parseSphericalCoord(position, longitude, latitude, altitude, surfaceName)) failed = true;
      if (origin != nullptr) {
        // The origin of a spherical landmark is the surface's own centre.
        errorAt("Origin is not allowed here", traceLine(origin, false));
        failed = true;
      } else if (!failed) {
        SurfaceDefinition surface(registry);
        surface.setReferenceName(surfaceName);
        definition.setLandmark(surface, longitude, latitude, altitude);
      }
    }
  }
  if (failed) context(contextText);
  return !failed;
}

bool FDXmlHandler::parseCoordSystem(const XmlNode* node, PositionDefinition::PositionType_e& positionType) const {
  const bool checked = checkNode(node, {{"frame", SUB_OPTIONAL}, {"surface", SUB_OPTIONAL}},
                                 {{"x", SUB_OPTIONAL},
                                  {"y", SUB_OPTIONAL},
                                  {"z", SUB_OPTIONAL},
                                  {"lon", SUB_OPTIONAL},
                                  {"lat", SUB_OPTIONAL},
                                  {"altitude", SUB_OPTIONAL}},
                                 DATA_NONE);
  const bool hasFrame = getAttribute(node, "frame") != nullptr;
  const bool hasSurface = getAttribute(node, "surface") != nullptr;
  using Type = PositionDefinition::PositionType_e;
  positionType = hasSurface ? Type::LANDMARK_SPH : hasFrame ? Type::LANDMARK_XYZ : Type::UNDEFINED;
  return checked && !(hasFrame && hasSurface);
}

bool FDXmlHandler::parseRectangularCoord(const XmlNode* node, double& x, double& y, double& z, int& frameId) const {
  bool failed = !checkNode(node, {{"frame", SUB_MANDATORY}},
                           {{"x", SUB_MANDATORY}, {"y", SUB_MANDATORY}, {"z", SUB_MANDATORY}}, DATA_NONE);
  const XmlAttribute* frame = getAttribute(node, "frame");
  if (frame != nullptr) {
    std::string frameName;
    if (environmentHandler == nullptr || !environmentHandler->getTargetFrameId(frameId)) {
      context("Getting target frame to parse position");
      return false;
    }
    if (!environmentHandler->getEnvFrameName(frameId, frameName)) {
      context("Getting target frame name to parse position");
      return false;
    }
    if (!namesTarget(frame, frameName, "Invalid position frame ", "Only frame ")) failed = true;
  }
  const struct {
    const char* name;
    const char* contextText;
    double* value;
  } coordinates[] = {{"x", "When parsing position X-coordinate", &x},
                     {"y", "When parsing position Y-coordinate", &y},
                     {"z", "When parsing position Z-coordinate", &z}};
  for (const auto& coordinate : coordinates) {
    const XmlNode* child = getChild(node, coordinate.name);
    if (child != nullptr && !parseRealValue(child, UNIT_DISTANCE, *coordinate.value)) {
      context(coordinate.contextText);
      failed = true;
    }
  }
  return !failed;
}

bool FDXmlHandler::parseOriginNode(const XmlNode* node, int& originId) const {
  bool failed = !checkNode(node, {{"ref", SUB_MANDATORY}}, {}, DATA_NONE);
  const XmlAttribute* ref = getAttribute(node, "ref");
  if (ref != nullptr) {
    std::string objectName;
    if (environmentHandler == nullptr || !environmentHandler->getTargetObjectId(originId)) {
      context("Getting target object to parse position origin");
      return false;
    }
    if (!environmentHandler->getEnvObjectName(originId, objectName)) {
      context("Getting target object name to parse position origin");
      return false;
    }
    if (!namesTarget(ref, objectName, "Invalid origin reference ", "Only origin reference ")) failed = true;
  }
  return !failed;
}

bool FDXmlHandler::parseSphericalCoord(const XmlNode* node, double& longitude, double& latitude, double& altitude,
                                       std::string& surfaceName) const {
  bool failed = !checkNode(node, {{"surface", SUB_MANDATORY}},
                           {{"lon", SUB_MANDATORY}, {"lat", SUB_MANDATORY}, {"altitude", SUB_OPTIONAL}}, DATA_NONE);
  const XmlAttribute* surface = getAttribute(node, "surface");
  if (surface != nullptr && !parseString(surface, surfaceName)) {
    context("When parsing surface definition reference name");
    failed = true;
  }
  const XmlNode* lon = getChild(node, "lon");
  const XmlNode* lat = getChild(node, "lat");
  if (lon != nullptr && lat != nullptr) {
    if (!parseRealValue(lon, UNIT_ANGLE, longitude)) {
      context("When parsing direction longitude value");
      failed = true;
    }
    if (!parseRealValue(lat, UNIT_ANGLE, latitude)) {
      context("When parsing direction latitude value");
      failed = true;
    }
  }
  const XmlNode* height = getChild(node, "altitude");
  if (height != nullptr && !parseRealValue(height, UNIT_DISTANCE, altitude)) {
    context("When parsing altitude value");
    failed = true;
  }
  return !failed;
}

}  // namespace sims
