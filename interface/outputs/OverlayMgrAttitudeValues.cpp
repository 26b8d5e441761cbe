// Values of the attitude-side overlays: body rates and accelerations, the
// attitude quaternion, wheels and momentum management, antennas, solar arrays
// with the experiment engine's power values, attitude events and checks.
#include <fmt/core.h>

#include <stdexcept>
#include <string>

#include "interface/engines/interfaces/SimulationEngines.h"
#include "interface/outputs/OutputText.h"
#include "interface/outputs/OverlayMgr.h"
#include "interface/planmanager/ISimulationSubscriber.h"

namespace Overlays {

namespace {

using sims::OutputText::kDegreesPerRadian;
// What a solar-array value or flag shows without the experiment engine's power values.
constexpr double kNoPowerValue = -999.0;
constexpr double kNoPowerFlag = -1.0;

double flag(bool value) { return value ? 1.0 : 0.0; }

std::string unableToCompute(OverlayID_e overlay, const std::string& reason) {
  return "Unable to compute " + mnemonicOf(overlay) + " data, " + reason;
}

// The wheel (0 to 3) that parameter1 names for the two per-wheel error flags.
int wheelIndex(const OverlayMgr::dataPackField_s& field) {
  const std::string overlay = "QENT_" + mnemonicOf(field.overlayId);
  if (field.parameter1.empty()) throw std::runtime_error("Missing parameter1 for overlay " + overlay + ".");
  const int wheel = std::stoi(field.parameter1);
  if (wheel < 0 || wheel > 3) throw std::runtime_error("Invalid wheel index (0..3) for overlay " + overlay + ".");
  return wheel;
}

}  // namespace

void OverlayMgr::checkAgeAttitudeDataValid(OverlayID_e overlay, const dataPackTimestepData_s& step) const {
  if (!step.hixAvailable) throw std::runtime_error(unableToCompute(overlay, "HIX is disabled."));
  if (!step.eseAvailable) throw std::runtime_error(unableToCompute(overlay, "ESE is disabled."));
  if (!step.attitudeValid) throw std::runtime_error(unableToCompute(overlay, "attitude data is not valid"));
}

void OverlayMgr::checkAgeModuleAvailable(bool configured, const std::string& unitName, OverlayID_e overlay,
                                         const dataPackTimestepData_s& step) const {
  checkAgeAttitudeDataValid(overlay, step);
  if (!configured) throw std::runtime_error(unableToCompute(overlay, unitName + " is not configured."));
}

double OverlayMgr::getBodyRatesOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeAttitudeDataValid(field.overlayId, step);
  const auto& attitude = step.attitude;
  switch (field.overlayId) {
    case TOTAL_BODY_RATE:
      return attitude.bodyRateNorm;
    case BODY_RATE_X:
    case BODY_RATE_Y:
    case BODY_RATE_Z:
      return attitude.bodyRate[field.overlayId - BODY_RATE_X];
    default:
      return 0.0;
  }
}

double OverlayMgr::getBodyAccOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeAttitudeDataValid(field.overlayId, step);
  const auto& attitude = step.attitude;
  switch (field.overlayId) {
    case TOTAL_BODY_ACC:
      return attitude.bodyAccNorm;
    case BODY_ACC_X:
    case BODY_ACC_Y:
    case BODY_ACC_Z:
      return attitude.bodyAcc[field.overlayId - BODY_ACC_X];
    default:
      return 0.0;
  }
}

double OverlayMgr::getBodyQuatsOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeAttitudeDataValid(field.overlayId, step);
  const auto& quaternion = step.attitude.quaternion;
  switch (field.overlayId) {
    case ATT_QUAT_VALUE:
      return quaternion[3];
    case ATT_QUAT_AXIS1:
    case ATT_QUAT_AXIS2:
    case ATT_QUAT_AXIS3:
      return quaternion[field.overlayId - ATT_QUAT_AXIS1];
    default:
      return 0.0;
  }
}

double OverlayMgr::getHgaOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeModuleAvailable(sims::isAttitudeUnitConfigured(step.attitudeDataConfig, sims::CONFIG_HGA), "HGA",
                          field.overlayId, step);
  const auto& attitude = step.attitude;
  switch (field.overlayId) {
    case HGA_ELEV:
      return attitude.hgaElevation;
    case HGA_AZ:
      return attitude.hgaAzimuth;
    case HGA_ELEV_RATE:
      return attitude.hgaElevationRate;
    case HGA_AZ_RATE:
      return attitude.hgaAzimuthRate;
    case HGA_ELEV_ACCEL:
      return attitude.hgaElevationAcc;
    case HGA_AZ_ACCEL:
      return attitude.hgaAzimuthAcc;
    default:
      return 0.0;
  }
}

double OverlayMgr::getMgaOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeModuleAvailable(sims::isAttitudeUnitConfigured(step.attitudeDataConfig, sims::CONFIG_MGA), "MGA",
                          field.overlayId, step);
  if (!step.attitude.mgaDataValid) return 0.0;
  const auto& mga = step.attitude.mgaStatus[sims::TimelineDefinitions::MGA_COMBINED];
  switch (field.overlayId) {
    case MGA_ELEV:
      return mga.elevation;
    case MGA_AZ:
      return mga.azimuth;
    case MGA_ELEV_RATE:
      return mga.elevationRate;
    case MGA_AZ_RATE:
      return mga.azimuthRate;
    case MGA_ELEV_ACCEL:
      return mga.elevationAcc;
    case MGA_AZ_ACCEL:
      return mga.azimuthAcc;
    case MGA_RA:
      throw std::runtime_error("MGA RA Overlay is not implemented yet!");
    case MGA_DEC:
      throw std::runtime_error("MGA DEC Overlay is not implemented yet!");
    case MGA_ANGLE:
      return mga.angle;
    case MGA_BOOM_ROT:
      return mga.boomRotation;
    case MGA_DISH_ORI:
      return mga.dishOrientation;
    case HIX_MGA_IS_STOWED:
      return flag(mga.isStowed);
    default:
      return 0.0;
  }
}

double OverlayMgr::getWMMOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeModuleAvailable(sims::isAttitudeUnitConfigured(step.attitudeDataConfig, sims::CONFIG_WMM), "WMM",
                          field.overlayId, step);
  const auto& attitude = step.attitude;
  const OverlayID_e overlay = field.overlayId;
  // Groups of consecutive identifiers, one per array of the attitude record.
  const auto in = [overlay](OverlayID_e first, int count) { return overlay >= first && overlay < first + count; };
  if (in(WHEEL_1_TORQUE, 4)) return attitude.wheelTorque[overlay - WHEEL_1_TORQUE];
  if (in(WHEEL_1_ANG_MOM, 4)) return attitude.wheelAngMom[overlay - WHEEL_1_ANG_MOM];
  if (in(WHEEL_1_EXCURS, 4)) return attitude.wheelExcursion[overlay - WHEEL_1_EXCURS];
  if (in(WMM_GGT_X, 3)) return attitude.wmmGgTorque[overlay - WMM_GGT_X];
  if (in(WMM_BODYRATES_X, 3)) return attitude.wmmBodyRates[overlay - WMM_BODYRATES_X];
  if (in(WMM_ASS_MOM_X, 3)) return attitude.wmmAssMom[overlay - WMM_ASS_MOM_X];
  if (in(WMM_WHL_1_ACC_MOM, 4)) return attitude.wmmWheelAccMom[overlay - WMM_WHL_1_ACC_MOM];
  if (in(WMM_WHL_1_TORQUE, 4)) return attitude.wmmWheelTorque[overlay - WMM_WHL_1_TORQUE];
  switch (overlay) {
    case HIX_WMM_MOM_IN_ERROR:
      return flag(attitude.wmmMomInError[wheelIndex(field)]);
    case HIX_WMM_ASS_MOM_IN_ERROR:
      return flag(attitude.wmmAssMomInError);
    case HIX_WMM_TORQUE_IN_ERROR:
      return flag(attitude.wmmTorqueInError[wheelIndex(field)]);
    case HIX_WMM_HILL_RADIUS:
      return attitude.wmmHillRadius / 1000.0;
    default:
      return 0.0;
  }
}

double OverlayMgr::getSaOverlayValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeModuleAvailable(sims::isAttitudeUnitConfigured(step.attitudeDataConfig, sims::CONFIG_SA), "SA",
                          field.overlayId, step);
  const auto& attitude = step.attitude;
  const powerValues_t* power = step.powerValues;
  switch (field.overlayId) {
    case HIX_SA_FIX_ROT_ANG:
      return attitude.isSaRotFixed ? attitude.saFixRotAngle * kDegreesPerRadian : kNoPowerValue;
    case HIX_SA_ROT_ANG:
      return attitude.saRotAngle * kDegreesPerRadian;
    case YRK_BATTERY_DOD:
      return power ? power->batteryDoD : kNoPowerValue;
    case YRK_SA_POWER:
      return power ? power->solarPanelsPower : kNoPowerValue;
    case YRK_SA_AVAIL_POWER:
      return power ? power->solarPanelsAvailablePower : kNoPowerValue;
    case YRK_SA_ANGLE:
      return power ? power->solarPanelsAngle : kNoPowerValue;
    case YRK_SA_FLUX:
      return power ? power->solarPanelsFlux : kNoPowerValue;
    case YRK_SA_AREA:
      return power ? power->solarPanelsArea : kNoPowerValue;
    case YRK_SA_IS_AVAILABLE:
      return power ? flag(power->powerModelAvailable) : kNoPowerFlag;
    case YRK_SA_IS_FIXED:
      return power ? flag(attitude.isSaRotFixed) : kNoPowerFlag;
    case YRK_HAS_BATTERY:
      return power ? flag(power->hasBattery) : kNoPowerFlag;
    case YRK_SA_SUN_OPT_ANGLE:
      return power ? attitude.saSunOptAngle * kDegreesPerRadian : kNoPowerValue;
    case YRK_SA_SUN_ANGLE:
      return power ? attitude.saSunAngle * kDegreesPerRadian : kNoPowerValue;
    case YRK_SA_IS_VALID:
      return power ? flag(attitude.isSaOptRotValid) : kNoPowerFlag;
    default:
      return 0.0;
  }
}

double OverlayMgr::getHixProfileValue(const dataPackField_s& field, const dataPackTimestepData_s& step) {
  checkAgeAttitudeDataValid(field.overlayId, step);
  IAttitudeEventQueries* events = engine_ ? engine_->getAttitudeEventQueries() : nullptr;
  if (field.hixEventIndex < 0 || !events || events->getNrOfConfiguredEvents() == 0) {
    throw std::runtime_error("Invalid hixEventIndex for overlay HIX_PROFILE.");
  }
  bool state = false;
  double value = 0.0;
  if (events->computeEventState(field.hixEventIndex, step.time, state, value) != 0) {
    throw std::runtime_error("Unable to compute HIX_PROFILE data, something is wrong, verify hixEventIndex value.");
  }
  if (field.hixEventMode == 1) return flag(state);
  if (field.hixEventMode == 2) return value;
  throw std::runtime_error("Invalid hixEventMode for overlay HIX_PROFILE.");
}

std::string OverlayMgr::getHixAttitudeChecksValue(const dataPackField_s& field,
                                                  const dataPackTimestepData_s& step) const {
  checkAgeAttitudeDataValid(field.overlayId, step);
  const auto& attitude = step.attitude;
  const auto bit = [](bool value) { return std::string(value ? "1" : "0"); };
  switch (field.overlayId) {
    case HIX_ATT_VALID:
      return bit(step.attitudeValid);
    case HIX_BLOCK_TYPE:
      return getBlockTypeStr(attitude.blockType);
    case HIX_POINTING_MODE:
      if (attitude.blockType != sims::TimelineDefinitions::BLOCK_POINTING) return getBlockTypeStr(attitude.blockType);
      return getPointingModeStr(engine_ ? engine_->getPointingBlockQueries() : nullptr, attitude.block);
    case HIX_COMPOSITE_IDX:
      return std::to_string(attitude.compositeIndex);
    case HIX_IN_ERROR:
      return bit(attitude.inError);
    case HIX_IN_SETTLING:
      return bit(attitude.inSettling);
    default:
      return std::string();
  }
}

std::string OverlayMgr::getMgaLookatValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  checkAgeModuleAvailable(sims::isAttitudeUnitConfigured(step.attitudeDataConfig, sims::CONFIG_MGA), "MGA",
                          field.overlayId, step);
  if (!step.attitude.mgaDataValid) return "UNDEFINED";
  const auto& lookAt = step.attitude.mgaStatus[sims::TimelineDefinitions::MGA_COMBINED].lookAt;
  return fmt::format("[{:f};{:f};{:f}]", lookAt[0], lookAt[1], lookAt[2]);
}

}  // namespace Overlays
