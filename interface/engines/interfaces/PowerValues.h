#pragma once

// The experiment-engine facade's power values of the last executed step, as
// the power model reports them; all zero and false until the first step. The
// step record of every subscriber call points to it.
struct powerValues_t {
  double batteryDoD = 0.0;  // battery depth of discharge
  double solarPanelsPower = 0.0;
  double solarPanelsAvailablePower = 0.0;
  double solarPanelsAngle = 0.0;
  double solarPanelsFlux = 0.0;
  double solarPanelsArea = 0.0;
  bool powerModelAvailable = false;  // a power model is active: the solar arrays are available
  bool hasBattery = false;
};
