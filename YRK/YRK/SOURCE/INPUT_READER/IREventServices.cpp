// The event handler's services the readers call, as the handler registered them.
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"

namespace {

// Zero until the event handler registers, before any run.
IREventServices_t IRRegisteredEventServices{};

// A program linked without the event handler's services.
void reportMissing(const char* service) {
  IR_ERROR_NO_TRACE("The event handler's %s is not linked into this program", service);
}

}  // namespace

void IRRegisterEventServices(const IREventServices_t& services) { IRRegisteredEventServices = services; }

int IREventExecutionTime(struct IREventEntry_s* eventEntry, double* absoluteTime) {
  if (IRRegisteredEventServices.executionTime == nullptr) {
    reportMissing("execution time of events");
    return 0;
  }
  return IRRegisteredEventServices.executionTime(eventEntry, absoluteTime);
}

int IREventCheckCustomData() {
  if (IRRegisteredEventServices.checkCustomData == nullptr) {
    reportMissing("check of custom pointing data");
    return 0;
  }
  return IRRegisteredEventServices.checkCustomData();
}

void IRResetPointingEvents() {
  if (IRRegisteredEventServices.resetPointingEvents == nullptr) return reportMissing("list of pointing events");
  IRRegisteredEventServices.resetPointingEvents();
}

void IRAddPointingEvent(int identifier, double startDate, double duration) {
  if (IRRegisteredEventServices.addPointingEvent == nullptr) return reportMissing("list of pointing events");
  IRRegisteredEventServices.addPointingEvent(identifier, startDate, duration);
}
