#pragma once

namespace yrkng {

// The state and constants shared by the battery and solar-array power models.
// Power in Watts, battery energy in Watt-hours, angles in radians, step
// lengths in seconds.
namespace PowerModelDefinitions {

struct BatteryModel_t {
  double capacity;
  double charge;
  double maxCharge;
  double softLimitCharge;
  double hardLimitCharge;
  double chargeEfficiency;
  double chargeAuxLosses;
  double dischargeEfficiency;
  double dischargeAuxLosses;
  double maxChargePower;
  double maxDischargePower;
};

struct PowerModel_t {
  double saArea;
  double saFlux;
  double saAngle;
  double saAvailablePower;
  double saPower;
  double saEfficiency;
  double saAuxLosses;
  double saMaxPower;
  BatteryModel_t battery;
  double pcduExLimit;
};

// The four conditions a power update can raise, in the order the executor
// reads them.
struct PowerFlags_t {
  bool overdraw;         // the demand exceeds the power available
  bool batteryOverdraw;  // the battery would deliver more than its maximum discharge power
  bool dodSoftLimit;     // the charge is at or below the soft depth-of-discharge limit
  bool dodHardLimit;     // the charge is at or below the hard limit
};

// Fills the model from the configured power-model parameters and the
// timeline's initial depth of discharge. A parameter that the configuration
// does not give (-1 there) never enters a formula: a maximum (solar power,
// charge or discharge power) or a depth-of-discharge limit is no limit, an
// efficiency is 1, a loss, an area or the capacity is 0.
void loadPowerModelConstantsFromConfig(PowerModel_t* model);
// Charges (p > 0) or discharges the battery with power p over the step;
// flags are only raised here, never cleared.
void updateBatteryCharge(BatteryModel_t* battery, double p, double stepLength, PowerFlags_t* flags);
// The battery capacity: the resource "PM_BATTERY_CAPACITY" when configured,
// else the model's own.
double batteryCapacity(const BatteryModel_t& battery);
// Depth of discharge in percent; 0 without capacity.
double depthOfDischarge(const BatteryModel_t& battery);
// A spacecraft-level resource of the configuration, when defined.
bool resourceValue(int kind, double* value);

}  // namespace PowerModelDefinitions

}  // namespace yrkng
