#pragma once

// The SPICE layer defines the whole wrapper interface; the framework includes
// it from here so that the process has one definition of it.
#include "attitude/spice/SPICEWrapperIF.h"
