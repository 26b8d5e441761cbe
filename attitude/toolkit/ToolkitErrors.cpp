#include "attitude/toolkit/ToolkitErrors.h"

#include "attitude/toolkit/CSpice.h"

namespace sims {

void returnOnToolkitErrors() {
  // The set forms of the routines read their text argument only.
  char action[] = "RETURN";
  char output[] = "NONE";
  erract_c("SET", sizeof action, action);
  errprt_c("SET", sizeof output, output);
}

std::string pendingToolkitError() {
  char shortMessage[kToolkitShortMessageSize] = {};
  char longMessage[kToolkitLongMessageSize] = {};
  getmsg_c("SHORT", kToolkitShortMessageSize, shortMessage);
  getmsg_c("LONG", kToolkitLongMessageSize, longMessage);
  return std::string(shortMessage) + ": " + longMessage;
}

std::string takeToolkitError() {
  const std::string message = pendingToolkitError();
  reset_c();
  return message;
}

void resetToolkitError() { reset_c(); }

}  // namespace sims
