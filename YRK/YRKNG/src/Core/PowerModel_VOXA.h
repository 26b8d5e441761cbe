#pragma once

#include "YRK/YRKNG/src/Core/SolarBatteryModel.h"

namespace yrkng {

// The operations centre's battery and solar-array model: solar power from the
// array's incidence angle and the flux, the surplus charging and the deficit
// discharging the battery through their efficiencies.
class PowerModel_VOXA : public SolarBatteryModel {
public:
  void initPowerModel() override;
  void updatePowerModel(double stepLength, TEValue3_t* total, double* power, bool* overdraw, bool* batteryOverdraw,
                        bool* dodSoftLimit, bool* dodHardLimit) override;
  // The angle and flux of the step; `enabled` is not used by this model.
  void setPowerModelSolarPanelSSA(bool enabled, double angle, double flux) override;
  bool isPowerModelAvailable() override { return true; }
  bool hasBattery() override { return getBatteryCapacity() > 0.0; }

  // Power on the array: cos(angle - pi/2) x flux x area up to 60 degrees off
  // the Sun, else 0; never negative.
  static double calculateAvailPowerFromSA(double area, double angle, double flux);
};

}  // namespace yrkng
