#include "attitude/config/MathUtils.h"
#include "attitude/config/StringUtils.h"
#include "attitude/pointing/DirectionDefinition.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/xml/FDXmlHandler.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace sims {

namespace {

using Node = FDXmlHandler::XmlNode;

enum class Operator { NONE, DERIVATIVE, CROSS, PROJECTION };

// The parameters of one direction element; a dropped parameter is null and is
// neither tested again nor read.
struct DirectionParameters {
  const Node* x = nullptr;
  const Node* y = nullptr;
  const Node* z = nullptr;
  const Node* lon = nullptr;
  const Node* lat = nullptr;
  const Node* origin = nullptr;
  const Node* target = nullptr;
  const Node* axis = nullptr;
  const Node* rotationAxis = nullptr;
  const Node* rotationAngle = nullptr;
  const Node* firstVector = nullptr;
  const Node* secondVector = nullptr;
  const Node* normalVector = nullptr;
  Operator op = Operator::NONE;

  bool any(std::initializer_list<const Node*> nodes) const {
    for (const Node* node : nodes) {
      if (node != nullptr) return true;
    }
    return false;
  }
  bool hasCoordinates() const { return any({x, y, z, lon, lat}); }
  bool hasSpherical() const { return any({lon, lat}); }
  bool hasOriginTarget() const { return any({origin, target}); }
  bool hasRotation() const { return any({axis, rotationAxis, rotationAngle}); }
  bool hasVectors() const { return any({firstVector, secondVector}); }
  void dropCoordinates() { x = y = z = lon = lat = nullptr; }
  void dropSpherical() { lon = lat = nullptr; }
  void dropOriginTarget() { origin = target = nullptr; }
  void dropRotation() { axis = rotationAxis = rotationAngle = nullptr; }
  void dropVectors() { firstVector = secondVector = nullptr; }
  void dropAll() {
    dropCoordinates();
    dropOriginTarget();
    dropRotation();
    dropVectors();
    normalVector = nullptr;
  }
};

// What may stand beside the parameters of one kind of direction.
enum Group { COORDINATES, SPHERICAL, ORIGIN_TARGET, ROTATION, CROSS, PROJECTION };

struct Mandatory {
  const Node* DirectionParameters::*member;
  const char* name;
};

struct KindRules {
  const char* invalidParameters;
  const char* missingParameter;
  bool frameRefused;
  const char* frameMessage;
  std::initializer_list<Group> refused;
  std::initializer_list<Mandatory> mandatory;
};

const Mandatory kX{&DirectionParameters::x, "X-coordinate parameter is mandatory here"};
const Mandatory kY{&DirectionParameters::y, "Y-coordinate parameter is mandatory here"};
const Mandatory kZ{&DirectionParameters::z, "Z-coordinate parameter is mandatory here"};
const Mandatory kLon{&DirectionParameters::lon, "Longitude parameter is mandatory here"};
const Mandatory kLat{&DirectionParameters::lat, "Latitude parameter is mandatory here"};
const Mandatory kOrigin{&DirectionParameters::origin, "Origin parameter is mandatory here"};
const Mandatory kTarget{&DirectionParameters::target, "Target parameter is mandatory here"};
const Mandatory kAxis{&DirectionParameters::axis, "Axis parameter is mandatory here"};
const Mandatory kRotationAxis{&DirectionParameters::rotationAxis, "Rotation axis parameter is mandatory here"};
const Mandatory kRotationAngle{&DirectionParameters::rotationAngle, "Rotation angle parameter is mandatory here"};

const KindRules kRotatedRules{"Invalid parameters for rotated direction vector",
                              "Missing parameter for rotated direction vector",
                              true,
                              "No frame allowed on rotated direction vector",
                              {COORDINATES, ORIGIN_TARGET, CROSS, PROJECTION},
                              {kAxis, kRotationAxis, kRotationAngle}};
const KindRules kCartesianRules{"Invalid parameters for cartesian coordinates",
                                "Missing parameter for cartesian coordinates",
                                false,
                                "Frame mandatory on cartesian coordinates",
                                {SPHERICAL, ORIGIN_TARGET, ROTATION, CROSS, PROJECTION},
                                {kX, kY, kZ}};
const KindRules kSphericalRules{"Invalid parameters for spherical coordinates",
                                "Missing parameter for spherical coordinates",
                                false,
                                "Frame mandatory on spherical coordinates",
                                {ORIGIN_TARGET, ROTATION, CROSS, PROJECTION},
                                {kLon, kLat}};
const KindRules kOriginTargetRules{"Invalid parameters for origin and target",
                                   "Missing parameter for origin and target",
                                   true,
                                   "No frame allowed on origin and target",
                                   {ROTATION, CROSS, PROJECTION},
                                   {kOrigin, kTarget}};

// The info lines of a refused group, in order; none when it is absent.
std::vector<const char*> groupInfos(Group group, const DirectionParameters& p) {
  std::vector<const char*> infos;
  switch (group) {
    case COORDINATES:
      if (p.hasCoordinates()) infos.push_back("Coordinates parameters not allowed here");
      break;
    case SPHERICAL:
      if (p.hasSpherical()) infos.push_back("Spherical coordinates parameters not allowed here");
      break;
    case ORIGIN_TARGET:
      if (p.hasOriginTarget()) infos.push_back("Origin and target parameters not allowed here");
      if (p.op == Operator::DERIVATIVE) infos.push_back("Derivative operator not allowed here");
      break;
    case ROTATION:
      if (p.hasRotation()) infos.push_back("Rotated direction vector parameters not allowed here");
      break;
    case CROSS:
      if (p.hasVectors()) infos.push_back("Cross product direction vector parameters not allowed here");
      if (p.op == Operator::CROSS) infos.push_back("Cross product operator not allowed here");
      break;
    case PROJECTION:
      if (p.hasVectors() || p.normalVector != nullptr) {
        infos.push_back("Project vector to plane direction or normal vector parameters not allowed here");
      }
      if (p.op == Operator::PROJECTION) infos.push_back("Project vector to plane operator not allowed here");
      break;
  }
  return infos;
}

void dropGroup(Group group, DirectionParameters& p) {
  switch (group) {
    case COORDINATES:
      p.dropCoordinates();
      break;
    case SPHERICAL:
      p.dropSpherical();
      break;
    case ORIGIN_TARGET:
      p.dropOriginTarget();
      break;
    case ROTATION:
      p.dropRotation();
      break;
    case CROSS:
      p.dropVectors();
      break;
    case PROJECTION:
      p.dropVectors();
      p.normalVector = nullptr;
      break;
  }
}

}  // namespace

const FDXmlHandler::SubDefList& FDXmlHandler::directionAttributes() {
  static const SubDefList attributes = {
      {"name", SUB_OPTIONAL}, {"ref", SUB_OPTIONAL}, {"frame", SUB_OPTIONAL}, {"operator", SUB_OPTIONAL}};
  return attributes;
}

const FDXmlHandler::SubDefList& FDXmlHandler::directionChildren() {
  static const SubDefList children = {{"x", SUB_OPTIONAL},           {"y", SUB_OPTIONAL},
                                      {"z", SUB_OPTIONAL},           {"lon", SUB_OPTIONAL},
                                      {"lat", SUB_OPTIONAL},         {"origin", SUB_OPTIONAL},
                                      {"target", SUB_OPTIONAL},      {"axis", SUB_OPTIONAL},
                                      {"rotationAxis", SUB_OPTIONAL}, {"rotationAngle", SUB_OPTIONAL},
                                      {"dirVector", SUB_REPEATABLE}, {"normalVector", SUB_OPTIONAL}};
  return children;
}

// One direction element. Every problem is reported and reading goes on; the
// setters run only while nothing failed, and a later setter replaces what an
// earlier one stored.
bool FDXmlHandler::parseDirectionDef(const XmlNode* node, DirectionDefinition& definition) {
  const std::string contextText = definitionContext("direction");
  NestingGuard nesting(definitionDepth);
  if (nesting.tooDeep()) {
    reportNestingTooDeep(node, contextText);
    return false;
  }
  bool failed = !checkNode(node, directionAttributes(), directionChildren(), DATA_NONE);
  bool rotate = false;
  if (!readDefinitionHead(node, "Direction", definition, contextText, failed, "rotate", &rotate)) return false;
  const XmlAttribute* ref = getAttribute(node, "ref");

  DirectionParameters p;
  const XmlAttribute* frame = getAttribute(node, "frame");
  const XmlAttribute* operatorAttribute = getAttribute(node, "operator");
  p.x = getChild(node, "x");
  p.y = getChild(node, "y");
  p.z = getChild(node, "z");
  p.lon = getChild(node, "lon");
  p.lat = getChild(node, "lat");
  p.origin = getChild(node, "origin");
  p.target = getChild(node, "target");
  p.axis = getChild(node, "axis");
  p.rotationAxis = getChild(node, "rotationAxis");
  p.rotationAngle = getChild(node, "rotationAngle");
  p.normalVector = getChild(node, "normalVector");
  const std::vector<const XmlNode*> vectors = getChildren(node, "dirVector");
  if (!vectors.empty()) p.firstVector = vectors[0];
  if (vectors.size() > 1) p.secondVector = vectors[1];
  if (vectors.size() > 2) {
    errorAt("Maximum two direction vector elements allowed as parameters", traceLine(node, false));
    failed = true;
  }

  if (operatorAttribute != nullptr) {
    std::string text;
    if (!parseString(operatorAttribute, text)) {
      failed = true;
    } else {
      const struct {
        const char* keyword;
        Operator op;
        const char* refusal;
      } operators[] = {{"derivative", Operator::DERIVATIVE, "Derivative operator not allowed"},
                       {"cross", Operator::CROSS, "Cross product operator not allowed"},
                       {"proj_vector_to_plane", Operator::PROJECTION, "Project vector to plane operator not allowed"}};
      bool known = false;
      for (const auto& entry : operators) {
        if (known || !attributeValueIs(text, entry.keyword)) continue;
        known = true;
        if (parseType == USER_DEFINITIONS || parseType == TIMELINE_BLOCKS) {
          errorAt(entry.refusal, traceLine(operatorAttribute, true));
          context("Not allowed in user definitions or timeline blocks");
          failed = true;
        } else {
          p.op = entry.op;
        }
      }
      if (!known) {
        errorAt("Invalid operator " + text, traceLine(operatorAttribute, true));
        failed = true;
      }
    }
  }

  // The tests of one kind: its frame rule, the groups it refuses, its mandatory elements.
  auto kindTests = [&](const KindRules& rules, int place) {
    if (rules.frameRefused && frame != nullptr) {
      errorAt(rules.frameMessage, traceLine(frame, false));
      failed = true;
    } else if (!rules.frameRefused && frame == nullptr) {
      errorAt(rules.frameMessage, traceLine(node, false));
      failed = true;
    }
    const DirectionParameters before = p;
    for (Group group : rules.refused) {
      const std::vector<const char*> infos = groupInfos(group, before);
      if (infos.empty()) continue;
      errorAt(rules.invalidParameters, place);
      for (const char* info : infos) context(info);
      failed = true;
    }
    for (Group group : rules.refused) dropGroup(group, p);
    for (const Mandatory& element : rules.mandatory) {
      if (p.*element.member != nullptr) continue;
      errorAt(rules.missingParameter, place);
      context(element.name);
      failed = true;
    }
  };

  const int elementLine = traceLine(node, false);
  bool hasFrame = false;
  int frameId = -1;
  if (rotate) {
    kindTests(kRotatedRules, traceLine(ref, true));
  } else if (ref != nullptr) {
    if (frame != nullptr) {
      errorAt("No frame allowed when reference given", traceLine(frame, false));
      failed = true;
    }
    if (operatorAttribute != nullptr) {
      errorAt("No operator allowed when reference given", traceLine(operatorAttribute, false));
      failed = true;
    }
    if (parseType != TIMELINE_BLOCKS) {
      const bool extra = p.hasCoordinates() || p.hasOriginTarget() || p.hasRotation() ||
                         (p.hasVectors() && p.op == Operator::CROSS) ||
                         ((p.hasVectors() || p.normalVector != nullptr) && p.op == Operator::PROJECTION);
      const DirectionParameters kept = p;
      p.dropAll();
      if (extra) {
        errorAt("No elements allowed when reference given 1", traceLine(ref, false));
        failed = true;
      } else {
        p.firstVector = kept.firstVector;
        p.secondVector = kept.secondVector;
        p.normalVector = kept.normalVector;
      }
    }
  } else {
    if (p.any({p.x, p.y, p.z})) kindTests(kCartesianRules, elementLine);
    if (p.hasSpherical()) kindTests(kSphericalRules, elementLine);
    if (p.hasOriginTarget()) {
      kindTests(kOriginTargetRules, elementLine);
      frame = nullptr;
    }
    if (p.hasVectors()) {
      if (frame != nullptr) {
        errorAt("No frame allowed on cross product direction vector", traceLine(frame, false));
        failed = true;
      }
      if (p.op == Operator::CROSS && p.secondVector == nullptr) {
        errorAt("Missing parameter(s) for cross product direction vector", elementLine);
        context("Two direction vector parameters are mandatory here");
        failed = true;
      }
      frame = nullptr;
    }
    if (p.hasVectors() || p.normalVector != nullptr) {
      if (frame != nullptr) {
        errorAt("No frame allowed on project vector to plane direction vector", traceLine(frame, false));
        failed = true;
      }
      if (p.op == Operator::PROJECTION && (p.firstVector == nullptr || p.normalVector == nullptr)) {
        errorAt("Missing parameter(s) for project vector to plane direction vector", elementLine);
        context("A direction vector and a normal vector parameters are mandatory here");
        failed = true;
      }
    } else if (frame != nullptr) {
      std::string frameName;
      if (!parseString(frame, frameName)) {
        failed = true;
      } else {
        hasFrame = true;
        if (environmentHandler == nullptr || !environmentHandler->getEnvFrameId(frameName, frameId)) {
          errorAt("Invalid coordinates frame " + frameName, traceLine(frame, true));
          failed = true;
        }
      }
    }
  }

  // A reading step: reads, or reports its info line and marks the failure.
  auto read = [&](bool ok, const char* info) {
    if (!ok) {
      context(info);
      failed = true;
    }
  };
  if (!rotate && p.x != nullptr && p.y != nullptr && p.z != nullptr) {
    double vector[3] = {0.0, 0.0, 0.0};
    read(parseRealValue(p.x, UNIT_NONE, vector[0]), "When parsing direction X-coordinate");
    read(parseRealValue(p.y, UNIT_NONE, vector[1]), "When parsing direction Y-coordinate");
    read(parseRealValue(p.z, UNIT_NONE, vector[2]), "When parsing direction Z-coordinate");
    if (!failed) {
      const double length = MathUtils::normaliseVector(vector);
      if (length <= 0.0) {
        errorAt("Cartesian coordinates cannot be zero length vector", elementLine);
        failed = true;
      } else if (!std::isfinite(length)) {
        errorAt("Invalid Cartesian coordinates vector", elementLine);
        failed = true;
      } else if (hasFrame) {
        definition.setCoordinates(vector[0], vector[1], vector[2], frameId);
      }
    }
  }
  if (!rotate && p.lon != nullptr && p.lat != nullptr) {
    double longitude = 0.0;
    double latitude = 0.0;
    read(parseRealValue(p.lon, UNIT_ANGLE, longitude), "When parsing direction longitude value");
    read(parseRealValue(p.lat, UNIT_ANGLE, latitude), "When parsing direction latitude value");
    if (!failed && hasFrame) definition.setCoordinates(longitude, latitude, frameId);
  }

  // Definitions nested in a definition of a definitions document need no name.
  const bool wasInside = insideDefinition;
  auto enterNested = [&]() {
    if (parseType == FIXED_DEFINITIONS || parseType == USER_DEFINITIONS) insideDefinition = true;
  };
  if (p.origin != nullptr && p.target != nullptr) {
    PositionDefinition origin(registry);
    PositionDefinition target(registry);
    enterNested();
    read(parsePositionDef(p.origin, origin), "When parsing direction origin element");
    read(parsePositionDef(p.target, target), "When parsing direction target element");
    insideDefinition = wasInside;
    if (!failed) definition.setOriginTarget(origin, target, p.op == Operator::DERIVATIVE);
  }
  if (p.axis != nullptr && p.rotationAxis != nullptr && p.rotationAngle != nullptr) {
    DirectionDefinition axis(registry);
    DirectionDefinition rotationAxis(registry);
    enterNested();
    read(parseDirectionDef(p.axis, axis), "When parsing direction axis element");
    read(parseDirectionDef(p.rotationAxis, rotationAxis), "When parsing direction rotation axis element");
    insideDefinition = wasInside;
    double angle = 0.0;
    read(parseRealValue(p.rotationAngle, UNIT_ANGLE, angle), "When parsing direction rotation angle");
    if (!failed) definition.setRotatedDirVec(axis, rotationAxis, angle);
  }
  // Two direction vectors combine under the operator: cross product or projection.
  auto combine = [&](const XmlNode* first, const XmlNode* second, const char* firstInfo, const char* secondInfo,
                     Operator expected) {
    DirectionDefinition a(registry);
    DirectionDefinition b(registry);
    enterNested();
    read(parseDirectionDef(first, a), firstInfo);
    read(parseDirectionDef(second, b), secondInfo);
    insideDefinition = wasInside;
    if (failed) return;
    if (p.op != expected) {
      errorAt("Invalid operator or no operator defined", elementLine);
      context("When parsing direction vectors");
      failed = true;
    } else if (expected == Operator::CROSS) {
      definition.setCrossDirVec(a, b);
    } else {
      definition.setProjVecToPlaneDirVec(a, b);
    }
  };
  if (p.firstVector != nullptr && p.secondVector != nullptr) {
    combine(p.firstVector, p.secondVector, "When parsing first direction vector element",
            "When parsing second direction vector element", Operator::CROSS);
  }
  if (p.firstVector != nullptr && p.normalVector != nullptr) {
    combine(p.firstVector, p.normalVector, "When parsing direction vector element", "When parsing normal vector element",
            Operator::PROJECTION);
  }

  if (failed) context(contextText);
  return !failed;
}

}  // namespace sims
