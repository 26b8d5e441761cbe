// The value of a data-pack field at a step: dispatch on the overlay, the Sun
// geometry of the body faces, and the one number format of every field.
#include <cmath>
#include <stdexcept>

#include <fmt/core.h>

#include "attitude/config/MathUtils.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/interfaces/SimulationEngines.h"
#include "interface/outputs/OutputText.h"
#include "interface/outputs/OverlayMgr.h"

namespace Overlays {

namespace {

using sims::OutputText::kDegreesPerRadian;
constexpr double kRadiansPerDegree = 0.017453292519943295;

bool inRange(OverlayID_e overlay, OverlayID_e first, OverlayID_e last) { return overlay >= first && overlay <= last; }

// The field's own vector for the three user-axis overlays; throws without one.
const double* userAxis(const OverlayMgr::dataPackField_s& field, const char* message) {
  if (!field.vector) throw std::runtime_error(message);
  return field.vector->data();
}

}  // namespace

bool OverlayMgr::getVectorFromOverlayId(OverlayID_e overlay, double* normal) {
  // Each face group lists +X, -X, +Y, -Y, +Z, -Z from its first identifier.
  for (const OverlayID_e first : {SUN_PANEL_PX, SUN_ANGLE_PX, FLUX_PANEL_PX}) {
    const int face = overlay - first;
    if (face < 0 || face > 5) continue;
    normal[0] = normal[1] = normal[2] = 0.0;
    normal[face / 2] = face % 2 == 0 ? 1.0 : -1.0;
    return true;
  }
  return false;
}

double OverlayMgr::computePanelAngle(const double* normal, const dataPackTimestepData_s& step) {
  // The quaternion's matrix takes body vectors into the inertial frame: its
  // transpose brings the inertial Sun direction into the body.
  double toInertial[3][3];
  sims::MathUtils::qToMatrix(step.attitude.quaternion.data(), toInertial);
  double sunState[6] = {};
  if (!engine_ || !engine_->getSunPosition(step.time, sunState)) {
    throw std::runtime_error("Unable to get Sun relative position");
  }
  double unitNormal[3];
  double magnitude = 0.0;
  unorm_c(normal, unitNormal, &magnitude);
  double sunBody[3];
  mtxv_c(toInertial, sunState, sunBody);
  double unitSun[3];
  unorm_c(sunBody, unitSun, &magnitude);
  return 90.0 - vsep_c(unitSun, unitNormal) * kDegreesPerRadian;
}

double OverlayMgr::computePanelFlux(const double* normal, const dataPackTimestepData_s& step) {
  const double elevation = computePanelAngle(normal, step);
  if (elevation <= 0.0) return 0.0;
  return std::cos((90.0 - elevation) * kRadiansPerDegree) * step.solarFlux;
}

std::string OverlayMgr::getFieldValue(const dataPackField_s& field, const dataPackTimestepData_s& step) {
  if (field.type == 0) return sims::TimeUtils::absoluteTimeToStr(step.time.getSeconds());

  const OverlayID_e overlay = field.overlayId;
  double value = 0.0;
  double face[3];
  if (inRange(overlay, TOTAL_POWER, TOTAL_ACCUM) || overlay == TOTAL_AVAIL_DOWNLINK) {
    value = getYrkTotalValue(field, step);
  } else if (overlay == RES_REPORT) {
    value = getYrkResourceReport(field, step);
  } else if (inRange(overlay, EXP_POWER, EXP_DATAFLOW)) {
    value = getYrkExperimentValue(field, step);
  } else if (overlay == HK_DATA_VOLUME) {
    value = getYrkExperimentHouseKeepingValue(field, step);
  } else if (overlay == DS_MEMORY || overlay == DS_ACCUM) {
    value = getYrkExperimentDatastoreValue(field, step);
  } else if (overlay == STATE_PARAM) {
    value = getYrkExperimentStateParamValue(field, step);
  } else if (overlay == TOTAL_DB_RATE) {
    value = getYrkTotalDataBusRate(field, step);
  } else if (overlay == DATA_BUS_RATE) {
    value = getYrkDataBusRate(field, step);
  } else if (inRange(overlay, SUN_PANEL_PX, FLUX_PANEL_NORM)) {
    checkAgeAttitudeDataValid(overlay, step);
    const double* normal = face;
    if (overlay == SUN_PANEL_NORM) {
      normal = userAxis(field, "Invalid Sun Panel Norm overlay vector.");
    } else if (overlay == SUN_ANGLE_AXIS) {
      normal = userAxis(field, "Invalid Sun Angle Axis overlay vector.");
    } else if (overlay == FLUX_PANEL_NORM) {
      normal = userAxis(field, "Invalid Flux Panel Norm overlay vector.");
    } else {
      getVectorFromOverlayId(overlay, face);
    }
    if (overlay <= SUN_PANEL_NORM) {
      value = computePanelAngle(normal, step);
    } else if (overlay <= SUN_ANGLE_AXIS) {
      value = 90.0 - computePanelAngle(normal, step);
    } else {
      value = computePanelFlux(normal, step);
    }
  } else if (inRange(overlay, TOTAL_BODY_RATE, BODY_RATE_Z)) {
    value = getBodyRatesOverlayValue(field, step);
  } else if (inRange(overlay, TOTAL_BODY_ACC, BODY_ACC_Z)) {
    value = getBodyAccOverlayValue(field, step);
  } else if (inRange(overlay, WHEEL_1_TORQUE, WMM_WHL_4_TORQUE) ||
             inRange(overlay, HIX_WMM_MOM_IN_ERROR, HIX_WMM_TORQUE_IN_ERROR) || overlay == HIX_WMM_HILL_RADIUS) {
    value = getWMMOverlayValue(field, step);
  } else if (inRange(overlay, ATT_QUAT_VALUE, ATT_QUAT_AXIS3)) {
    value = getBodyQuatsOverlayValue(field, step);
  } else if (overlay == ATT_MAT_ELEM) {
    throw std::runtime_error("ATT_MAT_ELEM Overlay is not implemented yet!");
  } else if (inRange(overlay, HGA_ELEV, HGA_AZ_ACCEL)) {
    value = getHgaOverlayValue(field, step);
  } else if (inRange(overlay, MGA_ELEV, MGA_DISH_ORI) || overlay == HIX_MGA_IS_STOWED) {
    value = getMgaOverlayValue(field, step);
  } else if (overlay == HIX_PROFILE) {
    value = getHixProfileValue(field, step);
  } else if (inRange(overlay, HIX_SA_FIX_ROT_ANG, YRK_SA_AREA) ||
             inRange(overlay, YRK_SA_IS_AVAILABLE, YRK_SA_IS_VALID)) {
    value = getSaOverlayValue(field, step);
  } else if (overlay == YRK_MTL_TCS) {
    value = getYrkMtlTcs(field, step);
  } else if (inRange(overlay, HIX_ATT_VALID, HIX_IN_SETTLING)) {
    return getHixAttitudeChecksValue(field, step);
  } else if (overlay == HIX_WMM_TARGET_BODY) {
    return step.attitude.wmmTargetBody;
  } else if (overlay == HIX_MGA_LOOK_AT) {
    return getMgaLookatValue(field, step);
  } else if (overlay == YRK_DS_FILES) {
    return getYrkExperimentDatastoreFiles(field, step);
  } else {
    throw std::runtime_error("Overlay Id is not implemented: " + mnemonicOf(overlay));
  }
  return formatNumber(value, field);
}

std::string OverlayMgr::formatNumber(double value, const dataPackField_s& field) const {
  if (field.unitFactor != 1.0) value *= field.unitFactor;
  if (std::fabs(value) < 1.0 / field.precisionScale) return "0.0";
  const double rounded = sims::OutputText::roundUpToStep(value, field.precisionScale);
  return fmt::format("{:.{}f}", rounded, field.precision);
}

}  // namespace Overlays
