/*
 * Computes the power state of one simulation step. The setter stores the angle and flux, and the
 * next update turns them into array power, subtracts the load and passes the difference to the
 * battery. The constants must be loaded by the init call before the first update, because area,
 * efficiency and power limit all come from the model.
 */
#include "YRK/YRKNG/src/Core/PowerModel_VOXA.h"

#include <algorithm>
#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"

namespace yrkng {

void PowerModel_VOXA::initPowerModel() {
  inputAngle = inputFlux = 0.0;
  PowerModelDefinitions::loadPowerModelConstantsFromConfig(&model);
}

void PowerModel_VOXA::setPowerModelSolarPanelSSA(bool, double angle, double flux) {
  inputAngle = angle;
  inputFlux = flux;
}

double PowerModel_VOXA::calculateAvailPowerFromSA(double area, double angle, double flux) {
  const double offSun = angle + (-1.570796326794897);
  const double available = offSun <= 1.047197551196598 ? std::cos(offSun) * (flux * area) : 0.0;
  return std::max(0.0, available);
}

void PowerModel_VOXA::updatePowerModel(double stepLength, TEValue3_t* total, double* power, bool* overdraw,
                                       bool* batteryOverdraw, bool* dodSoftLimit, bool* dodHardLimit) {
  PowerModelDefinitions::PowerFlags_t flags = clearedFlags();
  double totalPower = 0.0;
  // A total power supplied as a resource replaces the array calculation, so the solar values
  // reported are zeroed.
  if (PowerModelDefinitions::resourceValue(CR_RES_TOTAL_POWER, &totalPower)) {
    model.saPower = totalPower;
    model.saFlux = model.saAngle = model.saAvailablePower = 0.0;
  } else {
    model.saAvailablePower = calculateAvailPowerFromSA(model.saArea, inputAngle, inputFlux);
    // Efficiency applies before the cap: 1000 available at 0.3 gives 300, which a limit of 250
    // cuts to 250.
    model.saPower = std::min(model.saAvailablePower * model.saEfficiency, model.saMaxPower);
    model.saFlux = inputFlux;
    model.saAngle = inputAngle;
  }
  const double net = model.saPower - total->average;
  model.battery.capacity = getBatteryCapacity();
  if (model.battery.capacity > 0.0) {
    const double p = net > 0.0 ? net * model.battery.chargeEfficiency : net * model.battery.dischargeEfficiency;
    PowerModelDefinitions::updateBatteryCharge(&model.battery, p, stepLength, &flags);
  } else if (net < 0.0) {
    flags.overdraw = true;
  }
  *power = model.saPower;
  writeFlags(flags, overdraw, batteryOverdraw, dodSoftLimit, dodHardLimit);
}

}  // namespace yrkng
