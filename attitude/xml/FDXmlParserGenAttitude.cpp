/*
 * Reads the attitude element of a block into a BlockDefinition. parseAttitude drives the work:
 * parsePointingMode looks the "ref" keyword up in a table of modes, reads the mode's parameters
 * and calls the matching setter, and only then are boresight, phase angle and offsets read. The
 * derived mode nests a second attitude, which is read by calling parseAttitude again on the same
 * definition with inBasicAttitude set. That flag, with isDerivedPhaseAngleMode and
 * isPowerOptimisedMode, decides how the later children are taken, so the pointing mode has to come
 * first. Many faults only set a `failed` flag, so that one pass can report several of them.
 */
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/xml/FDXmlParserGen.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

using Mode = BlockDefinition::PointingMode_e;
// Appended to a mode's keyword for its power-optimised form, so "limb" also matches as
// "limb_pwropt".
const char kPowerOptimisedSuffix[] = "_pwropt";

}  // namespace

FDXmlHandler::SubDefList FDXmlParserGen::attitudeAttributes() const { return {{"ref", SUB_MANDATORY}}; }

// The union of the children of all modes in pointingModes(). A child added to a mode has to be
// added here too, or the first check in parseAttitude does not know it.
FDXmlHandler::SubDefList FDXmlParserGen::attitudeChildren() const {
  return {{"attitude", SUB_OPTIONAL},  {"boresight", SUB_OPTIONAL},     {"phaseAngle", SUB_OPTIONAL},
          {"target", SUB_OPTIONAL},    {"targetDir", SUB_OPTIONAL},     {"height", SUB_OPTIONAL},
          {"surface", SUB_OPTIONAL},   {"captureTime", SUB_OPTIONAL},   {"offsetRefAxis", SUB_OPTIONAL},
          {"offsetAngles", SUB_OPTIONAL}};
}

// For example, {"target"} gives boresight, phaseAngle, target, offsetRefAxis and offsetAngles, and
// an empty list gives the four common ones. Every row is optional, so a missing parameter is not a
// fault of the element check.
FDXmlHandler::SubDefList FDXmlParserGen::modeChildren(std::initializer_list<const char*> parameters) {
  SubDefList rows = {{"boresight", SUB_OPTIONAL}, {"phaseAngle", SUB_OPTIONAL}};
  for (const char* parameter : parameters) rows.push_back({parameter, SUB_OPTIONAL});
  rows.push_back({"offsetRefAxis", SUB_OPTIONAL});
  rows.push_back({"offsetAngles", SUB_OPTIONAL});
  return rows;
}

// Static because parsePointingMode keeps a pointer to the entry it finds; an override has to
// return a table that lives as long. Capture and the derived mode spell out their children instead
// of using modeChildren: capture takes no boresight, phase angle or offsets, and the derived mode
// takes a nested attitude but no offsets.
const std::vector<FDXmlParserGen::PointingMode_s>& FDXmlParserGen::pointingModes() const {
  static const std::vector<PointingMode_s> modes = {
      {"inertial", Mode::INERTIAL, false, true, "When parsing inertial pointing parameters",
       "When parsing inertial pointing parameters", modeChildren({"target"})},
      {"track", Mode::TRACK, false, true, "When parsing track pointing parameters",
       "When parsing track pointing parameters", modeChildren({"target"})},
      {"limb", Mode::LIMB, false, true, "When parsing limb pointing parameters", "When parsing limb pointing parameters",
       modeChildren({"targetDir", "height", "surface"})},
      {"velocity", Mode::VELOCITY, false, true, "When parsing velocity pointing parameters",
       "When setting velocity pointing parameters", modeChildren({})},
      {"specular", Mode::SPECULAR, false, true, "When parsing specular pointing parameters",
       "When parsing specular pointing parameters", modeChildren({"surface"})},
      {"terminator", Mode::TERMINATOR, false, true, "When parsing terminator pointing parameters",
       "When parsing terminator pointing parameters", modeChildren({"surface"})},
      {"illuminatedPoint", Mode::ILLUM_POINT, false, true, "When parsing illuminated point pointing parameters",
       "When parsing illuminated point parameters", modeChildren({"surface"})},
      {"capture", Mode::CAPTURE, false, false, "When parsing capture pointing parameters",
       "When parsing capture pointing parameters", {{"captureTime", SUB_MANDATORY}}},
      {"phaseAngle", Mode::UNDEFINED, true, false, "When parsing derived phase angle parameters", "",
       {{"attitude", SUB_MANDATORY}, {"boresight", SUB_OPTIONAL}, {"phaseAngle", SUB_OPTIONAL}}},
  };
  return modes;
}

bool FDXmlParserGen::completeModeParameters(const XmlNode*, const PointingMode_s&, ModeParameters_s&) { return true; }

// The velocity of the spacecraft relative to the target body; false after
// reporting when the environment has no such objects.
static bool velocityDirection(const ModuleRegistryIF* registry, EnvironmentHandler* environment,
                              DirectionDefinition& direction, std::string& failure) {
  // Nothing is sent to the message log here: the text goes back in `failure`, and setPointingMode
  // passes it to context(). `direction` is left untouched on both failure paths.
  int targetId = 0;
  int spacecraftId = 0;
  if (environment == nullptr || !environment->getTargetObjectId(targetId)) {
    failure = "Getting target object to parse velocity pointing mode";
    return false;
  }
  if (!environment->getSpacecraftObjectId(spacecraftId)) {
    failure = "Getting spacecraft object to parse velocity pointing mode";
    return false;
  }
  PositionDefinition target(registry);
  PositionDefinition spacecraft(registry);
  target.setObject(targetId);
  spacecraft.setObject(spacecraftId);
  direction.setOriginTarget(target, spacecraft, true);
  return true;
}

bool FDXmlParserGen::setPointingMode(const PointingMode_s& mode, const XmlNode* attitude, ModeParameters_s& p,
                                     BlockDefinition& definition) {
  // Stays false for a mode without a case below, which then ends like a refused setter. The
  // derived mode, whose value is UNDEFINED, does not get here because parsePointingMode skips this
  // call for it.
  bool set = false;
  switch (mode.mode) {
    case Mode::INERTIAL:
      set = definition.setInertialPointing(p.targetDirection);
      break;
    case Mode::TRACK:
      set = definition.setTrackPointing(p.targetPosition);
      break;
    case Mode::LIMB:
      set = definition.setLimbPointing(p.targetDir, p.height, p.heightType, p.surface);
      break;
    case Mode::VELOCITY: {
      DirectionDefinition velocity(registry);
      std::string failure;
      // Returns directly, since the failure text already tells the cause and the setter context
      // below would wrongly suggest that the block refused the mode.
      if (!velocityDirection(registry, environmentHandler, velocity, failure)) {
        context(failure);
        return false;
      }
      set = definition.setVelocityPointing(velocity);
      break;
    }
    case Mode::SPECULAR:
      set = definition.setSpecularPointing(p.surface);
      break;
    case Mode::TERMINATOR:
      set = definition.setTerminatorPointing(p.surface);
      break;
    case Mode::ILLUM_POINT:
      set = definition.setIllumPointPointing(p.surface);
      break;
    case Mode::CAPTURE:
      set = definition.setCapturePointing(p.captureTime, nullptr, false);
      break;
    default:
      break;
  }
  if (!set) infoAt(mode.setterContext, traceLine(getAttribute(attitude, "ref"), false));
  return set;
}

void FDXmlParserGen::noteModeParameter(const XmlNode* element, bool read, const char* failure, bool& given,
                                       bool& failed) const {
  // An absent element is neither given nor a fault, so both flags keep their values. A present one
  // sets exactly one of them: `given` when it was read, `failed` when it was not.
  if (element == nullptr) return;
  if (read) {
    given = true;
  } else {
    context(failure);
    failed = true;
  }
}

void FDXmlParserGen::readTargetParameter(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& p,
                                         bool& failed) {
  // Inertial pointing takes a direction as its target and the other modes a position, so "track"
  // fills targetPosition and leaves targetDirection undefined. The null test belongs in the
  // argument: arguments are evaluated before noteModeParameter can look at the element.
  const XmlNode* target = getChild(attitude, "target");
  if (mode.mode == Mode::INERTIAL) {
    noteModeParameter(target, target != nullptr && parseDirectionDef(target, p.targetDirection),
                      "When parsing target direction parameter", p.targetGiven, failed);
  } else {
    noteModeParameter(target, target != nullptr && parsePositionDef(target, p.targetPosition),
                      "When parsing target position parameter", p.targetGiven, failed);
  }
}

void FDXmlParserGen::readTargetDirParameter(const XmlNode* attitude, ModeParameters_s& p, bool& failed) {
  const XmlNode* targetDir = getChild(attitude, "targetDir");
  noteModeParameter(targetDir, targetDir != nullptr && parseDirectionDef(targetDir, p.targetDir),
                    "When parsing target direction parameter", p.targetDirGiven, failed);
}

void FDXmlParserGen::readSurfaceParameter(const XmlNode* attitude, ModeParameters_s& p, bool& failed) {
  const XmlNode* surface = getChild(attitude, "surface");
  noteModeParameter(surface, surface != nullptr && parseSurfaceDef(surface, p.surface), "When parsing surface parameter",
                    p.surfaceGiven, failed);
}

bool FDXmlParserGen::readModeParameters(const XmlNode* attitude, const PointingMode_s& mode, ModeParameters_s& p,
                                        BlockDefinition&, bool& failed) {
  // The readers run for every mode, whatever children it lists; parsePointingMode has already
  // checked those. A fault here only sets `failed`, so a bad target and a bad height are both
  // reported in one pass.
  readTargetParameter(attitude, mode, p, failed);
  readTargetDirParameter(attitude, p, failed);
  const XmlNode* height = getChild(attitude, "height");
  noteModeParameter(height, height != nullptr && parseRealValue(height, UNIT_DISTANCE, p.height),
                    "When parsing height parameter", p.heightGiven, failed);
  readSurfaceParameter(attitude, p, failed);
  // Comes after the readers above because only then do the "given" flags tell which parameters the
  // request left out.
  if (!completeModeParameters(attitude, mode, p)) failed = true;
  const XmlNode* captureTime = getChild(attitude, "captureTime");
  // Unlike the parameters before it, an unreadable capture time ends the attitude at once.
  if (captureTime != nullptr && !readRequestTime(captureTime, p.captureTime)) {
    context("When parsing capture time parameter");
    return false;
  }
  return true;
}

bool FDXmlParserGen::parsePointingMode(const XmlNode* node, BlockDefinition& definition) {
  std::string ref;
  const XmlAttribute* refAttribute = readReferenceAttribute(node, "attitude", ref);
  if (refAttribute == nullptr) return false;
  const PointingMode_s* mode = nullptr;
  bool powerOptimised = false;
  // Stops at the first match. "track_pwropt" gives the track entry with powerOptimised set, while
  // "capture_pwropt" matches nothing, as capture has no such form, and ends as invalid pointing.
  for (const PointingMode_s& candidate : pointingModes()) {
    if (attributeValueIs(ref, candidate.keyword)) {
      mode = &candidate;
    } else if (candidate.hasPowerOptimisedForm &&
               attributeValueIs(ref, (std::string(candidate.keyword) + kPowerOptimisedSuffix).c_str())) {
      mode = &candidate;
      powerOptimised = true;
    }
    if (mode != nullptr) break;
  }
  if (mode == nullptr) {
    errorAt("Invalid pointing " + ref, traceLine(refAttribute, false));
    return false;
  }
  // From here to the parameter readers faults are collected rather than returned, so a misplaced
  // mode and a wrong child are both reported.
  bool failed = false;
  if (powerOptimised) {
    if (inBasicAttitude) {
      errorAt("Power optimised derived phase angle not allowed", traceLine(refAttribute, false));
      context("When parsing basic attitude pointing parameters");
      failed = true;
    } else {
      // Set only for an attitude that is not nested; parseAttitude uses it to refuse a phase angle
      // without offsets and to merge the phase angles.
      isPowerOptimisedMode = true;
    }
  }
  if (mode->mode == Mode::CAPTURE && inBasicAttitude) {
    errorAt("Capture pointing not allowed in basic attitude", traceLine(refAttribute, false));
    failed = true;
  }
  // A derived mode inside a basic attitude is a fault, and the return on `failed` below comes
  // before the nested read. Nesting therefore stops at one level.
  if (mode->derivedPhaseAngle) {
    isDerivedPhaseAngleMode = true;
    if (inBasicAttitude) {
      errorAt("Derived phase angle not allowed in basic attitude", traceLine(refAttribute, false));
      failed = true;
    }
  }
  // "ref" plus the mode's own attributes; the generic modes add none.
  SubDefList attributes = {{"ref", SUB_MANDATORY}};
  attributes.insert(attributes.end(), mode->attributes.begin(), mode->attributes.end());
  // The attitude element has been checked against the items of every mode
  // (parseAttitude): what that check reported is not reported again.
  if (!checkNodeWithin(node, attitudeAttributes(), attitudeChildren(), attributes, mode->children, DATA_NONE)) {
    context(mode->parametersContext);
    failed = true;
  }

  ModeParameters_s parameters(registry);
  const XmlNode* basicAttitude = getChild(node, "attitude");
  // Past this point no fault has been seen, so setPointingMode never works with parameters that
  // were present but unreadable.
  if (!readModeParameters(node, *mode, parameters, definition, failed) || failed) return false;

  // The derived mode sets no pointing of its own: the nested attitude read below does that on the
  // same definition.
  if (!mode->derivedPhaseAngle) {
    if (!setPointingMode(*mode, node, parameters, definition)) return false;
    // Tells the block which parameters were given, which the values alone cannot show: a height
    // left out and a height of 0 both arrive as 0.0.
    definition.setPointingParamsDefined(parameters.targetGiven, parameters.targetDirGiven, parameters.heightGiven,
                                        parameters.surfaceGiven);
  }
  // The flag makes the nested call read its boresight and phase angle as the nominal ones. It is
  // cleared before the result is tested, so that the outer attitude has its own role back when
  // parseAttitude works out derivedOuter.
  if (basicAttitude != nullptr && isDerivedPhaseAngleMode) {
    inBasicAttitude = true;
    const bool ok = parseAttitude(basicAttitude, definition);
    inBasicAttitude = false;
    if (!ok) {
      context("When parsing basic attitude parameter");
      return false;
    }
  }
  return true;
}

const std::vector<FDXmlParserGen::PhaseAngleKeyword_s>& FDXmlParserGen::phaseAngleKeywords() const {
  static const std::vector<PhaseAngleKeyword_s> keywords = {{"powerOptimised", POWER_OPTIMISED},
                                                            {"align", ALIGN},
                                                            {"fixedPowerOptimised", FIXED_POWER_OPTIMISED},
                                                            {"flip", FLIP}};
  return keywords;
}

const char* FDXmlParserGen::unsupportedPhaseAngle() const { return "flipPowerOptimised"; }

// The derived phase angle in the outer attitude of the derived mode, the nominal one otherwise.
bool FDXmlParserGen::parsePhaseAngle(const XmlNode* node, BlockDefinition& definition) {
  // With the derived mode, the nested attitude passes false here and the outer one true; with any
  // other mode the argument is false.
  return readPhaseAngle(node, phaseAngleKeywords(), unsupportedPhaseAngle(), isDerivedPhaseAngleMode && !inBasicAttitude,
                        definition);
}

// The generic grammar has nothing to add at these four steps. Returning true lets the attitude go
// on, and a variant overrides just the steps it needs.
bool FDXmlParserGen::setAttitudeDefaults(BlockDefinition&) { return true; }
bool FDXmlParserGen::setDefaultsAfterPhaseAngle(bool, BlockDefinition&) { return true; }
bool FDXmlParserGen::readOffsetAxes(const XmlNode*, BlockDefinition&, bool&) { return true; }
bool FDXmlParserGen::completeAttitude(const XmlNode*, bool, bool, BlockDefinition&) { return true; }

// A block's attitude: the pointing mode, then boresight, phase angle, offset
// reference axis, the variant's further offset axes and offset angles, always
// in this order.
bool FDXmlParserGen::parseAttitude(const XmlNode* node, BlockDefinition& definition) {
  // A fault in a nested attitude is reported from the inside out: first this basic-attitude text,
  // then "When parsing basic attitude parameter" from parsePointingMode, then the block context of
  // the outer call.
  const std::string contextText =
      inBasicAttitude ? std::string("When parsing block basic attitude") : blockContext(" attitude");
  // Checks against the children of all modes, as the mode is not known yet. A fault does not end
  // the attitude, so the mode's own, narrower check still runs.
  bool failed = !checkNode(node, attitudeAttributes(), attitudeChildren(), DATA_NONE);
  if (!setAttitudeDefaults(definition)) failed = true;
  // Must come before the other children: it sets the mode flags that derivedOuter and the
  // phase-angle checks rely on. Without a valid mode the rest has no meaning, so the attitude ends
  // here.
  if (!parsePointingMode(node, definition)) {
    context(contextText);
    return false;
  }
  const XmlNode* boresight = getChild(node, "boresight");
  const XmlNode* phaseAngle = getChild(node, "phaseAngle");
  const XmlNode* offsetRefAxis = getChild(node, "offsetRefAxis");
  const XmlNode* offsetAngles = getChild(node, "offsetAngles");
  // The outer attitude of the derived-phase-angle mode gives the derived boresight and phase angle.
  const bool derivedOuter = isDerivedPhaseAngleMode && !inBasicAttitude;

  // A derived boresight is only checked, not stored, because the block's boresight belongs to the
  // nested attitude. A nominal one is stored, but only while no fault has been seen; after one it
  // is still parsed, so its own faults are reported.
  if (boresight != nullptr) {
    DirectionDefinition direction(registry);
    if (!parseDirectionDef(boresight, direction)) {
      context(derivedOuter ? "When parsing derived boresight parameter" : "When parsing boresight parameter");
      failed = true;
    } else if (derivedOuter) {
      if (!definition.checkBoresight(direction)) {
        infoAt("When checking derived boresight parameter", traceLine(boresight, false));
        failed = true;
      }
    } else if (!failed && !definition.setBoresight(direction, false)) {
      infoAt("When parsing boresight parameter", traceLine(boresight, false));
      failed = true;
    }
  }
  if (phaseAngle != nullptr) {
    if (!parsePhaseAngle(phaseAngle, definition)) {
      context(derivedOuter ? "When parsing derived phase angle" : "When parsing phase angle");
      failed = true;
    }
    // "track_pwropt" with a phase angle is refused without offset angles and accepted with them.
    // For a basic attitude the offsets that count are its own children. The outer attitude of the
    // derived mode is not affected, as neither flag applies to it.
    if (offsetAngles == nullptr && (isPowerOptimisedMode || inBasicAttitude)) {
      // An error, not a warning: the attitude fails on it.
      errorAt("Redundant nominal phase angle provided", traceLine(phaseAngle, false));
      context("No offset angles have been defined");
      context("Only derived phase angle will apply");
      failed = true;
    }
  }
  // The first argument says that the element was present, not that it was read without a fault.
  if (!setDefaultsAfterPhaseAngle(phaseAngle != nullptr, definition)) failed = true;
  if (offsetRefAxis != nullptr && !readOffsetRefAxis(offsetRefAxis, definition)) failed = true;
  if (!readOffsetAxes(node, definition, failed)) return false;
  if (offsetAngles != nullptr && !parseOffsetAngles(offsetAngles, definition)) {
    context("When parsing offset angles");
    failed = true;
  }
  if (!completeAttitude(node, offsetAngles != nullptr, offsetRefAxis != nullptr, definition)) {
    context(contextText);
    return false;
  }
  // Runs last, when the offsets are known. In the derived mode the nested call skips it, since
  // derivedOuter is false there, and the outer call does it once both the nominal and the derived
  // phase angle have been read.
  if (mergesPhaseAngles() && (isPowerOptimisedMode || derivedOuter)) definition.rationalisePhaseAngles();
  if (failed) context(contextText);
  return !failed;
}

}  // namespace sims
