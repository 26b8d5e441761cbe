#pragma once

// What command generation uses of the procedural timeline executor, declared
// with the executor's own signatures.
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

// The executor's index of an experiment, -1 when it has none.
int TEGetExperimentID(const char* label);
