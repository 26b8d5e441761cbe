#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

// What the executor reads of the event handler besides its state items: the
// handler's execution state (0 not initialised, 1 initialised, 2 error). A
// watched event that is missing is an error only once the handler runs.
extern int EHExecutionState;
