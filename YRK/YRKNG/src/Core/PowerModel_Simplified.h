#pragma once

#include "YRK/YRKNG/src/Core/SolarBatteryModel.h"

namespace yrkng {

// A simplified solar-array model with an incidence correction, array losses
// and a PCDU limit, and a battery charged and discharged through its
// efficiencies and auxiliary losses. It is always available and always
// reports a battery.
class PowerModel_Simplified : public SolarBatteryModel {
public:
  void initPowerModel() override;
  void updatePowerModel(double stepLength, TEValue3_t* total, double* power, bool* overdraw, bool* batteryOverdraw,
                        bool* dodSoftLimit, bool* dodHardLimit) override;
  void setPowerModelSolarPanelSSA(bool enabled, double angle, double flux) override;
  bool isPowerModelAvailable() override { return true; }
  bool hasBattery() override { return true; }

private:
  void updateAvailablePowerFromSA();

  double cellArea = 0.0;
  double arrayLosses = 0.0;
  bool inputEnabled = false;
};

}  // namespace yrkng
