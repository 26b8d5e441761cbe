#include "attitude/config/MathUtils.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockInternals.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

using Mode = BlockDefinition::PointingMode_e;
using Angle = BlockDefinition::AngleType_e;
using Math = MathUtils;

bool BlockDefinition::getAttitudeInert(double t, double (&q)[4], ReferenceTime_s refTimes, TimeRange_s timeRange) {
  if (!resolveReference() || !evaluateDefinition()) {
    return false;
  }
  if (computingAttitude) {
    reportError("Circular capture pointing: the captured block definitions lead back to this one", 0.0);
    return false;
  }
  struct Scope {
    bool& flag;
    explicit Scope(bool& f) : flag(f) { flag = true; }
    ~Scope() { flag = false; }
  } scope(computingAttitude);

  const double targetTime = refTimes.targetRefTime != 0.0 ? refTimes.targetRefTime : t;
  if (pointingMode == Mode::SPICE) {
    double attitude[3][3];
    if (environmentHandler == nullptr || !environmentHandler->getScFrameAttitude(targetTime, attitude)) {
      reportError("Invalid spacecraft frame attitude for SPICE pointing mode.", 0.0);
      return false;
    }
    Math::matrixToQ(attitude, q);
    return true;
  }
  if (pointingMode == Mode::CAPTURE) {
    return captureAttitude(t, q, timeRange);
  }

  double b[3];
  if (!boresight->getDirection(t, b)) {
    reportInfo("Getting boresight direction for attitude generation", 0.0);
    return false;
  }
  Pointing pointing;
  if (!pointingTarget(t, targetTime, b, refTimes, pointing)) {
    return false;
  }
  double spacecraftFrame[3][3];
  double inertialFrame[3][3];
  double nominal[3][3];
  Math::frameFromVectors(b, pointing.scAxis, spacecraftFrame);
  Math::frameFromVectors(pointing.target, pointing.inertialAxis, inertialFrame);
  Math::multiplyMMT(inertialFrame, spacecraftFrame, nominal);

  double offset[3][3];
  if (!offsetRotation(t, refTimes.compositeRefTime, b, nominal, offset)) {
    return false;
  }
  double attitude[3][3];
  Math::multiplyMM(nominal, offset, attitude);

  if (derivedPhaseAngle.type != Angle::UNDEFINED) {
    double boresightInertial[3];
    Math::multiplyMV(attitude, b, boresightInertial);
    double derivedSc[3];
    double derivedInertial[3];
    if (!getPhaseAngleAxes(t, refTimes.derPhaAngRefTime, b, boresightInertial, derivedPhaseAngle, true, derivedSc,
                           derivedInertial)) {
      reportInfo("Getting derived phase angle reference directions", 0.0);
      return false;
    }
    Math::frameFromVectors(boresightInertial, derivedInertial, inertialFrame);
    Math::frameFromVectors(b, derivedSc, spacecraftFrame);
    Math::multiplyMMT(inertialFrame, spacecraftFrame, attitude);
  }
  Math::matrixToQ(attitude, q);
  return true;
}

bool BlockDefinition::captureAttitude(double t, double (&q)[4], const TimeRange_s& timeRange) {
  if (captureBlockDef == nullptr) {
    reportError("Missing reference block definition for capture pointing", 0.0);
    return false;
  }
  BlockDefinition& captured = *captureBlockDef;
  if (!captured.resolveReference() || !captured.evaluateDefinition()) {
    reportInfo("Resolving reference block definition for capture pointing", 0.0);
    return false;
  }
  double capturedTime = t;
  if (captureTimeIsAbsolute) {
    capturedTime = captureTime;
  } else {
    if (timeRange.startTime != 0.0) {
      capturedTime = t - timeRange.startTime + captureTime;
    }
    if (timeRange.endTime != 0.0 && t >= timeRange.endTime) {
      capturedTime = timeRange.endTime - timeRange.startTime + captureTime;
    }
  }
  ReferenceTime_s refs;
  if (captured.resolveReference() && captured.evaluateDefinition()) {
    refs.targetRefTime = captured.hasTargetRef ? captured.targetRefTime + captureTime : 0.0;
    refs.compositeRefTime = captured.isComposite ? captured.compositeRefTime + captureTime : 0.0;
    refs.phaseAngleRefTime = captured.hasPhaseAngleRef ? captured.phaseAngleRefTime + captureTime : 0.0;
    refs.derPhaAngRefTime = captured.hasDerPhaAngRef ? captured.derPhaAngRefTime + captureTime : 0.0;
  }
  if (!captured.getAttitudeInert(capturedTime, q, refs, TimeRange_s())) {
    reportInfo("Getting attitude from reference block definition at capture time", 0.0);
    return false;
  }
  return true;
}

}  // namespace sims
