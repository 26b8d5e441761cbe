#pragma once

#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

namespace yrkng {

// A power model behind the executor's power hooks: turns the step's total
// demand (first value of `total`) into delivered power, updates its battery
// over the step and raises the four flags the executor turns into conflicts
// (demand above supply, battery overdraw, soft and hard depth-of-discharge
// limits).
class IPowerModel {
public:
  virtual ~IPowerModel() = default;
  virtual void initPowerModel() = 0;
  virtual void addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load) = 0;
  virtual void updatePowerModel(double stepLength, TEValue3_t* total, double* power, bool* overdraw,
                                bool* batteryOverdraw, bool* dodSoftLimit, bool* dodHardLimit) = 0;
  virtual void setPowerModelSolarPanelSSA(bool enabled, double angle, double flux) = 0;
  virtual bool isPowerModelAvailable() = 0;
  virtual bool hasBattery() = 0;
  virtual double getBatteryDoD() = 0;
  virtual double getSolarPanelsPower() = 0;
  virtual double getSolarPanelsAvailablePower() = 0;
  virtual double getSolarPanelsAngle() = 0;
  virtual double getSolarPanelsFlux() = 0;
  virtual double getSolarPanelsArea() = 0;

protected:
  // Every model adds a load to the totals member by member.
  static void addLoad(TEValue3_t* total, const TEValue3_t* load) {
    total->average += load->average;
    total->peak += load->peak;
    total->low += load->low;
  }
};

}  // namespace yrkng
