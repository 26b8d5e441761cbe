/*
 * Holds a block's pointing mode together with the data that mode needs, and hands both back to
 * callers. A mode setter first wipes the data of the previous mode and stores its own copies of
 * the arguments; where the mode has conditions, it then checks those copies. Success records the
 * new mode, while a failed check leaves the block with mode UNDEFINED. The setters mark the block
 * as not evaluated, and getters such as getPointingMode call resolve_and_evaluate before they
 * read. Capture is set up in two steps, because setCaptureBlockDef refuses to work until
 * setCapturePointing has chosen the mode.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/DefinitionCopies.h"

namespace sims {

using Mode = BlockDefinition::PointingMode_e;

namespace {

const char* const kNotInertialFrame = "Direction is not relative to the INERTIAL frame";
const char* const kTargetFrameQuery = "When getting target direction reference frame";

}  // namespace

// The output is written only after evaluation succeeds. On false the caller's variable keeps its
// old value, so test the result before using it.
bool BlockDefinition::getPointingMode(PointingMode_e& mode) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  mode = pointingMode;
  return true;
}

// Two booleans with different meanings: the return value tells whether the block could be
// evaluated, isGsep whether its mode is GSEP. A false return says nothing about the mode.
bool BlockDefinition::getIsGSEPPointing(bool& isGsep) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  isGsep = pointingMode == Mode::GSEP;
  return true;
}

bool BlockDefinition::getMissionPointingMode(MissionPointingMode_e& mode) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  mode = missionPointingMode;
  return true;
}

// Unlike getMissionPointingMode, this const method does not evaluate the block; it describes the
// value stored at the moment of the call.
std::string BlockDefinition::getMissionPointingModeAsStr() const {
  static const char* const texts[] = {"Generic",
                                      "Sun Tracking",
                                      "Sun Tracking Fixroll",
                                      "Occultation",
                                      "Nadir Power Optimised",
                                      "Nadir Ground Track",
                                      "Nadir Yaw Suspension"};
  // The enum value serves directly as the table index, so the texts must stay in the order of the
  // enum values, and the bound 7 must grow with the table. Value 2 gives "Sun Tracking Fixroll";
  // -1 or 7 falls outside and gives "Unknown".
  const int value = static_cast<int>(missionPointingMode);
  return value >= 0 && value < 7 ? texts[value] : "Unknown";
}

bool BlockDefinition::getHasTargetRef(bool& flag) { return boolGetter(hasTargetRef, flag); }

bool BlockDefinition::getTargetRefTime(double& time) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  // A missing reference time is an error here, not a default of zero. Callers that merely want to
  // know whether there is one can ask getHasTargetRef, which avoids this report.
  if (!hasTargetRef) {
    reportError("Pointing block has not target reference time", 0.0);
    return false;
  }
  time = targetRefTime;
  return true;
}

bool BlockDefinition::setTargetRefTime(double time) {
  targetRefTime = time;
  hasTargetRef = true;
  resetIsEvaluated();
  return true;
}

void BlockDefinition::resetTargetRefTime() {
  targetRefTime = 0.0;
  hasTargetRef = false;
  resetIsEvaluated();
}

// Drops the data of every mode at once, so that two modes never hold targets side by side. The
// mode itself and pointingModeDefined are left for the caller to set. Plain numbers such as
// limbHeight and trackOffsetDistance keep their old values; the offset distance has no effect
// while trackOffsetDirection is null.
void BlockDefinition::clearPointingModeData() {
  inertialTarget.reset();
  trackTarget.reset();
  trackOffsetDirection.reset();
  groundTrackTarget.reset();
  limbTarget.reset();
  limbSurface.reset();
  velocityTarget.reset();
  specularSurface.reset();
  terminatorSurface.reset();
  illumPointSurface.reset();
  DefinedFlags_s& f = definedFlags;
  f.inertialTargetDefined = f.trackTargetDefined = f.trackOffsetDistanceDefined = false;
  f.trackOffsetDirectionDefined = f.groundTrackTargetDefined = f.limbTargetDefined = false;
  f.limbHeightDefined = f.limbSurfaceDefined = f.specularSurfaceDefined = false;
  f.terminatorSurfaceDefined = f.illumPointSurfaceDefined = false;
  f.gsepSunPointingDefined = f.gsepEclipticDefined = f.gsepNorthDefined = false;
}

// Goes further than the clean-up after a failed setter: the target reference time and the
// pointingModeDefined flag are dropped as well.
void BlockDefinition::resetPointingMode() {
  clearPointingModeData();
  pointingMode = Mode::UNDEFINED;
  targetRefTime = 0.0;
  hasTargetRef = false;
  definedFlags.pointingModeDefined = false;
  resetIsEvaluated();
}

// The shared failure of the checked mode setters.
bool BlockDefinition::failModeSetter() {
  // The previous mode was already wiped when the setter began, so a failure cannot fall back to
  // it. Returning false from here lets setters clean up and report the result in one statement.
  clearPointingModeData();
  pointingMode = Mode::UNDEFINED;
  resetIsEvaluated();
  return false;
}

// Last step of a successful setter. The mode's data must already be stored, because the direction
// code in targetDirection dereferences the pointer belonging to the mode without testing it.
bool BlockDefinition::pointingModeSetter(PointingMode_e mode) {
  pointingMode = mode;
  definedFlags.pointingModeDefined = true;
  resetIsEvaluated();
  return true;
}

// Accepts a direction only if its frame is INERTIAL and it is not dynamic. Both checks are needed:
// targetDirection later asks this target for its direction without passing a time, so it has to be
// the same at all times.
bool BlockDefinition::setInertialPointing(const DirectionDefinition& direction) {
  clearPointingModeData();
  inertialTarget = std::make_unique<DirectionDefinition>(direction);
  pointingMode = Mode::INERTIAL;
  EnvironmentIF::ReferenceFrame_e frameKind = EnvironmentIF::UNDEFINED;
  // A failed query has no frame to judge, so it adds context with reportInfo, whereas a wrong
  // frame is an error raised here.
  if (!inertialTarget->getReferenceFrame(frameKind)) {
    reportInfo(kTargetFrameQuery, 0.0);
    return failModeSetter();
  }
  if (frameKind != EnvironmentIF::INERTIAL) {
    reportError("Cannot set inertial target direction", 0.0);
    reportInfo("Target direction is not relative to the INERTIAL frame", 0.0);
    return failModeSetter();
  }
  if (inertialTarget->getIsDynamic()) {
    reportError("Cannot set inertial target direction", 0.0);
    reportInfo("Target direction is dynamic instead of inertial", 0.0);
    return failModeSetter();
  }
  return pointingModeSetter(Mode::INERTIAL);
}

// Tracks the position itself. With trackOffsetDirection left null by the clearing,
// getTargetDirection skips the offset step.
bool BlockDefinition::setTrackPointing(const PositionDefinition& target) {
  clearPointingModeData();
  trackTarget = std::make_unique<PositionDefinition>(target);
  return pointingModeSetter(Mode::TRACK);
}

// Tracks a point shifted from the target by offsetDistance along offsetDirection. The distance may
// be negative, which shifts the point the other way, as no range is checked here.
bool BlockDefinition::setTrackPointing(const PositionDefinition& target, const DirectionDefinition& offsetDirection,
                                       double offsetDistance) {
  clearPointingModeData();
  pointingMode = Mode::TRACK;
  trackTarget = std::make_unique<PositionDefinition>(target);
  trackOffsetDistance = offsetDistance;
  trackOffsetDirection = std::make_unique<DirectionDefinition>(offsetDirection);
  // The offset is later added component by component to the target position, so its direction has
  // to be expressed in the INERTIAL frame.
  if (!checkedFrame(*trackOffsetDirection, EnvironmentIF::INERTIAL, kTargetFrameQuery, "Cannot set target direction",
                    kNotInertialFrame)) {
    return failModeSetter();
  }
  return pointingModeSetter(Mode::TRACK);
}

bool BlockDefinition::setNadirPointing(const PositionDefinition& target) {
  // Nadir pointing is ordinary TRACK pointing with a mission mode on top. Code that looks at
  // pointingMode alone sees TRACK; the difference shows only in missionPointingMode.
  missionPointingMode = MissionPointingMode_e::NADIR_YDIR_AUTO;
  return setTrackPointing(target);
}

// The target must be a landmark, given either as XYZ or as spherical coordinates. Other position
// types are refused even if a position could be computed from them.
bool BlockDefinition::setGroundTrackPointing(const PositionDefinition& target) {
  clearPointingModeData();
  groundTrackTarget = std::make_unique<PositionDefinition>(target);
  pointingMode = Mode::GROUND_TRACK;
  using PositionType = PositionDefinition::PositionType_e;
  PositionType type = PositionType::UNDEFINED;
  if (!groundTrackTarget->getPositionType(type)) {
    reportInfo("When getting ground target position type", 0.0);
    return failModeSetter();
  }
  if (type != PositionType::LANDMARK_XYZ && type != PositionType::LANDMARK_SPH) {
    reportError("Cannot set ground track target position", 0.0);
    reportInfo("Ground target position is not of type landmark", 0.0);
    return failModeSetter();
  }
  definedFlags.groundTrackTargetDefined = true;
  return pointingModeSetter(Mode::GROUND_TRACK);
}

// Height and height type are stored as given and are interpreted by the surface's getLimbPoint
// during attitude generation. Here, only the frame of the target direction is checked.
bool BlockDefinition::setLimbPointing(const DirectionDefinition& target, double height, LimbHeightType_e heightType,
                                      const SurfaceDefinition& surface) {
  clearPointingModeData();
  limbTarget = std::make_unique<DirectionDefinition>(target);
  limbHeight = height;
  limbHeightType = heightType;
  limbSurface = std::make_unique<SurfaceDefinition>(surface);
  pointingMode = Mode::LIMB;
  if (!checkedFrame(*limbTarget, EnvironmentIF::INERTIAL, kTargetFrameQuery, "Cannot set target direction",
                    kNotInertialFrame)) {
    return failModeSetter();
  }
  return pointingModeSetter(Mode::LIMB);
}

// Accepts a direction only if it is built from an origin and a target and has its derivative flag
// set, that is, if it stands for a relative velocity instead of a line of sight.
bool BlockDefinition::setVelocityPointing(const DirectionDefinition& direction) {
  clearPointingModeData();
  velocityTarget = std::make_unique<DirectionDefinition>(direction);
  pointingMode = Mode::VELOCITY;
  using DirectionType = DirectionDefinition::DirectionType_e;
  DirectionType type = DirectionType::UNDEFINED;
  if (!velocityTarget->getDirectionType(type)) {
    reportInfo("When setting velocity pointing parameters", 0.0);
    return failModeSetter();
  }
  if (type != DirectionType::ORIGIN_TARGET) {
    reportError("Cannot set velocity pointing parameters", 0.0);
    reportInfo("Target direction not defined using ORIGIN and TARGET", 0.0);
    return failModeSetter();
  }
  // getOriginTarget fills all three outputs at once. The two positions are just receivers for the
  // call; the derivative flag is what decides below.
  PositionDefinition origin(moduleRegistry);
  PositionDefinition target(moduleRegistry);
  bool derivative = false;
  if (!velocityTarget->getOriginTarget(origin, target, derivative)) {
    reportInfo("When setting velocity pointing parameters", 0.0);
    return failModeSetter();
  }
  if (!derivative) {
    reportError("Cannot set velocity pointing parameters", 0.0);
    return failModeSetter();
  }
  return pointingModeSetter(Mode::VELOCITY);
}

bool BlockDefinition::setSpecularPointing(const SurfaceDefinition& surface) {
  clearPointingModeData();
  specularSurface = std::make_unique<SurfaceDefinition>(surface);
  return pointingModeSetter(Mode::SPECULAR);
}

bool BlockDefinition::setTerminatorPointing(const SurfaceDefinition& surface) {
  clearPointingModeData();
  terminatorSurface = std::make_unique<SurfaceDefinition>(surface);
  return pointingModeSetter(Mode::TERMINATOR);
}

bool BlockDefinition::setIllumPointPointing(const SurfaceDefinition& surface) {
  clearPointingModeData();
  illumPointSurface = std::make_unique<SurfaceDefinition>(surface);
  return pointingModeSetter(Mode::ILLUM_POINT);
}

// Selects CAPTURE and stores the capture time with its absolute or relative marking. No block is
// referenced afterwards: an earlier captureBlockDef is dropped and must be set again through
// setCaptureBlockDef.
bool BlockDefinition::setCapturePointing(double time, const ReferenceTime_s* refTimes, bool isAbsolute) {
  // Boresight and phase angle set earlier on this block are discarded, so they do not come back if
  // the mode is changed again later.
  boresight.reset();
  definedFlags.boresightDefined = false;
  resetIsEvaluated();
  resetPhaseAngle();
  clearPointingModeData();
  captureTime = time;
  captureTimeIsAbsolute = isAbsolute;
  captureBlockDef = nullptr;
  // A null pointer means default reference times, not those of an earlier capture.
  captureRefTimes = refTimes != nullptr ? *refTimes : ReferenceTime_s();
  return pointingModeSetter(Mode::CAPTURE);
}

// The block is kept as a plain pointer and is not owned, so it must outlive its use here. A call
// in the wrong mode changes nothing.
bool BlockDefinition::setCaptureBlockDef(BlockDefinition* block, const ReferenceTime_s* refTimes) {
  if (pointingMode != Mode::CAPTURE) {
    reportError("Cannot set capture block definition reference", 0.0);
    reportInfo("Pointing mode is not CAPTURE", 0.0);
    return false;
  }
  // The old reference goes before the new block is checked. A rejected block therefore leaves no
  // reference at all, and the reference times from setCapturePointing are replaced by defaults
  // unless refTimes is given along with an accepted block.
  captureBlockDef = nullptr;
  captureRefTimes = ReferenceTime_s();
  // Passing null is the regular way to remove the reference and counts as success; refTimes is
  // ignored in that case.
  if (block == nullptr) {
    return true;
  }
  if (block->hasInternalSlews) {
    reportError("Referenced block for capture cannot have internal slews", 0.0);
    return false;
  }
  // Forbids chains of captures. It also stops a block from referring to itself, because its own
  // mode is CAPTURE at this point.
  if (block->pointingMode == Mode::CAPTURE) {
    reportError("Referenced block for capture cannot be a capture block", 0.0);
    return false;
  }
  captureBlockDef = block;
  if (refTimes != nullptr) {
    captureRefTimes = *refTimes;
  }
  return true;
}

// The phase angle is reset because this mode does not use it: gsepAxes derives both reference axes
// from the three flags stored here.
bool BlockDefinition::setGSEPPointing(bool sunPointing, bool ecliptic, bool north) {
  resetPhaseAngle();
  clearPointingModeData();
  gsepSunPointing = sunPointing;
  gsepEcliptic = ecliptic;
  gsepNorth = north;
  pointingMode = Mode::GSEP;
  resetIsEvaluated();
  return true;
}

// Also drops any phase angle. skipChecks is only stored here, as skipConstraintChecks.
bool BlockDefinition::setSPICEPointing(bool skipChecks) {
  resetPhaseAngle();
  clearPointingModeData();
  skipConstraintChecks = skipChecks;
  return pointingModeSetter(Mode::SPICE);
}

// Common gate of the parameter getters: evaluate first, then compare the mode. An evaluation
// failure returns without a further message, while asking for the wrong mode reports an error
// followed by the reason.
bool BlockDefinition::modeGetter(PointingMode_e mode, const char* failure, const char* wrongMode) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (pointingMode != mode) {
    reportError(failure, 0.0);
    reportInfo(wrongMode, 0.0);
    return false;
  }
  return true;
}

// Adds to modeGetter a test for modes whose data sits behind pointers. The caller works out
// `present`, since only it knows which pointers its mode needs.
bool BlockDefinition::modeDataGetter(PointingMode_e mode, const char* failure, const char* wrongMode, bool present,
                                     const char* missing) {
  if (!modeGetter(mode, failure, wrongMode)) {
    return false;
  }
  if (!present) {
    // Asking for the wrong mode is a caller's error, but a matching mode without its data is an
    // internal contradiction, hence the fatal level.
    reportFatal(failure, 0.0);
    reportInfo(missing, 0.0);
    return false;
  }
  return true;
}

namespace {

const char* const kTargetMissing = "Internal target data has not been defined";
const char* const kSurfaceMissing = "Internal surface data has not been defined";

}  // namespace

// The caller receives a copy, so changing it does not affect the block. The same holds for the
// other getters of targets and surfaces below.
bool BlockDefinition::getInertialPointing(DirectionDefinition& direction) {
  if (!modeDataGetter(Mode::INERTIAL, "Cannot get inertial pointing parameters", "Pointing mode is not INERTIAL",
                      inertialTarget != nullptr, kTargetMissing)) {
    return false;
  }
  direction = *inertialTarget;
  return true;
}

// Returns the bare target. An offset given to the longer setTrackPointing is not part of the
// result.
bool BlockDefinition::getTrackPointing(PositionDefinition& target) {
  if (!modeDataGetter(Mode::TRACK, "Cannot get track pointing parameters", "Pointing mode is not TRACK",
                      trackTarget != nullptr, kTargetMissing)) {
    return false;
  }
  target = *trackTarget;
  return true;
}

bool BlockDefinition::getGroundTrackPointing(PositionDefinition& target) {
  if (!modeDataGetter(Mode::GROUND_TRACK, "Cannot get ground track pointing parameters",
                      "Pointing mode is not GROUND_TRACK", groundTrackTarget != nullptr, kTargetMissing)) {
    return false;
  }
  target = *groundTrackTarget;
  return true;
}

bool BlockDefinition::getLimbPointing(DirectionDefinition& target, double& height, LimbHeightType_e& heightType,
                                      SurfaceDefinition& surface) {
  // Both pointers must be there, since target and surface are copied out below; one message covers
  // either of them missing.
  if (!modeDataGetter(Mode::LIMB, "Cannot get limb pointing parameters", "Pointing mode is not LIMB",
                      limbTarget != nullptr && limbSurface != nullptr, kTargetMissing)) {
    return false;
  }
  target = *limbTarget;
  height = limbHeight;
  heightType = limbHeightType;
  surface = *limbSurface;
  return true;
}

bool BlockDefinition::getVelocityPointing(DirectionDefinition& direction) {
  if (!modeDataGetter(Mode::VELOCITY, "Cannot get velocity pointing parameters", "Pointing mode is not VELOCITY",
                      velocityTarget != nullptr, kTargetMissing)) {
    return false;
  }
  direction = *velocityTarget;
  return true;
}

bool BlockDefinition::getSpecularPointing(SurfaceDefinition& surface) {
  if (!modeDataGetter(Mode::SPECULAR, "Cannot get specular pointing parameters", "Pointing mode is not SPECULAR",
                      specularSurface != nullptr, kSurfaceMissing)) {
    return false;
  }
  surface = *specularSurface;
  return true;
}

bool BlockDefinition::getTerminatorPointing(SurfaceDefinition& surface) {
  if (!modeDataGetter(Mode::TERMINATOR, "Cannot get terminator pointing parameters",
                      "Pointing mode is not TERMINATOR", terminatorSurface != nullptr, kSurfaceMissing)) {
    return false;
  }
  surface = *terminatorSurface;
  return true;
}

bool BlockDefinition::getIllumPointPointing(SurfaceDefinition& surface) {
  if (!modeDataGetter(Mode::ILLUM_POINT, "Cannot get illuminated point parameters",
                      "Pointing mode is not ILLUM_POINT", illumPointSurface != nullptr, kSurfaceMissing)) {
    return false;
  }
  surface = *illumPointSurface;
  return true;
}

// Capture data consists of plain values, so the mode check is enough and no presence test is
// needed.
bool BlockDefinition::getCapturePointing(double& time, bool& isAbsolute) {
  if (!modeGetter(Mode::CAPTURE, "Cannot get capture pointing parameters", "Pointing mode is not CAPTURE")) {
    return false;
  }
  time = captureTime;
  isAbsolute = captureTimeIsAbsolute;
  return true;
}

// The flags come back exactly as given to setGSEPPointing; they have a meaning only in this mode,
// which is why the mode is checked first.
bool BlockDefinition::getGSEPPointing(bool& sunPointing, bool& ecliptic, bool& north) {
  if (!modeGetter(Mode::GSEP, "Cannot get GSEP pointing parameters", "Pointing mode is not GSEP")) {
    return false;
  }
  sunPointing = gsepSunPointing;
  ecliptic = gsepEcliptic;
  north = gsepNorth;
  return true;
}

}  // namespace sims
