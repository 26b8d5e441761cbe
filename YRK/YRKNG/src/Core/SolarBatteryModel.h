#pragma once

#include "YRK/YRKNG/src/Core/IPowerModel.h"
#include "YRK/YRKNG/src/Core/PowerModelDefinitions.h"

namespace yrkng {

// What the two solar-array and battery models share: the model state, the
// load sum, the battery's depth of discharge and the solar values reported.
class SolarBatteryModel : public IPowerModel {
public:
  void addExperimentPowerLoad(TEValue3_t* total, TEValue3_t* load) override { addLoad(total, load); }
  double getBatteryDoD() override { return PowerModelDefinitions::depthOfDischarge(model.battery); }
  double getSolarPanelsPower() override { return model.saPower; }
  double getSolarPanelsAvailablePower() override { return model.saAvailablePower; }
  double getSolarPanelsAngle() override { return model.saAngle * 57.29577951308232; }
  double getSolarPanelsFlux() override { return model.saFlux; }
  double getSolarPanelsArea() override { return model.saArea; }
  double getBatteryCapacity() const { return PowerModelDefinitions::batteryCapacity(model.battery); }

protected:
  // The four flags are cleared at the start of each update and raised by it.
  static PowerModelDefinitions::PowerFlags_t clearedFlags() { return {false, false, false, false}; }
  static void writeFlags(const PowerModelDefinitions::PowerFlags_t& flags, bool* overdraw, bool* batteryOverdraw,
                         bool* dodSoftLimit, bool* dodHardLimit) {
    *overdraw = flags.overdraw;
    *batteryOverdraw = flags.batteryOverdraw;
    *dodSoftLimit = flags.dodSoftLimit;
    *dodHardLimit = flags.dodHardLimit;
  }

  PowerModelDefinitions::PowerModel_t model{};
  double inputAngle = 0.0;
  double inputFlux = 0.0;
};

}  // namespace yrkng
