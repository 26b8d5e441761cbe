#include "YRK/YRKNG/src/Core/TimeKeeper.h"

#include "YRK/YRKNG/src/Core/ExecutorInterface.h"

namespace yrkng {

double YRKNGTimeKeeper::getTimestepDuration() { return TEDeltaTime; }

double YRKNGTimeKeeper::getCurrentDateTime() { return TECurrentDateTime; }

}  // namespace yrkng
