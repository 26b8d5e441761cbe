#include "tests/support/InjectedFaults.h"
#include "platform/CallObserver.h"
#include "platform/FileStatus.h"
#include "platform/Utf8Paths.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace qent_test {

namespace {

// The call's place among kCalls, or -1 for one not counted.
int indexOf(qent::platform::Call call) {
  for (int i = 0; i < kCallKinds; ++i) {
    if (kCalls[i] == call) return i;
  }
  return -1;
}

[[noreturn]] void stopProcess() {
  std::fflush(stderr);
#if defined(_WIN32)
  TerminateProcess(GetCurrentProcess(), kStoppedStatus);
#endif
  _exit(kStoppedStatus);
}

}  // namespace

bool parseInjectedFault(const std::string& text, bool stop, InjectedFault& fault) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string kind = text.substr(0, colon);
  int found = -1;
  for (int i = 0; i < kCallKinds; ++i) {
    if (kind == kCallNames[i]) found = i;
  }
  const std::size_t second = text.find(':', colon + 1);
  const std::string count = text.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
  const std::string error = second == std::string::npos ? std::string() : text.substr(second + 1);
  if (found < 0 || count.empty() || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 6)
    return false;
  fault.call = kCalls[found];
  fault.n = std::atoi(count.c_str());
  if (stop) {
    fault.error = 0;
    return second == std::string::npos && fault.n > 0;
  }
  fault.error = error == "EIO" ? EIO : error == "ENOSPC" ? ENOSPC : error == "EWOULDBLOCK" ? EWOULDBLOCK : 0;
  return fault.error != 0 && fault.n > 0;
}

int FaultInjector::before(qent::platform::Call call, const std::string& name, int descriptor) {
  if (indexOf(call) < 0) return 0;
  const int count = ++counts_[indexOf(call)];
  if (call != fault_.call || count != fault_.n) {
    if (powerLoss_ != nullptr) powerLoss_->before(call, name, descriptor);
    return 0;
  }
  const char* kind = kCallNames[indexOf(call)];
  if (fault_.error != 0) {
    std::fprintf(stderr, "failed %s %d\n", kind, count);
    return fault_.error;
  }
  if (powerLoss_ != nullptr) powerLoss_->close();
  // The call stopped at is not made.
  const int renames = counts_[indexOf(qent::platform::Call::rename)] - (call == qent::platform::Call::rename ? 1 : 0);
  std::fprintf(stderr, "stopped at %s %d, %d renames made\n", kind, count, renames);
  stopProcess();
}

}  // namespace qent_test
