#pragma once

// The lookups the modules below this handler make (YRK_GLOBAL/YRKEventLookups.h),
// over EventHandlerGetEventDef and EventHandlerGetEventState: registered by
// the handler's part qent_yrk_event_lookups and, over the same names, by the
// readers' test double of it.

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"

inline YRKEventDefinitionFacts_t EHDefinitionFactsOfState(const char* stateLabel) {
  int state = 0;
  const EHEventDef_t* definition = EventHandlerGetEventDef(stateLabel, &state);
  if (definition == nullptr) return {YRK_EVENT_NONE, 0};
  const YRKBool_t continuous = definition->stateType == EH_STATE_TYPE_CONTINUOUS ? 1 : 0;
  switch (definition->eventType) {
    case EH_EVENT_TYPE_GLOBAL:
      return {YRK_EVENT_GLOBAL, continuous};
    case EH_EVENT_TYPE_PTB:
      return {YRK_EVENT_PTB, continuous};
    case EH_EVENT_TYPE_YRK:
      return {YRK_EVENT_YRK, continuous};
    default:
      return {YRK_EVENT_FIXED, continuous};
  }
}

inline YRKEventStateFacts_t EHStateFactsOf(const char* stateLabel, const char* source, const char* destination) {
  int state = 0;
  const struct EHStateItem_s* item = EventHandlerGetEventState(stateLabel, source, destination, &state);
  if (item == nullptr) return YRK_STATE_NONE;
  return item->isMultiEvent != 0 ? YRK_STATE_MULTI_EVENT : YRK_STATE_SINGLE;
}

inline void EHRegisterLookups() { YRKRegisterEventLookups({EHDefinitionFactsOfState, EHStateFactsOf}); }
