#include "attitude/events/EventHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sims {

namespace {

constexpr double kSpeedOfLight = 299792458.0;
constexpr double kValueTolerance = 1.0e-6;

double distance(const double* a, const double* b) {
  double d[3];
  MathUtils::vecDiff(a, b, d);
  return MathUtils::normVector(d);
}

// The panel normal of a panel type in the spacecraft frame; false for none.
bool panelNormalOf(const EventHandler::EventConfig_s* event, const EventHandler::EventData_s* record, double* normal) {
  static const double kAxes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const int type = event->panelType;
  if (type >= EventHandler::PANEL_PLUS_X && type <= EventHandler::PANEL_MINUS_Z) {
    MathUtils::copyVect(kAxes[type - EventHandler::PANEL_PLUS_X], normal);
    return true;
  }
  if (type == EventHandler::PANEL_NORMAL) {
    MathUtils::copyVect(record->panelNormal, normal);
    return true;
  }
  return false;
}

}  // namespace

// The event's object seen from the spacecraft at t.
bool EventHandler::objectOffset(const EventConfig_s* event, double t, const double* spacecraft,
                                double* relative) const {
  double position[3];
  if (event->object == nullptr || !event->object->getPosition(t, position)) {
    reportInfo("Getting object position", 0.0);
    return false;
  }
  MathUtils::vecDiff(spacecraft, position, relative);
  return true;
}

bool EventHandler::processEventStateParametric(double t, const EnvironmentData_s& environment,
                                               const EventConfig_s* event, const EventDef_s* kind, EventData_s* record,
                                               double& value, bool& valid) const {
  const double* spacecraft = environment.spacecraftPosition;
  const double* sun = environment.sunPosition;
  SurfaceDefinition* surface = record->surface;
  auto missing = [this](const char* text) {
    reportInfo(text, 0.0);
    return false;
  };
  auto fatal = [this](const std::string& text) {
    reportFatal(text, 0.0);
    return false;
  };
  // The boresight in the inertial frame.
  double boresight[3];
  MathUtils::multiplyMV(environment.attitudeMatrix, record->boresight, boresight);
  double point[3];
  double normal[3];
  double toSpacecraft[3];
  double toSun[3];
  bool found = false;
  value = 0.0;

  switch (event->type) {
    case DISTANCE_TO_OBJECT:
    case OBJECT_ONEWAY_LIGHTTIME:
    case OBJECT_ANGULAR_SIZE: {
      double relative[3];
      if (!objectOffset(event, t, spacecraft, relative)) return false;
      if (event->type == DISTANCE_TO_OBJECT) {
        value = MathUtils::normVector(relative);
      } else if (event->type == OBJECT_ONEWAY_LIGHTTIME) {
        value = MathUtils::normVector(relative) / kSpeedOfLight;
      } else if (record->objectShape == SPHERE) {
        value = MathUtils::apparentDiameter(relative, record->objectRadius);
      } else if (record->objectShape == ELLIPSE) {
        return fatal("Unsupported event OBJECT_ANGULAR_SIZE with object shape ELLIPSE");
      } else {
        return fatal("Invalid object shape for event " + kind->name);
      }
      break;
    }
    case ANGULAR_DISTANCE:
    case TARGET_AZIMUTH:
    case TARGET_ELEVATION: {
      double target[3];
      if (event->target == nullptr || !event->target->getDirection(t, target)) {
        return missing("Getting target direction");
      }
      double targetSc[3];
      MathUtils::multiplyMTV(environment.attitudeMatrix, target, targetSc);
      if (event->type == ANGULAR_DISTANCE) {
        value = MathUtils::computeAngle(record->boresight, targetSc);
        break;
      }
      double c[3];
      MathUtils::multiplyMTV(record->planeFrame, targetSc, c);
      value = event->type == TARGET_AZIMUTH ? std::atan2(c[1], c[0]) * MathUtils::RAD_TO_DEG
                                            : std::asin(std::clamp(c[2], -1.0, 1.0)) * MathUtils::RAD_TO_DEG;
      break;
    }
    case LIMB_ANG_DIST:
    case LIMB_ROTATION:
      return fatal("Unsupported event " + kind->name);
    case SUB_SC_PHASE_ANGLE:
    case SUB_SC_SUN_ELEVATION: {
      const bool phase = event->type == SUB_SC_PHASE_ANGLE;
      if (surface == nullptr || !surface->getSubSCPoint(t, spacecraft, point, normal)) {
        return missing(phase ? "Getting sub-spacecraft point position" : "Getting sub-spacecraft point");
      }
      MathUtils::vecDiff(point, sun, toSun);
      if (phase) {
        MathUtils::vecDiff(point, spacecraft, toSpacecraft);
        value = MathUtils::computeAngle(toSpacecraft, toSun);
      } else {
        value = 90.0 - MathUtils::computeAngle(normal, toSun);
      }
      break;
    }
    case TARGET_PHASE_ANGLE:
    case TARGET_SUN_ELEVATION: {
      if (surface == nullptr || !surface->getTargetPoint(t, spacecraft, boresight, found, point, normal)) {
        return missing("Getting target point position");
      }
      if (!found) {
        valid = false;
        break;
      }
      MathUtils::vecDiff(point, sun, toSun);
      if (event->type == TARGET_PHASE_ANGLE) {
        MathUtils::vecDiff(point, spacecraft, toSpacecraft);
        value = MathUtils::computeAngle(toSpacecraft, toSun);
      } else {
        value = 90.0 - MathUtils::computeAngle(normal, toSun);
      }
      break;
    }
    case SUB_SC_LOCAL_TIME: {
      double hours = 0.0;
      if (surface == nullptr || !surface->getSubSCLocalTime(t, spacecraft, hours)) {
        return missing("Getting sub-spacecraft local time");
      }
      value = hours * 3600.0;
      break;
    }
    case TARGET_LOCAL_TIME: {
      double hours = 0.0;
      if (surface == nullptr || !surface->getTargetLocalTime(t, spacecraft, boresight, found, hours)) {
        return missing("Getting target local time");
      }
      if (found) {
        value = hours * 3600.0;
      } else {
        valid = false;
      }
      break;
    }
    case TOTAL_BODY_RATE:
      value = MathUtils::normVector(environment.attitude.getBodyRate());
      break;
    case TARGET_BODY_ANG_VEL: {
      int spacecraftId = -1;
      double velocity[3];
      if (environmentHandler == nullptr || !environmentHandler->getSpacecraftObjectId(spacecraftId)) {
        return missing("Getting spacecraft object to compute its velocity");
      }
      if (!environmentHandler->getObjectVelocity(t, spacecraftId, velocity)) {
        return missing("Getting spacecraft velocity");
      }
      // The spacecraft's state is taken relative to the target body, so the
      // value does not depend on where the environment has its origin (the
      // Sun, for the kernel-based environment). With no target body the
      // environment's origin stands in for it.
      double fromBody[3];
      MathUtils::copyVect(spacecraft, fromBody);
      int targetId = -1;
      if (environmentHandler->getTargetObjectId(targetId)) {
        double bodyPosition[3];
        double bodyVelocity[3];
        if (!environmentHandler->getObjectPosition(t, targetId, bodyPosition) ||
            !environmentHandler->getObjectVelocity(t, targetId, bodyVelocity)) {
          return missing("Getting target body state to compute the spacecraft velocity");
        }
        for (int i = 0; i < 3; ++i) {
          fromBody[i] -= bodyPosition[i];
          velocity[i] -= bodyVelocity[i];
        }
      }
      const double* rate = environment.attitude.getBodyRate();
      double rateAxis[3];
      double radial[3];
      const double rateNorm = MathUtils::directionVector(rate, rateAxis);
      const double radius = MathUtils::directionVector(fromBody, radial);
      double relative[3];
      MathUtils::crossProduct(rateAxis, radial, relative);
      for (int i = 0; i < 3; ++i) {
        relative[i] = relative[i] * rateNorm * MathUtils::DEG_TO_RAD * radius - velocity[i];
      }
      value = std::sin(MathUtils::computeAngle(radial, relative) * MathUtils::DEG_TO_RAD) *
              MathUtils::normVector(relative) / radius * MathUtils::RAD_TO_DEG;
      break;
    }
    case PANEL_ILLUMINATION:
    case PANEL_SAA: {
      double panel[3];
      if (!panelNormalOf(event, record, panel)) return fatal("Invalid panel type for event " + kind->name);
      const double angle = MathUtils::computeAngle(environment.sunDirectionSc, panel);
      value = event->type == PANEL_SAA ? angle : 90.0 - angle;
      break;
    }
    case WMM_GGT_X:
    case WMM_GGT_Y:
    case WMM_GGT_Z:
      value = computeWmmGravityGradientTorque(event, static_cast<size_t>(event->type - WMM_GGT_X));
      break;
    default:
      return fatal("Unhandled parametric event type " + kind->name);
  }
  value = MathUtils::roundOff(value, kValueTolerance);
  return true;
}

bool EventHandler::processEventStateNonParametric(double t, const EnvironmentData_s& environment,
                                                  const EventConfig_s* event, const EventDef_s* kind,
                                                  EventData_s* record, bool& state) const {
  const double* spacecraft = environment.spacecraftPosition;
  switch (event->type) {
    case OBJECT_OCCULTATION: {
      double line[3];
      if (!objectOffset(event, t, spacecraft, line)) return false;
      double point[3];
      bool found = false;
      if (record->surface == nullptr || !record->surface->getTargetPoint(t, spacecraft, line, found, point)) {
        reportInfo("Getting target point position", 0.0);
        return false;
      }
      // The surface hides the object only where it lies between the two.
      if (found && distance(point, spacecraft) < MathUtils::normVector(line)) state = true;
      return true;
    }
    case FULL_OBJ_IN_FOV:
    case PARTIAL_OBJ_IN_FOV: {
      if (event->type == FULL_OBJ_IN_FOV && event->target != nullptr) {
        reportFatal("Unsupported event FULL_OBJ_IN_FOV with TARGET direction instead of object", 0.0);
        return false;
      }
      double relative[3];
      if (!objectOffset(event, t, spacecraft, relative)) return false;
      double unit[3];
      double objectSc[3];
      MathUtils::directionVector(relative, unit);
      MathUtils::multiplyMTV(environment.attitudeMatrix, unit, objectSc);
      const double size = MathUtils::apparentDiameter(relative, record->objectRadius);
      return processNonParametricFov(event, kind, record, objectSc, size, state);
    }
    case THERMAL_CONSTRAINT: {
      const double* sun = environment.sunDirectionSc;
      double angle = std::atan2(sun[0], sun[2]) * MathUtils::RAD_TO_DEG;
      if (angle < 0.0) angle += 360.0;
      const bool low = event->minInclusive ? angle >= event->minSunAngle : angle > event->minSunAngle;
      const bool high = event->maxInclusive ? angle <= event->maxSunAngle : angle < event->maxSunAngle;
      if ((low && high) || (event->minSunAngle > event->maxSunAngle && (low || high))) state = true;
      return true;
    }
    case FULL_ECLIPSE:
    case PARTIAL_ECLIPSE:
      reportFatal("Unsupported event " + kind->name, 0.0);
      return false;
    case WMM_GGT_X:
    case WMM_GGT_Y:
    case WMM_GGT_Z:
      reportFatal("Unsupported event WMM_GRAVITY_GRADIENT_TORQUE_X/Y/Z", 0.0);
      return false;
    default:
      reportFatal("Unhandled non-parametric event type " + kind->name, 0.0);
      return false;
  }
}

// Whether the object, seen along `objectSc` (spacecraft frame) under the
// apparent diameter `size`, lies wholly (kind 10) or partly (kind 11) in the
// field of view.
bool EventHandler::processNonParametricFov(const EventConfig_s* event, const EventDef_s* kind,
                                           const EventData_s* record, const double* objectSc, double size,
                                           bool& state) const {
  const bool full = event->type == FULL_OBJ_IN_FOV;
  const ObjectShape_e shape = record->objectShape;
  const std::string unsupported = "Unsupported event " + kind->name;
  if (event->fovType == FOV_CUSTOM) {
    reportFatal(unsupported + " with CUSTOM FoV", 0.0);
    return false;
  }
  if (event->fovType != FOV_CIRCULAR && event->fovType != FOV_RECTANGULAR) {
    reportFatal("Undefined FOV type", 0.0);
    return false;
  }
  const bool circular = event->fovType == FOV_CIRCULAR;
  if (shape == ELLIPSE) {
    reportFatal(unsupported + (circular ? " with CIRCULAR FoV" : " with RECTANGULAR FoV") + " and object shape ELLIPSE",
                0.0);
    return false;
  }
  if (full ? shape != POINT && shape != SPHERE : shape != SPHERE) {
    reportFatal(full ? "Undefined object shape" : "Undefined or invalid object shape", 0.0);
    return false;
  }
  bool in = false;
  if (circular) {
    const double alpha = MathUtils::computeAngle(record->boresight, objectSc);
    const double radius = event->diameter / 2.0;
    if (!full) {
      in = alpha < size / 2.0 + radius;
    } else {
      in = shape == POINT ? alpha < radius : radius >= alpha + size / 2.0;
    }
  } else {
    double w[3];
    MathUtils::multiplyMTV(record->fovFrame, objectSc, w);
    const double ax = std::fabs(std::atan2(w[0], w[2])) * MathUtils::RAD_TO_DEG;
    const double ay = std::fabs(std::atan2(w[1], w[2])) * MathUtils::RAD_TO_DEG;
    const double halfWidth = event->width / 2.0;
    const double halfHeight = event->height / 2.0;
    if (!full) {
      in = ax < halfWidth + size / 2.0 && ay < halfHeight + size / 2.0;
    } else if (shape == POINT) {
      in = ax < halfWidth && ay < halfHeight;
    } else {
      in = halfWidth >= ax + size / 2.0 && halfHeight >= ay + size / 2.0;
    }
  }
  if (in) state = true;
  return true;
}

// The gravity-gradient torque of the event's object, from its momentum
// engine; 0 when the object has none.
double EventHandler::computeWmmGravityGradientTorque(const EventConfig_s* event, size_t axis) const {
  double torque[3] = {0.0, 0.0, 0.0};
  int objectId = -1;
  if (event->object == nullptr || environmentHandler == nullptr || !event->object->getObject(objectId) || axis > 2) {
    return 0.0;
  }
  try {
    momentumMgr.getGravityGradientTorque(environmentHandler->getTargetObjectName(objectId), torque);
  } catch (const std::runtime_error&) {
    return 0.0;
  }
  return torque[axis];
}

}  // namespace sims
