#include "attitude/pointing/PointingConstants.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/xml/FDXmlParserTaq.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using TimeRef = BlockDefinition::TimeRef_e;
using RefType = BlockDefinition::RefType_e;

// The sphere that stands for Mars under the nadir modes, metres.
constexpr double kMarsRadius = 3397520.0;

// The Sun-tracking modes align spacecraft +Z with their fixed inertial
// direction, the requests' own ecliptic pole (not the precise one of GSEP).
bool setSunTrackingDirection(DirectionDefinition& direction) {
  return direction.setCoordinates(kSunTrackingDirection[0], kSunTrackingDirection[1], kSunTrackingDirection[2],
                                  "EME2000");
}

}  // namespace

bool FDXmlParserTaq::setAzimuthPhaseAngle(const XmlNode* node, const DirectionDefinition& scAxis,
                                          const DirectionDefinition& second, bool inverted,
                                          BlockDefinition& definition) {
  double azimuth = 0.0;
  if (!parseAngle(node, azimuth)) {
    context("When parsing azi angle parameter");
    return false;
  }
  return inverted ? definition.setPhaseAngleAlignAxisInverted(scAxis, second, azimuth, false)
                  : definition.setPhaseAngleAlignAxis(scAxis, second, azimuth, false);
}

bool FDXmlParserTaq::parseSunTrackingAziNode(const XmlNode* node, BlockDefinition& definition) {
  DirectionDefinition scAxis(registry);
  DirectionDefinition pole(registry);
  return scAxis.setCoordinates(0.0, 0.0, 1.0, "SC") && setSunTrackingDirection(pole) &&
         setAzimuthPhaseAngle(node, scAxis, pole, false, definition);
}

// Spacecraft +Z towards the direction from Mars to the spacecraft.
bool FDXmlParserTaq::parseOccultationAziNode(const XmlNode* node, BlockDefinition& definition) {
  DirectionDefinition scAxis(registry);
  PositionDefinition mars(registry);
  if (!scAxis.setCoordinates(0.0, 0.0, 1.0, "SC") || !objectPosition(marsObjectId, "MARS", traceLine(node, false), mars)) {
    return false;
  }
  DirectionDefinition fromMars(registry);
  fromMars.setOriginTarget(mars, spacecraftPosition(), false);
  return setAzimuthPhaseAngle(node, scAxis, fromMars, false, definition);
}

// Spacecraft +X inversely aligned with the ground track over the Mars surface.
bool FDXmlParserTaq::parseAziNode(const XmlNode* node, BlockDefinition& definition) {
  DirectionDefinition scAxis(registry);
  if (!scAxis.setCoordinates(1.0, 0.0, 0.0, "SC")) return false;
  DirectionDefinition groundTrack(registry);
  groundTrack.setGTrackDirVec(spacecraftPosition(), getMarsSurface());
  return setAzimuthPhaseAngle(node, scAxis, groundTrack, true, definition);
}

bool FDXmlParserTaq::parseNadirYawSuspAziNode(const XmlNode* node, BlockDefinition& definition) {
  return parseAziNode(node, definition);
}

bool FDXmlParserTaq::parseNadirGroundTrackAziNode(const XmlNode* node, BlockDefinition& definition) {
  return parseAziNode(node, definition);
}

// The azimuth, and what the roll is fixed at: a time in the block, a height
// of the Sun line over Mars, or its minimum height. A second choice fails the
// element: it is an error, not a note.
bool FDXmlParserTaq::parseSunTrackingFixRollNode(const XmlNode* node, BlockDefinition& definition) {
  bool failed = !checkNode(node, {},
                           {{"azi", SUB_MANDATORY},
                            {"refTime", SUB_OPTIONAL},
                            {"refHeight", SUB_OPTIONAL},
                            {"minHeight", SUB_OPTIONAL}},
                           DATA_NONE);
  double azimuth = 0.0;
  double relativeTime = 0.0;
  TimeRef timeRef = TimeRef::NONE;
  double height = 0.0;
  RefType refType = RefType::NONE;
  const XmlNode* azi = getChild(node, "azi");
  if (azi != nullptr && !parseAngle(azi, azimuth)) {
    context("When parsing azi angle parameter");
    return false;
  }
  const XmlNode* refTime = getChild(node, "refTime");
  if (refTime != nullptr) {
    if (!parseSunTrackingFixRollRelTimeNode(refTime, timeRef, relativeTime)) {
      context("When parsing reference time attribute");
      return false;
    }
    refType = RefType::REF_TIME;
  }
  if (const XmlNode* refHeight = getChild(node, "refHeight")) {
    if (refTime != nullptr) {
      errorAt("Cannot define refTime and refHeight at the same time", traceLine(refHeight, false));
      return false;
    }
    if (!parseDistance(refHeight, height)) return false;
    refType = RefType::REF_HEIGHT;
  }
  if (const XmlNode* minHeight = getChild(node, "minHeight")) {
    if (refType == RefType::REF_TIME || refType == RefType::REF_HEIGHT) {
      errorAt("Cannot define minHeight together with refTime or refHeight", traceLine(minHeight, false));
      return false;
    }
    refType = RefType::MIN_HEIGHT;
  }
  if (!setSunTrackingFixRoll(relativeTime, timeRef, refType, azimuth, height, definition)) failed = true;
  return !failed;
}

bool FDXmlParserTaq::parseSunTrackingFixRollRelTimeNode(const XmlNode* node, TimeRef& timeRef, double& relativeTime) {
  if (!checkNode(node, {{"ref", SUB_MANDATORY}, {"units", SUB_MANDATORY}}, {}, DATA_ONE)) return false;
  double value = 0.0;
  if (!parseRealValueFixRoll(node, UNIT_DELTA_TIME, value)) return false;
  if (value < 0.0) {
    errorAt("Negative time not allowed", traceLine(node, true));
    return false;
  }
  // Compared to the letter, unlike the other names of the grammar.
  const XmlAttribute* ref = getAttribute(node, "ref");
  const std::string kind = textOf(ref);
  const std::pair<const char*, TimeRef> kinds[] = {
      {"blockStart", TimeRef::BLOCK_START}, {"blockCenter", TimeRef::BLOCK_CENTER}, {"blockEnd", TimeRef::BLOCK_END}};
  for (const auto& [word, reference] : kinds) {
    if (kind != word) continue;
    timeRef = reference;
    relativeTime = value;
    return true;
  }
  errorAt("Invalid delta time type: \"" + kind + "\"", traceLine(ref, true));
  return false;
}

// The fixed-roll parameters and the phase angle of the Sun-tracking azimuth
// reader; a refusal of either fails the attitude.
bool FDXmlParserTaq::setSunTrackingFixRoll(double relativeTime, TimeRef timeRef, RefType refType, double azimuth,
                                           double height, BlockDefinition& definition) {
  DirectionDefinition scAxis(registry);
  DirectionDefinition pole(registry);
  PositionDefinition mars(registry);
  if (!scAxis.setCoordinates(0.0, 0.0, 1.0, "SC") || !setSunTrackingDirection(pole) ||
      !objectPosition(marsObjectId, "MARS", 0, mars)) {
    return false;
  }
  DirectionDefinition nadir(registry);
  nadir.setOriginTarget(spacecraftPosition(), mars, false);
  if (!definition.setSunTrackingFixRoll(scAxis, nadir, azimuth, relativeTime, timeRef, height, refType)) {
    context("When setting Sun tracking fix roll");
    return false;
  }
  if (!definition.setPhaseAngleAlignAxis(scAxis, pole, azimuth, false)) {
    context("When setting phase angle");
    return false;
  }
  return true;
}

bool FDXmlParserTaq::parseRealValueFixRoll(const XmlNode* node, UnitType_e unitType, double& value) const {
  return parseRealValue(node, unitType, {{"ref", SUB_MANDATORY}, {"units", SUB_OPTIONAL}}, value);
}

// Built anew at each call from the environment's target body and its frame
// (which the environment reports when the setup lacks them).
SurfaceDefinition FDXmlParserTaq::getMarsSurface() const {
  int body = UNKNOWN_OBJECT;
  int frame = -1;
  if (environmentHandler != nullptr) {
    environmentHandler->getTargetObjectId(body);
    environmentHandler->getTargetFrameId(frame);
  }
  PositionDefinition origin(registry);
  origin.setObject(body);
  SurfaceDefinition surface(registry);
  surface.setOrigin(origin);
  surface.setFrame(frame);
  const double semiAxes[3] = {kMarsRadius, kMarsRadius, kMarsRadius};
  surface.setSemiAxis(semiAxes);
  surface.setDefaultEllipsoidAttitude();
  return surface;
}

bool FDXmlParserTaq::setDefaultBoresight(BlockDefinition& definition) {
  definition.resetBoresight();
  DirectionDefinition boresight(registry);
  return boresight.setCoordinates(0.0, -1.0, 0.0, "SC") && definition.setBoresight(boresight, true);
}

bool FDXmlParserTaq::getDefaultInertialTarget(DirectionDefinition& direction) {
  return direction.setCoordinates(0.0, 0.0, 1.0, "EME2000");
}

bool FDXmlParserTaq::getDefaultTrackTarget(PositionDefinition& position) {
  position.setReferenceName("Mars");
  return true;
}

}  // namespace sims
