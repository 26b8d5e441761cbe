#pragma once

#include "attitude/pointing/ISolarArraysAngleProvider.h"
#include "interface/engines/interfaces/SolarArrayPowerModel.h"

// The solar-array model in both its roles: the fixed rotation angle the
// attitude module asks for, and the generated power of the power outputs.
class ISolarArrayModel : public ISolarArrayPowerModel, public sims::ISolarArraysAngleProvider {};
