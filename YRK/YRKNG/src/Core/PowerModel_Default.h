#pragma once

#include "YRK/YRKNG/src/Core/IPowerModel.h"

namespace yrkng {

// Compares the demand with the configured "TOTAL_POWER" and nothing more: no
// solar array, no battery, reported as not available.
class PowerModel_Default : public IPowerModel {
public:
  void initPowerModel() override {}
  void addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load) override { addLoad(total, load); }
  void updatePowerModel(double stepLength, TEValue3_t* total, double* power, bool* overdraw, bool* batteryOverdraw,
                        bool* dodSoftLimit, bool* dodHardLimit) override;
  void setPowerModelSolarPanelSSA(bool, double, double) override {}
  bool isPowerModelAvailable() override { return false; }
  bool hasBattery() override { return false; }
  double getBatteryDoD() override { return 0.0; }
  double getSolarPanelsPower() override { return 0.0; }
  double getSolarPanelsAvailablePower() override { return 0.0; }
  double getSolarPanelsAngle() override { return 0.0; }
  double getSolarPanelsFlux() override { return 0.0; }
  double getSolarPanelsArea() override { return 0.0; }
};

}  // namespace yrkng
