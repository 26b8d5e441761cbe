#include "YRK/YRKNG/src/Core/PowerModelDefinitions.h"

#include <algorithm>
#include <limits>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

namespace yrkng {

namespace PowerModelDefinitions {

namespace {

double parameter(int index) { return CRPowerModelParamerList[index]; }

// The configuration writes -1 for a parameter it was not given (it refuses
// negative values of its own), and -1 must never enter a formula: a missing
// maximum would cap solar power at -1 W or turn charging into discharging, a
// missing efficiency would turn a discharge into a charge, a missing loss
// would add a watt. Each kind of parameter has its own neutral meaning.
bool given(int index) { return parameter(index) >= 0.0; }

// A maximum that is not given is no maximum.
double limitParameter(int index) {
  return given(index) ? parameter(index) : std::numeric_limits<double>::infinity();
}

// An efficiency that is not given loses nothing.
double efficiencyParameter(int index) { return given(index) ? parameter(index) : 1.0; }

// A loss, an area or a capacity that is not given is none.
double amountParameter(int index) { return given(index) ? parameter(index) : 0.0; }

// The charge at a depth-of-discharge limit; a limit that is not given is
// never reached.
double limitCharge(double capacity, int index) {
  return given(index) ? capacity / 100.0 * (100.0 - parameter(index)) : -std::numeric_limits<double>::infinity();
}

double numericValue(const CRValue_t& value) {
  switch (value.type) {
    case CR_VALUE_BOOLEAN:
      return value.boolValue;
    case CR_VALUE_UNSIGNED:
      return value.uintValue;
    case CR_VALUE_INTEGER:
      return value.intValue;
    default:
      return value.realValue;
  }
}

}  // namespace

bool resourceValue(int kind, double* value) {
  CRValue_t record{};
  if (!CRGetResourceValue(kind, nullptr, &record, nullptr)) return false;
  *value = numericValue(record);
  return true;
}

void loadPowerModelConstantsFromConfig(PowerModel_t* model) {
  model->saArea = amountParameter(CR_PM_SA_AREA);
  model->saFlux = model->saAngle = model->saAvailablePower = model->saPower = 0.0;
  model->saEfficiency = efficiencyParameter(CR_PM_SA_EFFICIENCY);
  model->saAuxLosses = amountParameter(CR_PM_SA_AUXLOSSES);
  model->saMaxPower = limitParameter(CR_PM_SA_MAXPOWER);

  BatteryModel_t& battery = model->battery;
  battery.capacity = amountParameter(CR_PM_BATTERY_CAPACITY);
  battery.softLimitCharge = limitCharge(battery.capacity, CR_PM_BATTERY_DOD_SOFT_LIMIT);
  battery.hardLimitCharge = limitCharge(battery.capacity, CR_PM_BATTERY_DOD_HARD_LIMIT);
  const double socMax = parameter(CR_PM_BATTERY_SOC_MAX);
  battery.maxCharge = socMax > 0.0 ? battery.capacity / 100.0 * socMax : battery.capacity;
  const IRInitPowerModelParam_t* initialDod = IRGetInitPowerModelParamByParamId(IR_POWER_MODEL_BATTERY_DOD);
  const double candidate =
      initialDod ? (100.0 - initialDod->value) / 100.0 * battery.capacity : battery.maxCharge;
  battery.charge = std::min(battery.maxCharge, candidate);
  battery.chargeEfficiency = efficiencyParameter(CR_PM_BATTERY_CHARGE_EFF);
  battery.chargeAuxLosses = amountParameter(CR_PM_BATTERY_CHARGE_AUXLOSSES);
  battery.dischargeEfficiency = efficiencyParameter(CR_PM_BATTERY_DISCHARGE_EFF);
  battery.dischargeAuxLosses = amountParameter(CR_PM_BATTERY_DISCHARGE_AUXLOSSES);
  battery.maxChargePower = limitParameter(CR_PM_BATTERY_MAX_CHARGE_POWER);
  battery.maxDischargePower = limitParameter(CR_PM_BATTERY_MAX_DISCHARGE_POWER);
  model->pcduExLimit = parameter(CR_PM_PCDU_EX_LIMIT);
}

void updateBatteryCharge(BatteryModel_t* battery, double p, double stepLength, PowerFlags_t* flags) {
  double used = std::min(p, battery->maxChargePower);
  if (p < -battery->maxDischargePower) {
    flags->batteryOverdraw = true;
    used = -battery->maxDischargePower;
  }
  battery->charge += used / 3600.0 * stepLength;
  battery->charge = std::clamp(battery->charge, 0.0, std::max(0.0, battery->maxCharge));
  if (battery->charge <= 0.0) flags->overdraw = true;
  if (battery->charge <= battery->softLimitCharge) flags->dodSoftLimit = true;
  if (battery->charge <= battery->hardLimitCharge) flags->dodHardLimit = true;
}

double batteryCapacity(const BatteryModel_t& battery) {
  double configured = 0.0;
  return resourceValue(CR_RES_PM_BATTERY_CAPACITY, &configured) ? configured : battery.capacity;
}

double depthOfDischarge(const BatteryModel_t& battery) {
  // Without capacity there is no battery to be discharged: 0, not 0/0.
  const double capacity = batteryCapacity(battery);
  return capacity > 0.0 ? (capacity - battery.charge) / capacity * 100.0 : 0.0;
}

}  // namespace PowerModelDefinitions

}  // namespace yrkng
