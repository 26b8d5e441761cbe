#pragma once

// The SPICE layer defines the whole environment interface with its records;
// the framework includes it from here so that the process has one definition.
#include "attitude/spice/EnvironmentIF.h"
