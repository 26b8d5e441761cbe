// The event handler's lookups, as it registered them.
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"

namespace {

// Zero until the event handler registers, before any run.
YRKEventLookups_t YRKRegisteredEventLookups{};

}  // namespace

void YRKRegisterEventLookups(const YRKEventLookups_t& lookups) { YRKRegisteredEventLookups = lookups; }

YRKEventDefinitionFacts_t YRKEventDefinitionOfState(const char* stateLabel) {
  if (YRKRegisteredEventLookups.definitionOfState == nullptr) return {YRK_EVENT_NONE, 0};
  return YRKRegisteredEventLookups.definitionOfState(stateLabel);
}

YRKEventStateFacts_t YRKEventStateOf(const char* stateLabel, const char* source, const char* destination) {
  if (YRKRegisteredEventLookups.stateOf == nullptr) return YRK_STATE_NONE;
  return YRKRegisteredEventLookups.stateOf(stateLabel, source, destination);
}
