#include "YRK/YRKNG/src/Core/PowerModel_Simplified.h"

#include <algorithm>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRKNG/src/Core/SolarArrayPower.h"

namespace yrkng {

void PowerModel_Simplified::initPowerModel() {
  PowerModelDefinitions::loadPowerModelConstantsFromConfig(&model);
  model.saArea = std::max(0.0, model.saArea);
  // -1 when not configured: no cell area, the configured array area stays.
  cellArea = std::max(0.0, CRPowerModelParamerList[CR_PM_SA_CELL_AREA]);
  arrayLosses = 0.0;
  inputEnabled = false;
  inputAngle = inputFlux = 0.0;
}

void PowerModel_Simplified::setPowerModelSolarPanelSSA(bool enabled, double angle, double flux) {
  inputEnabled = enabled;
  inputAngle = angle;
  inputFlux = flux;
}

void PowerModel_Simplified::updateAvailablePowerFromSA() {
  model.saFlux = inputFlux;
  model.saAngle = inputAngle;
  double cellCount = 0.0;
  if (cellArea != 0.0 && PowerModelDefinitions::resourceValue(CR_RES_PM_SA_CELL_COUNT, &cellCount))
    model.saArea = cellCount * cellArea;
  double cellEfficiency = 0.0;
  if (inputEnabled && PowerModelDefinitions::resourceValue(CR_RES_PM_SA_CELL_EFFICIENCY, &cellEfficiency)) {
    double available = 0.0;
    double factor = 0.0;
    computeAvailableSaPower(model.saAngle, cellEfficiency, model.saArea, model.saFlux, available, factor);
    arrayLosses = model.saAuxLosses;
    model.saAvailablePower = std::min(available, model.saMaxPower);
  } else {
    model.saAvailablePower = 0.0;
    arrayLosses = 0.0;
  }
}

void PowerModel_Simplified::updatePowerModel(double stepLength, TEValue3_t* total, double* power, bool* overdraw,
                                             bool* batteryOverdraw, bool* dodSoftLimit, bool* dodHardLimit) {
  PowerModelDefinitions::PowerFlags_t flags = clearedFlags();
  double totalPower = 0.0;
  if (PowerModelDefinitions::resourceValue(CR_RES_TOTAL_POWER, &totalPower)) {
    model.saPower = totalPower;
    arrayLosses = 0.0;
    model.saArea = model.saFlux = model.saAngle = model.saAvailablePower = 0.0;
  } else {
    updateAvailablePowerFromSA();
    if (model.saAvailablePower > arrayLosses) {
      const double supplied = (model.saAvailablePower - arrayLosses) * model.saEfficiency;
      model.saPower = model.pcduExLimit > 0.0 ? std::min(supplied, model.pcduExLimit) : supplied;
    } else {
      model.saPower = 0.0;
    }
  }
  PowerModelDefinitions::BatteryModel_t& battery = model.battery;
  battery.capacity = getBatteryCapacity();
  const double demand = total->average;
  if (battery.capacity <= 0.0) {
    flags.overdraw = demand > model.saPower;
  } else {
    double p = 0.0;
    if (demand > model.saPower)
      p = -(((demand - model.saPower) - battery.dischargeAuxLosses) / battery.dischargeEfficiency +
            battery.dischargeAuxLosses);
    else if (battery.maxCharge > battery.charge)
      p = (model.saPower - demand) * battery.chargeEfficiency;
    if (p != 0.0) PowerModelDefinitions::updateBatteryCharge(&battery, p, stepLength, &flags);
  }
  *power = model.saPower;
  writeFlags(flags, overdraw, batteryOverdraw, dodSoftLimit, dodHardLimit);
}

}  // namespace yrkng
