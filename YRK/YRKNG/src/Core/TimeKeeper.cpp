/*
 * Returns the executor's TEBookingTime and TECurrentDateTime uncached, so callers see the latest
 * values.
 */
#include "YRK/YRKNG/src/Core/TimeKeeper.h"

#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

namespace yrkng {

double YRKNGTimeKeeper::getTimestepDuration() { return TEBookingTime; }

double YRKNGTimeKeeper::getCurrentDateTime() { return TECurrentDateTime; }

}  // namespace yrkng
