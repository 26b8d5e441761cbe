#include "attitude/model/AttitudeProfile.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockMetadataPlanning.h"

namespace sims {

using Mode = BlockDefinition::PointingMode_e;

bool BlockDefinition::boolGetter(const bool& field, bool& out) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  out = field;
  return true;
}

bool BlockDefinition::heldGetter(const std::unique_ptr<DirectionDefinition>& held, bool& out) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  out = held != nullptr;
  return true;
}

bool BlockDefinition::clearedSetter(bool& field, bool value) {
  field = value;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::getIsMaintenanceBlock(bool& flag) { return boolGetter(isMaintenanceBlock, flag); }
bool BlockDefinition::setIsMaintenanceBlock(bool flag) { return clearedSetter(isMaintenanceBlock, flag); }
void BlockDefinition::resetIsMaintenanceBlock() { clearedSetter(isMaintenanceBlock, false); }
bool BlockDefinition::getMustBehaveLikeSlew(bool& flag) { return boolGetter(mustBehaveLikeSlew, flag); }
bool BlockDefinition::setMustBehaveLikeSlew(bool flag) { return clearedSetter(mustBehaveLikeSlew, flag); }
void BlockDefinition::resetMustBehaveLikeSlew() { clearedSetter(mustBehaveLikeSlew, false); }
bool BlockDefinition::getHasInternalSlews(bool& flag) { return boolGetter(hasInternalSlews, flag); }
bool BlockDefinition::setHasInternalSlews(bool flag) { return clearedSetter(hasInternalSlews, flag); }
void BlockDefinition::resetHasInternalSlews() { clearedSetter(hasInternalSlews, false); }
bool BlockDefinition::getAllowAttitude(bool& flag) { return boolGetter(allowAttitude, flag); }
bool BlockDefinition::setAllowAttitude(bool flag) { return clearedSetter(allowAttitude, flag); }
void BlockDefinition::resetAllowAttitude() { clearedSetter(allowAttitude, false); }
bool BlockDefinition::getAllowHGARequest(bool& flag) { return boolGetter(allowHGARequest, flag); }
bool BlockDefinition::setAllowHGARequest(bool flag) { return clearedSetter(allowHGARequest, flag); }
void BlockDefinition::resetAllowHGARequest() { clearedSetter(allowHGARequest, false); }
bool BlockDefinition::getAllowMGARequest(bool& flag) { return boolGetter(allowMGARequest, flag); }
bool BlockDefinition::setAllowMGARequest(bool flag) { return clearedSetter(allowMGARequest, flag); }
void BlockDefinition::resetAllowMGARequest() { clearedSetter(allowMGARequest, false); }
bool BlockDefinition::getAllowResetWheelMomentum(bool& flag) { return boolGetter(allowResetWheelMomentum, flag); }
bool BlockDefinition::setAllowResetWheelMomentum(bool flag) { return clearedSetter(allowResetWheelMomentum, flag); }
bool BlockDefinition::getSkipConstraintChecks(bool& flag) { return boolGetter(skipConstraintChecks, flag); }
bool BlockDefinition::setSkipConstraintChecks(bool flag) { return clearedSetter(skipConstraintChecks, flag); }
void BlockDefinition::resetSkipConstraintChecks() { clearedSetter(skipConstraintChecks, false); }

bool BlockDefinition::getInputTimeRange(double& start, double& end) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  start = inputStartTime;
  end = inputEndTime;
  return true;
}

bool BlockDefinition::setInputTimeRange(double start, double end) {
  inputStartTime = start;
  inputEndTime = end;
  resetIsEvaluated();
  return true;
}

void BlockDefinition::resetInputTimeRange() { setInputTimeRange(0.0, 0.0); }

bool BlockDefinition::getRelativeRefTime(double t, ReferenceTime_s& refs) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  const struct {
    bool has;
    double own;
    double& slot;
  } entries[] = {{hasTargetRef, targetRefTime, refs.targetRefTime},
                 {isComposite, compositeRefTime, refs.compositeRefTime},
                 {hasPhaseAngleRef, phaseAngleRefTime, refs.phaseAngleRefTime},
                 {hasDerPhaAngRef, derPhaAngRefTime, refs.derPhaAngRefTime}};
  for (const auto& entry : entries) {
    if (entry.slot == 0.0 && entry.has) {
      entry.slot = entry.own + t;
    }
  }
  return true;
}

bool BlockDefinition::getBoresightDefined(bool& defined) { return heldGetter(boresight, defined); }

bool BlockDefinition::getBoresight(DirectionDefinition& direction) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (boresight == nullptr) {
    reportError("Cannot get boresight parameter", 0.0);
    reportInfo("Boresight has not been defined", 0.0);
    return false;
  }
  direction = *boresight;
  return true;
}

bool BlockDefinition::checkedFrame(DirectionDefinition& direction, EnvironmentIF::ReferenceFrame_e wanted,
                                   const char* queryFailure, const char* failure, const char* wrongFrame) {
  EnvironmentIF::ReferenceFrame_e frameKind = EnvironmentIF::UNDEFINED;
  if (!direction.getReferenceFrame(frameKind)) {
    reportInfo(queryFailure, 0.0);
    return false;
  }
  if (frameKind != wanted) {
    reportError(failure, 0.0);
    reportInfo(wrongFrame, 0.0);
    return false;
  }
  return true;
}

bool BlockDefinition::setBoresight(const DirectionDefinition& direction, bool isDefault) {
  boresight = std::make_unique<DirectionDefinition>(direction);
  definedFlags.boresightDefined = false;
  resetIsEvaluated();
  if (!checkedFrame(*boresight, EnvironmentIF::SPACECRAFT, "When getting boresight reference frame",
                    "Cannot set boresight direction", "Direction is not relative to the SPACECRAFT frame")) {
    boresight.reset();
    return false;
  }
  definedFlags.boresightDefined = !isDefault;
  return true;
}

void BlockDefinition::resetBoresight() {
  boresight.reset();
  definedFlags.boresightDefined = false;
  resetIsEvaluated();
}

bool BlockDefinition::checkBoresight(DirectionDefinition& direction) {
  if (boresight == nullptr) {
    reportError("No boresight available in block", 0.0);
    return false;
  }
  bool equal = false;
  if (!boresight->checkIfEqual(direction, equal)) {
    reportInfo("When checking current boresight", 0.0);
    return false;
  }
  return equal;
}

bool BlockDefinition::getMaintBlockNumberDefined(bool& defined) { return boolGetter(hasMaintBlockNumber, defined); }

bool BlockDefinition::getMaintBlockNumber(int& number) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!hasMaintBlockNumber) {
    reportError("Cannot get maintenance block number value", 0.0);
    reportInfo("Maintenance block number has not been defined", 0.0);
    return false;
  }
  number = maintBlockNumber;
  return true;
}

bool BlockDefinition::setMaintBlockNumber(int number) {
  maintBlockNumber = number;
  hasMaintBlockNumber = true;
  definedFlags.maintBlockNumberDefined = true;
  resetIsEvaluated();
  return true;
}

void BlockDefinition::resetMaintBlockNumber() {
  maintBlockNumber = 0;
  hasMaintBlockNumber = false;
  definedFlags.maintBlockNumberDefined = false;
  resetIsEvaluated();
}

bool BlockDefinition::getIntSlewsDuration(double& borderBefore, double& internalBefore, double& internalAfter,
                                          double& borderAfter) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!hasInternalSlews) {
    reportError("Cannot get internal slews duration", 0.0);
    reportInfo("Block does not have internal slews", 0.0);
    return false;
  }
  borderBefore = borderSlewBeforeDuration;
  internalBefore = internalSlewBeforeDuration;
  internalAfter = internalSlewAfterDuration;
  borderAfter = borderSlewAfterDuration;
  return true;
}

bool BlockDefinition::setIntSlewsDuration(double borderBefore, double internalBefore, double internalAfter,
                                          double borderAfter) {
  resetIsEvaluated();
  const char* zeroOrPositive = "Duration time must be zero or a positive value";
  const char* positive = "Duration time must be a non-zero positive value";
  const struct {
    bool refused;
    const char* error;
    const char* reason;
  } checks[] = {{borderBefore < 0.0, "Cannot set duration for internal slew border before", zeroOrPositive},
                {internalBefore <= 0.0, "Cannot set duration for internal slew before", positive},
                {internalAfter <= 0.0, "Cannot set duration for internal slew after", positive},
                {borderAfter < 0.0, "Cannot set duration for internal slew border after", zeroOrPositive}};
  for (const auto& check : checks) {
    if (check.refused) {
      reportError(check.error, 0.0);
      reportInfo(check.reason, 0.0);
      return false;
    }
  }
  borderSlewBeforeDuration = borderBefore;
  internalSlewBeforeDuration = internalBefore;
  internalSlewAfterDuration = internalAfter;
  borderSlewAfterDuration = borderAfter;
  return true;
}

namespace {

// Stores an antenna request unless it is UNDEFINED, which is refused.
template <class Request>
bool storeRequest(Request request, bool isDefault, Request& field, bool& defined, const char* failure,
                  const MessageHandlerIF& messages) {
  if (request == Request::UNDEFINED) {
    messages.reportError(failure, 0.0);
    messages.reportInfo("Using implicit default value UNDEFINED", 0.0);
    return false;
  }
  field = request;
  defined = !isDefault;
  return true;
}

}  // namespace

bool BlockDefinition::getHGARequest(HGARequest_e& request) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  request = hgaRequest;
  return true;
}

bool BlockDefinition::setHGARequest(HGARequest_e request, bool isDefault) {
  resetIsEvaluated();
  return storeRequest(request, isDefault, hgaRequest, definedFlags.hgaRequestDefined,
                      "Cannot set HGA request parameter", static_cast<const MessageHandlerIF&>(*this));
}

void BlockDefinition::resetHGARequest() {
  hgaRequest = HGARequest_e::UNDEFINED;
  definedFlags.hgaRequestDefined = true;
  resetIsEvaluated();
}

bool BlockDefinition::getMGARequest(MGARequest_e& request) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  request = mgaRequest;
  return true;
}

bool BlockDefinition::setMGARequest(MGARequest_e request, bool isDefault) {
  resetIsEvaluated();
  return storeRequest(request, isDefault, mgaRequest, definedFlags.mgaRequestDefined,
                      "Cannot set MGA request parameter", static_cast<const MessageHandlerIF&>(*this));
}

void BlockDefinition::resetMGARequest() {
  mgaRequest = MGARequest_e::UNDEFINED;
  definedFlags.mgaRequestDefined = true;
  resetIsEvaluated();
}

bool BlockDefinition::getCommentTextDefined(bool& defined) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  defined = !commentText.empty();
  return true;
}

bool BlockDefinition::getCommentText(std::vector<std::string>& lines) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (commentText.empty()) {
    reportError("Cannot get comment text parameter", 0.0);
    reportInfo("Comment text has not been defined", 0.0);
    return false;
  }
  lines = commentText;
  return true;
}

bool BlockDefinition::setCommentText(const std::vector<std::string>& lines) {
  commentText = lines;
  definedFlags.commentTextDefined = true;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::addCommentText(const std::string& line) {
  commentText.push_back(line);
  definedFlags.commentTextDefined = true;
  resetIsEvaluated();
  return true;
}

void BlockDefinition::resetCommentText() {
  commentText.clear();
  definedFlags.commentTextDefined = false;
  resetIsEvaluated();
}

bool BlockDefinition::setResetWheelMomentumValues(const WMMReset_s* values, bool isAssMomentum) {
  if (resetWheelMomentumValues == nullptr) {
    resetWheelMomentumValues = std::make_unique<WMMReset_s>();
  }
  resetRwAccMomIsAssMomentum = isAssMomentum;
  bool anyDefined = false;
  for (int i = 0; i < 4; ++i) {
    WMMReset_s::Entry& entry = resetWheelMomentumValues->wheels[i];
    if (values != nullptr && values->wheels[i].set) {
      entry = values->wheels[i];
      anyDefined = true;
      hasResetWheelMomentum = true;
    } else {
      entry = WMMReset_s::Entry();
    }
  }
  if (!anyDefined && !hasResetWheelMomentum) {
    resetRwAccMomIsAssMomentum = false;
    resetWheelMomentumValues.reset();
  }
  return true;
}

void BlockDefinition::setPointingParamsDefined(bool a, bool b, bool c, bool d) {
  DefinedFlags_s& f = definedFlags;
  switch (pointingMode) {
    case Mode::INERTIAL:
      f.inertialTargetDefined = a;
      break;
    case Mode::TRACK:
      f.trackTargetDefined = a;
      break;
    case Mode::GROUND_TRACK:
      f.groundTrackTargetDefined = a;
      break;
    case Mode::LIMB:
      f.limbTargetDefined = b;
      f.limbHeightDefined = c;
      f.limbSurfaceDefined = d;
      break;
    case Mode::SPECULAR:
      f.specularSurfaceDefined = d;
      break;
    case Mode::TERMINATOR:
      f.terminatorSurfaceDefined = d;
      break;
    case Mode::ILLUM_POINT:
      f.illumPointSurfaceDefined = d;
      break;
    default:
      break;
  }
}

void BlockDefinition::setTrackParamsDefined(bool target, bool offsetDirection, bool offsetDistance) {
  definedFlags.trackTargetDefined = target;
  definedFlags.trackOffsetDirectionDefined = offsetDirection;
  definedFlags.trackOffsetDistanceDefined = offsetDistance;
}

void BlockDefinition::setGSEPParamsDefined(bool sunPointing, bool ecliptic, bool north) {
  definedFlags.gsepSunPointingDefined = sunPointing;
  definedFlags.gsepEclipticDefined = ecliptic;
  definedFlags.gsepNorthDefined = north;
}

void BlockDefinition::setFixedParamsDefined(bool x, bool y, bool z) { definedFlags.fixedParamsDefined = {x, y, z}; }

void BlockDefinition::setRasterParamsDefined(bool xPoints, bool yPoints, bool xStart, bool yStart, bool xDelta,
                                             bool yDelta, bool pointSlewTime, bool lineSlewTime, bool dwellTime,
                                             bool lineAxis, bool keepLineDir) {
  definedFlags.rasterParamsDefined = {xPoints,       yPoints,      xStart,    yStart,   xDelta,     yDelta,
                                      pointSlewTime, lineSlewTime, dwellTime, lineAxis, keepLineDir};
}

void BlockDefinition::setScanParamsDefined(bool nrOfLines, bool scansPerLineDefined, bool xStart, bool yStart,
                                           bool scanDeltaDefined, bool lineDelta, bool scanTimeDefined,
                                           bool scanSpeedDefined, bool scanSlewTimeDefined, bool lineSlewTime,
                                           bool borderSlewTime, bool lineAxis, bool keepLineDir, bool keepScanDir) {
  definedFlags.scanParamsDefined = {nrOfLines,      scansPerLineDefined, xStart,          yStart,
                                    scanDeltaDefined, lineDelta,         scanTimeDefined, scanSpeedDefined,
                                    scanSlewTimeDefined, lineSlewTime,   borderSlewTime,  lineAxis,
                                    keepLineDir,    keepScanDir};
}

void BlockDefinition::setCustomParamsDefined(bool deltaTimes, bool xAngles, bool xRates, bool yAngles, bool yRates,
                                             bool zAngles, bool zRates) {
  definedFlags.customParamsDefined = {deltaTimes, xAngles, xRates, yAngles, yRates, zAngles, zRates};
}

}  // namespace sims
