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
#include <filesystem>
#include <fstream>

namespace qent_test {

namespace {

int indexOf(qent::platform::Call call) { return static_cast<int>(call); }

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
  fault.call = static_cast<qent::platform::Call>(found);
  fault.n = std::atoi(count.c_str());
  if (stop) {
    fault.error = 0;
    return second == std::string::npos && fault.n > 0;
  }
  fault.error = error == "EIO" ? EIO : error == "ENOSPC" ? ENOSPC : 0;
  return fault.error != 0 && fault.n > 0;
}

int FaultInjector::before(qent::platform::Call call, const std::string& name, int descriptor) {
  if (indexOf(call) >= kCallKinds) return 0;
  const int count = ++counts_[indexOf(call)];
  if (call != fault_.call || count != fault_.n) {
    noteBytes(call, name, descriptor);
    return 0;
  }
  const char* kind = kCallNames[indexOf(call)];
  if (fault_.error != 0) {
    std::fprintf(stderr, "failed %s %d\n", kind, count);
    return fault_.error;
  }
  if (!lostBytesFile_.empty()) writeLostBytes();
  // The call stopped at is not made.
  const int renames = counts_[indexOf(qent::platform::Call::rename)] - (call == qent::platform::Call::rename ? 1 : 0);
  std::fprintf(stderr, "stopped at %s %d, %d renames made\n", kind, count, renames);
  stopProcess();
}

void FaultInjector::noteBytes(qent::platform::Call call, const std::string& name, int descriptor) {
  if (lostBytesFile_.empty()) return;
  qent::platform::FileIdentity identity;
  if (call == qent::platform::Call::write && qent::platform::identityOfDescriptor(descriptor, identity))
    unflushed_.insert({identity.device, identity.index});
  if (call == qent::platform::Call::flushFile && qent::platform::identityOf(name, identity))
    unflushed_.erase({identity.device, identity.index});
}

void FaultInjector::writeLostBytes() const {
  std::ofstream list(qent::platform::pathFromUtf8(lostBytesFile_), std::ios::binary);
  for (const auto& [device, index] : unflushed_) list << device << " " << index << "\n";
}

void cutShortAfterPowerLoss(const std::string& lostBytesFile, const std::vector<std::string>& folders) {
  std::set<std::pair<unsigned long long, unsigned long long>> lost;
  std::ifstream list(qent::platform::pathFromUtf8(lostBytesFile), std::ios::binary);
  for (unsigned long long device = 0, index = 0; list >> device >> index;) lost.insert({device, index});
  for (const std::string& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(qent::platform::pathFromUtf8(folder))) {
      qent::platform::FileIdentity identity;
      const std::string name = qent::platform::utf8FromPath(entry.path());
      if (entry.is_regular_file() && qent::platform::identityOf(name, identity) &&
          lost.count({identity.device, identity.index}) > 0)
        std::filesystem::resize_file(entry.path(), 0);
    }
  }
}

}  // namespace qent_test
