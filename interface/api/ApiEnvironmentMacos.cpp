// The macOS composition's exports set the locale variable first: on macOS a
// host started from the desktop may carry none, or one the C runtime cannot
// use, and the engines' texts must read the same whatever the host's
// environment holds.
#include <cstdlib>

#include "interface/api/ApiSession.h"

namespace qent_api {

void prepareEnv() { setenv("LC_ALL", "C.UTF-8", 1); }

}  // namespace qent_api
