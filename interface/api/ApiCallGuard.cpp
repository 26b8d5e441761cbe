// The process-wide guard of the exported calls.
#include "interface/api/ApiCallGuard.h"

#include <atomic>
#include <mutex>

#include <fmt/core.h>

#include "platform/PlatformDescriptors.h"
#include "platform/Program.h"

namespace qent_api {

namespace {

std::recursive_mutex& callMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// The exported calls this thread is inside of.
thread_local int t_callDepth = 0;

// The threads in an exported call or waiting for one, and their process:
// counted before the lock is taken and after it is released, so that a
// process forked while the count is zero finds the lock free.
std::atomic<int> g_callers{0};
std::atomic<unsigned long long> g_callerProcess{0};
// The process that opened the stepped session; 0 without one.
std::atomic<unsigned long long> g_sessionProcess{0};

}  // namespace

CallGuard::CallGuard() noexcept : process_(qent::platform::processId()) {
  if (g_callers.load() > 0 && g_callerProcess.load() != process_) {
    owner_ = g_callerProcess.load();
    return;
  }
  const unsigned long long session = g_sessionProcess.load();
  if (session != 0 && session != process_) {
    owner_ = session;
    ownerHoldsSession_ = true;
    return;
  }
  g_callerProcess = process_;
  ++g_callers;
  callMutex().lock();
  insideRun_ = ++t_callDepth > 1;
  if (insideRun_) return;
  // Taken before anything is opened on a standard descriptor the host closed.
  streams_.emplace();
  // Before the call opens anything: a host that closed its standard output
  // (a daemon, a shell's >&-) would otherwise see the first file the call
  // opens, an input kernel, take descriptor 1 and every log line printed.
  standardNumbers_.emplace();
}

CallGuard::~CallGuard() {
  if (fromOtherProcess()) return;
  streams_.reset();
  standardNumbers_.reset();
  --t_callDepth;
  callMutex().unlock();
  --g_callers;
}

std::string CallGuard::refusal(const char* name) const {
  if (ownerHoldsSession_) {
    return fmt::format("{} refused: called from process {}, but the stepped session belongs to process {}, which "
                       "opened it (a forked process shares its files); nothing is done",
                       name, process_, owner_);
  }
  return fmt::format("{} refused: called from process {}, forked while process {} was in a call of the library; "
                     "nothing is done",
                     name, process_, owner_);
}

void CallGuard::sessionOpened() noexcept { g_sessionProcess = qent::platform::processId(); }

void CallGuard::sessionEnded() noexcept { g_sessionProcess = 0; }

}  // namespace qent_api
