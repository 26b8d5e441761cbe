// The process-wide guard of the exported calls.
#include "interface/api/ApiCallGuard.h"

#include <mutex>

namespace qent_api {

namespace {

std::recursive_mutex& callMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// The exported calls this thread is inside of.
thread_local int t_callDepth = 0;

}  // namespace

CallGuard::CallGuard() noexcept {
  callMutex().lock();
  insideRun_ = ++t_callDepth > 1;
}

CallGuard::~CallGuard() {
  --t_callDepth;
  callMutex().unlock();
}

}  // namespace qent_api
