#pragma once

// What command generation uses of the procedural timeline executor, declared
// with the executor's own signatures so that this component is tested with
// doubles of them; the executor's definitions serve the library.
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

// The executor's index of an experiment, -1 when it has none.
int TEGetExperimentID(const char* label);
