// The lookups of event definitions and states other modules use, in a file of
// their own: the readers' tests replace them with doubles. The modules below
// the handler reach them through the lookups registered here.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLookupsRegistration.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"

EHEventDef_t* EventHandlerGetEventDef(const char* stateLabel, int* state) {
  return EHGetEventDefByState(stateLabel, nullptr, state, nullptr);
}

EHEventDef_t* EventHandlerGetEventLabel(const char* eventName) { return EHGetEventDefByLabel(eventName); }

struct EHStateItem_s* EventHandlerGetEventState(const char* stateLabel, const char* source, const char* destination,
                                                int* state) {
  return EHGetEventState(stateLabel, nullptr, source, destination, state);
}

namespace {

[[maybe_unused]] const bool EHLookupsRegistered = (EHRegisterLookups(), true);

}  // namespace
