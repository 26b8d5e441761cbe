#pragma once

// A moment inside the output layer's work, for a test to change the world
// there (swap a folder, try to rename one): `action` runs once, as the layer
// is about to make its first call of one kind (platform::CallObserver), and
// every call then goes on as the system answers it. Observed while the hook
// lives.
#include <functional>
#include <string>
#include <utility>

#include "platform/CallObserver.h"

namespace qent_test {

class BeforeFirstCall : public qent::platform::CallObserver {
public:
  BeforeFirstCall(qent::platform::Call call, std::function<void()> action) : call_(call), action_(std::move(action)) {
    qent::platform::observeCalls(this);
  }
  ~BeforeFirstCall() override { qent::platform::observeCalls(nullptr); }
  BeforeFirstCall(const BeforeFirstCall&) = delete;
  BeforeFirstCall& operator=(const BeforeFirstCall&) = delete;

  int before(qent::platform::Call call, const std::string&, int) override {
    if (call != call_ || !action_) return 0;
    const std::function<void()> action = std::move(action_);
    action_ = nullptr;
    action();
    return 0;
  }

private:
  qent::platform::Call call_;
  std::function<void()> action_;
};

}  // namespace qent_test
