#include "attitude/spice/SpiceFailure.h"

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/config/SPICEWrapperIF.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"

namespace sims {

void reportSpiceFailure(const MessageHandlerIF* reporter, const std::string& text) {
  if (reporter == nullptr) return;
  reporter->reportError(failed_c() ? text + ": " + describePendingToolkitError() : text, 0.0);
  reporter->reportSpiceMessages();
}

void reportSpiceStillFailing(const MessageHandlerIF* reporter, const std::string& text) {
  if (reporter == nullptr) return;
  reporter->reportError(text, 0.0);
  reporter->reportSpiceMessages();
}

void withToolkitErrorSetAside(const SPICEWrapperIF& wrapper, const std::function<void()>& action) {
  if (!wrapper.spice_failed()) {
    action();
    return;
  }
  char shortMessage[kToolkitShortMessageSize] = {};
  char longMessage[kToolkitLongMessageSize] = {};
  wrapper.spice_getmsg("SHORT", kToolkitShortMessageSize, shortMessage);
  wrapper.spice_getmsg("LONG", kToolkitLongMessageSize, longMessage);
  wrapper.spice_reset();
  action();
  // The error was reported when it happened: it goes back without output.
  char outputs[81] = {};
  char none[] = "NONE";
  wrapper.spice_errprt("GET", sizeof outputs, outputs);
  wrapper.spice_errprt("SET", sizeof none, none);
  wrapper.spice_setmsg(longMessage);
  wrapper.spice_sigerr(shortMessage);
  wrapper.spice_errprt("SET", sizeof outputs, outputs);
}

}  // namespace sims
