// The calls' locale scopes of a thread, innermost last; the system's part is
// CallLocalePosix.cpp or CallLocaleWindows.cpp.
#include "platform/CallLocale.h"

namespace qent {

namespace {

thread_local CallLocale* t_innermostCall = nullptr;

}  // namespace

CallLocale::CallLocale() noexcept {
  if (!enterC()) return;
  changed_ = true;
  enclosing_ = t_innermostCall;
  t_innermostCall = this;
}

CallLocale::~CallLocale() {
  if (!changed_) return;
  t_innermostCall = enclosing_;
  leaveC();
}

HostLocale::HostLocale() noexcept : call_(t_innermostCall) {
  if (call_ != nullptr) call_->leaveC();
}

HostLocale::~HostLocale() {
  if (call_ != nullptr) CallLocale::reenterC();
}

}  // namespace qent
