#pragma once

// One exported call at a time in the process, and only from the process that
// holds the library's state.

#include <optional>
#include <string>

#include "platform/CallLocale.h"
#include "platform/PlatformDescriptors.h"
#include "platform/StandardStreams.h"

namespace qent_api {

// Held for the whole of an exported call. The engines, the toolkit's kernel
// pool and the JSON log are process-wide, so a call from another thread
// waits until the running call has returned. A call made on the same thread
// while another runs (from the host callback, which a run calls
// synchronously) does not wait: it passes, and `insideRun` says so.
//
// A process forked from the host shares the session's state and its open
// files (the kernels' file offsets), and a fork during a call leaves the
// child a lock no thread of its own will release. The guard knows the
// process that opened the stepped session and the one whose threads are in
// (or waiting for) a call: a call from any other process is refused without
// taking the lock, and `refusal` says why.
//
// The calling thread is in the C locale from before anything else the guard
// does to after it has let the lock go (qent::CallLocale): the library reads
// and writes its texts in one form whatever locale the host runs in.
//
// Once the lock is taken, the outermost call takes the library's own copies
// of standard output and error, which the call prints through, and then holds
// those of descriptors 0, 1 and 2 that are closed on the null device until it
// returns (qent::platform::StandardNumbersHeld), so that no file the call
// opens takes one, and the host finds them closed again afterwards.
class CallGuard {
public:
  // The standard mutex fails to lock only when the system cannot lock at all;
  // no call could be served then.
  CallGuard() noexcept;
  ~CallGuard();
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;

  // Whether this call was made from inside another exported call of this thread.
  bool insideRun() const { return insideRun_; }
  // Whether this call comes from a process other than the library's: it
  // holds no lock and may touch nothing.
  bool fromOtherProcess() const { return owner_ != 0; }
  // The ERROR such a call of `name` is refused with.
  std::string refusal(const char* name) const;

  // The stepped session is opened, or ended, by the calling process.
  static void sessionOpened() noexcept;
  static void sessionEnded() noexcept;

private:
  const qent::CallLocale locale_;
  unsigned long long process_;
  // The process the library belongs to, when not this one.
  unsigned long long owner_ = 0;
  bool ownerHoldsSession_ = false;
  bool insideRun_ = false;
  std::optional<qent::CallStandardStreams> streams_;
  std::optional<qent::platform::StandardNumbersHeld> standardNumbers_;
};

}  // namespace qent_api
