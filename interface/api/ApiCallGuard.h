#pragma once

// One exported call at a time in the process.

namespace qent_api {

// Held for the whole of an exported call. The engines, the toolkit's kernel
// pool and the JSON log are process-wide, so a call from another thread
// waits until the running call has returned. A call made on the same thread
// while another runs (from the host callback, which a run calls
// synchronously) does not wait: it passes, and `insideRun` says so.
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

private:
  bool insideRun_;
};

}  // namespace qent_api
