#pragma once

// The host callback: what `setCallBack` registered, and the one a one-shot
// run takes from it and relays its messages to.

#include <atomic>
#include <cstddef>
#include <string>

#include "interface/api/qent_api.h"

class ReportHandler;

namespace qent_api {

// What `setCallBack` registered. Atomic: `setCallBack` takes no guard, so a
// host may register from any thread, also while another thread's run goes on.
std::atomic<QentCallback>& registeredCallback();

// The callback of one one-shot run, taken from the registration once, when
// the run starts: the run's messages, its external constraints' queries and
// its CALLBACK data packs all go to that one through `onSimulationCallBack`,
// whatever is registered or cleared meanwhile. One run at a time holds one
// (the call guard), and the relay serves it while it lives.
class RunCallback {
public:
  RunCallback() noexcept;
  ~RunCallback();
  RunCallback(const RunCallback&) = delete;
  RunCallback& operator=(const RunCallback&) = delete;

  // Whether a callback was registered when the run started.
  bool taken() const { return host_ != nullptr; }
  // An exception the callback threw was caught by the relay (wherever the run
  // called it from, its engines' destructors included); the relay answered -1
  // there. When it happened, the ERROR "qent_execute error: the host callback
  // threw ..." is reported through the run's handler and false returned: the
  // run fails.
  bool reportThrown(ReportHandler& handler) const;
  // Whether the callback threw at a message of this run so far.
  bool threw() const { return throws_ != 0; }
  // The run ends: the registration is cleared when it still holds the
  // callback this run took; one made meanwhile (by another thread, for the
  // run it waits to make) stays for that run.
  void release() noexcept;

private:
  friend int onSimulationCallBack(std::string text) noexcept;
  // Keeps the first exception the callback threw, and counts them.
  void noteThrown(const char* what, const std::string& text) noexcept;

  QentCallback host_;
  // The first exception the callback threw, the message it was given then,
  // and how many messages it threw at.
  std::string thrown_;
  std::string thrownAt_;
  std::size_t throws_ = 0;
};

// The relay the run's users are given: hands the text to the callback of the
// run under way and answers its answer; 1 when the run took none (or no run
// is under way). Whatever the callback throws is caught here and answered
// -1, and the run fails at its end (`RunCallback::reportThrown`).
int onSimulationCallBack(std::string text) noexcept;

// Whether the callback of the run under way threw: the run stops at its next
// step (PlanManagerEngine::setStopRequest) and after each of its phases, and
// answers failure with no output put in place.
bool runCallbackThrew() noexcept;

}  // namespace qent_api
