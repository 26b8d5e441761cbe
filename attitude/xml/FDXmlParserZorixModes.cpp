/*
 * Turns an attitude element's pointing mode and its child elements into a pointing on a
 * BlockDefinition. A table gives the modes and the children and attributes they take.
 * readModeParameters gathers the children into a ModeParameters_s, and setPointingMode then hands
 * those values to the definition, so reading has to come before setting. Most faults only raise a
 * shared failed flag, which lets one pass report several of them. A target offset takes its
 * direction from an ordinary direction definition or from a ring reference built on the
 * environment's Jupiter and spacecraft.
 */
#include "attitude/pointing/BlockHandler.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/xml/FDXmlParserZorix.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using Mode = BlockDefinition::PointingMode_e;
using HeightType = SurfaceDefinition::LimbHeightType_e;

// The ring reference: the Jupiter-to-spacecraft direction in Jupiter's
// equatorial plane, turned about the pole. Compared with letter case.
const char kRingReference[] = "SC2Rings";
// Names the environment frame that is looked up for the pole, and appears in the error texts. The
// Jupiter object itself is identified by jupiterId, not by this string.
const char kJupiter[] = "JUPITER";

}  // namespace

// The table is built once, on the first call, and the returned reference stays valid afterwards.
// Most rows get their children through modeChildren, while capture and phaseAngle list theirs
// directly with their own mandatory and optional marks. SPICE has no children; its skipChecks
// attribute is read in setPointingMode.
const std::vector<FDXmlParserGen::PointingMode_s>& FDXmlParserZorix::pointingModes() const {
  static const std::vector<PointingMode_s> modes = {
      {"inertial", Mode::INERTIAL, false, false, "When parsing inertial pointing parameters",
       "When parsing inertial pointing parameters", modeChildren({"target"})},
      {"track", Mode::TRACK, false, false, "When parsing track pointing parameters",
       "When parsing track pointing parameters",
       modeChildren({"derPhaseAngle", "target", "targetOffset", "offsetXAxis", "offsetYAxis", "offsetZAxis",
                     "referenceDir"})},
      {"limb", Mode::LIMB, false, false, "When parsing limb pointing parameters", "When parsing limb pointing parameters",
       modeChildren({"targetDir", "height", "surface"})},
      {"velocity", Mode::VELOCITY, false, false, "When parsing velocity pointing parameters",
       "When setting velocity pointing parameters", modeChildren({})},
      {"specular", Mode::SPECULAR, false, false, "When parsing specular pointing parameters",
       "When parsing specular pointing parameters", modeChildren({"surface"})},
      {"terminator", Mode::TERMINATOR, false, false, "When parsing terminator pointing parameters",
       "When parsing terminator pointing parameters", modeChildren({"surface"})},
      {"illuminatedPoint", Mode::ILLUM_POINT, false, false, "When parsing illuminated point pointing parameters",
       "When parsing illuminated point parameters", modeChildren({"surface"})},
      {"capture", Mode::CAPTURE, false, false, "When parsing capture pointing parameters",
       "When parsing capture pointing time parameters",
       {{"captureTime", SUB_MANDATORY}, {"captureBlockRef", SUB_MANDATORY}}},
      {"phaseAngle", Mode::UNDEFINED, true, false, "When parsing derived phase angle parameters", "",
       {{"attitude", SUB_MANDATORY}, {"boresight", SUB_OPTIONAL}, {"phaseAngle", SUB_OPTIONAL}}},
      {"SPICE", Mode::SPICE, false, false, "When parsing SPICE pointing parameters", "", {},
       {{"skipChecks", SUB_OPTIONAL}}},
  };
  return modes;
}

// The mode's children in the order target, target direction, target offset,
// height, surface, capture time and captured block.
bool FDXmlParserZorix::readModeParameters(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& p,
                                          BlockDefinition&, bool& failed) {
  readTargetParameter(attitude, mode, p, failed);
  readTargetDirParameter(attitude, p, failed);
  // The null test comes first so that an absent targetOffset is never parsed; noteModeParameter is
  // still called and gets the null node.
  const XmlNode* offset = getChild(attitude, "targetOffset");
  noteModeParameter(offset, offset != nullptr && parseTargetOffsetNode(offset, p.offsetDirection, p.offsetDistance),
                    "When parsing target offset parameters", p.offsetGiven, failed);
  if (const XmlNode* height = getChild(attitude, "height")) readLimbHeight(height, p, failed);
  readSurfaceParameter(attitude, p, failed);
  const XmlNode* captureTime = getChild(attitude, "captureTime");
  if (captureTime != nullptr && !readRequestTime(captureTime, p.captureTime)) {
    context("When parsing capture time parameter");
    failed = true;
  }
  const XmlNode* captureBlock = getChild(attitude, "captureBlockRef");
  // An unreadable block reference ends the reading with false, whereas a bad capture time above
  // only raises failed.
  if (captureBlock != nullptr && !parseString(captureBlock, p.captureBlockName)) {
    context("When parsing capture block reference parameter");
    return false;
  }
  // True means only that the reading reached its end. The caller must also look at failed, which
  // may have been raised by an earlier child.
  return true;
}

void FDXmlParserZorix::readLimbHeight(const XmlNode* height, ModeParameters_s& p, bool& failed) {
  const char* heightContext = "When parsing Limb pointing height node";
  if (!checkNode(height, {{"units", SUB_OPTIONAL}}, {}, DATA_ONE)) {
    context(heightContext);
    failed = true;
    return;
  }
  // Without units the height is a distance.
  const UnitType_e unitType =
      getAttribute(height, "units") == nullptr ? UNIT_DISTANCE : getNodeUnitType(height, UNIT_NONE);
  bool read = false;
  // The unit chooses both the parser and the height type, so the two have to change together. A
  // unit that is neither angle nor distance leaves read false.
  if (unitType == UNIT_ANGLE) {
    read = parseAngle(height, p.height);
    p.heightType = HeightType::LIMB_HEIGHT_ANGLE;
  } else if (unitType == UNIT_DISTANCE) {
    read = parseDistance(height, p.height);
    p.heightType = HeightType::LIMB_HEIGHT_DISTANCE;
  }
  // heightGiven is raised only once a value has been read. heightType may already be set when the
  // read fails, so it says nothing by itself about whether there is a height.
  if (read) {
    p.heightGiven = true;
    return;
  }
  errorAt("Unsupported units attribute value", traceLine(height, false));
  context(heightContext);
  failed = true;
}

// Handles track, capture and SPICE here and leaves the other modes to the base class. The line of
// the ref attribute is fetched once and used to place the messages about a rejected setting.
bool FDXmlParserZorix::setPointingMode(const PointingMode_s& mode, const XmlNode* attitude, ModeParameters_s& p,
                                       BlockDefinition& definition) {
  const int refLine = traceLine(getAttribute(attitude, "ref"), false);
  switch (mode.mode) {
    case Mode::TRACK: {
      const bool set = p.offsetGiven ? definition.setTrackPointing(p.targetPosition, p.offsetDirection,
                                                                   p.offsetDistance)
                                     : definition.setTrackPointing(p.targetPosition);
      if (!set) infoAt(mode.setterContext, refLine);
      // Recorded even when the pointing was refused. offsetGiven is passed twice because the
      // direction and distance of an offset are read together from one targetOffset element.
      definition.setTrackParamsDefined(p.targetGiven, p.offsetGiven, p.offsetGiven);
      return set;
    }
    case Mode::CAPTURE: {
      // A refused capture time does not end the case: the block reference is still resolved, so
      // both faults can be reported in one run. The result is kept in set and returned at the end.
      const bool set = definition.setCapturePointing(p.captureTime, nullptr, false);
      if (!set) infoAt(mode.setterContext, refLine);
      // The captured block is a predefined block, which the block handler owns.
      BlockDefinition* captured =
          blockHandler != nullptr ? blockHandler->getBlockDefinition(p.captureBlockName) : nullptr;
      if (captured == nullptr) {
        errorAt("Cannot resolve block definition " + p.captureBlockName,
                traceLine(getChild(attitude, "captureBlockRef"), true));
      }
      // The null test must stay first, since it keeps an unresolved block from reaching
      // setCaptureBlockDef.
      if (captured == nullptr || !definition.setCaptureBlockDef(captured, nullptr)) {
        infoAt("When parsing capture pointing block reference parameters", refLine);
        return false;
      }
      return set;
    }
    case Mode::SPICE: {
      // An absent attribute means false, so checks are skipped only on request. A value that is
      // not a boolean fails the mode before any SPICE pointing is set.
      bool skipChecks = false;
      const XmlAttribute* skip = getAttribute(attitude, "skipChecks");
      if (skip != nullptr && !parseBoolean(skip, skipChecks)) {
        context("When parsing skipChecks attribute of SPICE pointing");
        return false;
      }
      return definition.setSPICEPointing(skipChecks);
    }
    default:
      return FDXmlParserGen::setPointingMode(mode, attitude, p, definition);
  }
}

// Goes on after each fault so that a bad direction and a bad distance are both reported. On false,
// either output may already have been written, so callers should not use them.
bool FDXmlParserZorix::parseTargetOffsetNode(const XmlNode* node, DirectionDefinition& direction, double& distance) {
  bool failed = false;
  if (!checkNode(node, {}, {{"referenceDir", SUB_MANDATORY}, {"distance", SUB_MANDATORY}}, DATA_NONE)) {
    context("When parsing target offset parameters");
    failed = true;
  }
  // Both children are mandatory, but a failed checkNode does not return, so each one still has to
  // be tested for null.
  const XmlNode* reference = getChild(node, "referenceDir");
  if (reference != nullptr && !parseReferenceDirNode(reference, direction)) {
    context("When parsing target offset parameters");
    failed = true;
  }
  const XmlNode* distanceNode = getChild(node, "distance");
  if (distanceNode != nullptr && !parseDistance(distanceNode, distance)) {
    context("When parsing target offset distance parameter");
    failed = true;
  }
  return !failed;
}

// Any direction definition, or the ring reference "SC2Rings" turned by its
// "rotationAngle". Without a "ref" the element is a plain direction.
bool FDXmlParserZorix::parseReferenceDirNode(const XmlNode* node, DirectionDefinition& direction) {
  bool failed = false;
  if (!checkNode(node, directionAttributes(), directionChildren(), DATA_NONE)) {
    context("When parsing target offset dir parameters");
    failed = true;
  }
  const XmlAttribute* ref = getAttribute(node, "ref");
  std::string reference;
  // Returns at once because the value of ref decides which of the two readings below applies.
  if (ref != nullptr && !parseString(ref, reference)) {
    context("Cannot parse attitude without a valid reference");
    return false;
  }
  if (ref == nullptr || reference != kRingReference) {
    if (!parseDirectionDef(node, direction)) {
      context("When parsing target direction parameter");
      failed = true;
    }
    return !failed;
  }
  // Without a rotationAngle the angle stays zero and the projected direction is used unturned.
  double angle = 0.0;
  if (const XmlNode* rotation = getChild(node, "rotationAngle")) {
    if (!parseAngle(rotation, angle)) {
      context("When parsing direction rotation angle");
      failed = true;
    }
  }
  // Without Jupiter in the environment the ring reference has no geometry:
  // refused here rather than built on another object or frame.
  int poleFrame = -1;
  // The frame is looked up only when the object exists, so a missing Jupiter gives one error
  // rather than two.
  if (jupiterId < 0) {
    errorAt(std::string("Ring reference ") + kRingReference + " needs the environment object " + kJupiter,
            traceLine(ref, true));
    failed = true;
  } else if (environmentHandler == nullptr || !environmentHandler->getEnvFrameId(kJupiter, poleFrame)) {
    errorAt(std::string("Ring reference ") + kRingReference + " needs the environment frame " + kJupiter,
            traceLine(ref, true));
    failed = true;
  }
  // Up to here direction has not been touched on the ring path, so a refusal leaves the caller's
  // value as it was.
  if (failed) return false;
  const DirectionDefinition pole = getJupiterNorthPole();
  DirectionDefinition projected(registry);
  // Projecting first puts the direction in the plane normal to the pole, and the turn about that
  // same pole keeps it there. A spacecraft at longitude 40 and latitude 30 degrees gives a
  // reference at longitude 40 and latitude 0 before the turn.
  projected.setProjVecToPlaneDirVec(getJupiterToSCDir(), pole);
  direction.setRotatedDirVec(projected, pole, angle);
  return true;
}

// Jupiter is the origin and the spacecraft the target; swapping them would turn the ring reference
// by half a circle. The spacecraft id starts at -1 and keeps that value without an environment
// handler.
DirectionDefinition FDXmlParserZorix::getJupiterToSCDir() const {
  int spacecraftId = -1;
  if (environmentHandler != nullptr) environmentHandler->getSpacecraftObjectId(spacecraftId);
  PositionDefinition jupiter(registry);
  PositionDefinition spacecraft(registry);
  jupiter.setObject(jupiterId);
  spacecraft.setObject(spacecraftId);
  DirectionDefinition direction(registry);
  direction.setOriginTarget(jupiter, spacecraft, false);
  return direction;
}

// At latitude 90 the longitude has no effect, so zero serves. parseReferenceDirNode makes the same
// frame lookup beforehand and refuses the reference if it fails, so its call here does not rest on
// the -1 default.
DirectionDefinition FDXmlParserZorix::getJupiterNorthPole() const {
  int frameId = -1;
  if (environmentHandler != nullptr) environmentHandler->getEnvFrameId(kJupiter, frameId);
  DirectionDefinition pole(registry);
  pole.setCoordinates(0.0, 90.0, frameId);
  return pole;
}

}  // namespace sims
