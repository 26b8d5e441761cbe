// The wall clock the written files' generation times read, in a file of its
// own: the timeline writers' tests replace it with a fixed time.
#include <ctime>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"

namespace {

// J2000 is 2000-01-01T12:00:00; the Unix epoch lies 10957.5 days before it.
constexpr double kUnixEpochJ2000 = -10957.5 * 86400.0;

}  // namespace

double OWGetCurrentTime() { return static_cast<double>(std::time(nullptr)) + kUnixEpochJ2000; }
