#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"

#include <cstddef>

#include "platform/CallLocale.h"

namespace {

// The registration lives until the next one or the end of the process; the
// engine's cleanup functions leave it alone.
MHFeedbackHandler_t MHFeedbackHandler = nullptr;
void* MHHandlerObject = nullptr;

}  // namespace

void MHRegisterFeedbackHandler(MHFeedbackHandler_t handler, void* hostObject) {
  MHFeedbackHandler = handler;
  MHHandlerObject = hostObject;
}

int MHReportFeedback(int kind, int value, const char* text, int* answer) {
  if (MHFeedbackHandler != nullptr) {
    // The host's handler runs in the host's locale, also when a generator
    // asks it from inside an entry point.
    const qent::HostLocale hostLocale;
    return MHFeedbackHandler(MHHandlerObject, kind, value, text, answer);
  }
  if (kind == MH_FEEDBACK_FILE_EXISTS && answer != nullptr) *answer = 1;
  return 1;
}
