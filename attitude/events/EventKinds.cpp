#include "attitude/events/EventHandler.h"

namespace sims {

namespace {

using H = FDXmlHandler;

// Columns: name, parametric, unit type, default unit, needs attitude, needs a
// field of view, needs a surface, periodic, period, period start.
EventHandler::EventDef_s parametric(const char* name, H::UnitType_e unitType, const char* unit, bool attitude,
                                    bool surface) {
  return {name, true, unitType, unit, attitude, false, surface, false, 0.0, 0.0};
}

EventHandler::EventDef_s periodic(const char* name, H::UnitType_e unitType, const char* unit, bool attitude,
                                  double period) {
  return {name, true, unitType, unit, attitude, false, true, true, period, 0.0};
}

EventHandler::EventDef_s stateOnly(const char* name, bool attitude, bool fov, bool surface) {
  return {name, false, H::UNIT_NONE, "", attitude, fov, surface, false, 0.0, 0.0};
}

}  // namespace

const EventHandler::EventDef_s EventHandler::eventDefList[NR_OF_EVENT_TYPES] = {
    stateOnly("", false, false, false),
    parametric("DISTANCE_TO_OBJECT", H::UNIT_DISTANCE, "m", false, false),
    parametric("OBJECT_ONEWAY_LIGHTTIME", H::UNIT_DELTA_TIME, "sec", false, false),
    parametric("OBJECT_ANGULAR_SIZE", H::UNIT_ANGLE, "deg", true, true),
    stateOnly("OBJECT_OCCULTATION", false, false, true),
    stateOnly("FULL_ECLIPSE", false, false, true),
    stateOnly("PARTIAL_ECLIPSE", false, false, true),
    parametric("ANGULAR_DISTANCE", H::UNIT_ANGLE, "deg", false, false),
    {"TARGET_AZIMUTH", true, H::UNIT_ANGLE, "deg", true, false, false, true, 360.0, 0.0},
    parametric("TARGET_ELEVATION", H::UNIT_ANGLE, "deg", true, false),
    stateOnly("FULL_OBJ_IN_FOV", true, true, true),
    stateOnly("PARTIAL_OBJ_IN_FOV", true, true, true),
    parametric("LIMB_ANG_DIST", H::UNIT_ANGLE, "deg", true, true),
    periodic("LIMB_ROTATION", H::UNIT_ANGLE, "deg", true, 360.0),
    parametric("SUB_SC_PHASE_ANGLE", H::UNIT_ANGLE, "deg", false, true),
    parametric("TARGET_PHASE_ANGLE", H::UNIT_ANGLE, "deg", true, true),
    parametric("SUB_SC_SUN_ELEVATION", H::UNIT_ANGLE, "deg", false, true),
    parametric("TARGET_SUN_ELEVATION", H::UNIT_ANGLE, "deg", true, true),
    periodic("SUB_SC_LOCAL_TIME", H::UNIT_DELTA_TIME, "hour", false, 24.0),
    periodic("TARGET_LOCAL_TIME", H::UNIT_DELTA_TIME, "hour", true, 24.0),
    parametric("TOTAL_BODY_RATE", H::UNIT_ANGULAR_VELOCITY, "deg/sec", true, false),
    parametric("TARGET_BODY_ANG_VEL", H::UNIT_ANGULAR_VELOCITY, "deg/sec", true, false),
    stateOnly("THERMAL_CONSTRAINT", true, false, false),
    parametric("PANEL_ILLUMINATION", H::UNIT_ANGLE, "deg", true, false),
    parametric("PANEL_SAA", H::UNIT_ANGLE, "deg", true, false),
    parametric("WMM_GGT_X", H::UNIT_TORQUE, "Nm", true, false),
    parametric("WMM_GGT_Y", H::UNIT_TORQUE, "Nm", true, false),
    parametric("WMM_GGT_Z", H::UNIT_TORQUE, "Nm", true, false)};

bool EventHandler::isWmmGravityGradientTorqueEvent(EventType_e type) {
  return type == WMM_GGT_X || type == WMM_GGT_Y || type == WMM_GGT_Z;
}

}  // namespace sims
