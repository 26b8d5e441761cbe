#pragma once

// The lookups the modules below this handler make (YRK_GLOBAL/YRKEventLookups.h),
// over EventHandlerGetEventDef and EventHandlerGetEventState, with what the
// configuration reader asks (EHConfigReaderLookups.h): registered by the
// handler's part qent_yrk_event_lookups and, over the same names, by the
// readers' test double of it.

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHConfigReaderLookups.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"

inline YRKEventDefinitionFacts_t EHDefinitionFactsOfState(const char* stateLabel) {
  int state = 0;
  const EHEventDef_t* definition = EventHandlerGetEventDef(stateLabel, &state);
  if (definition == nullptr) return {YRK_EVENT_NONE, 0};
  return {EHEventKindOf(definition), definition->stateType == EH_STATE_TYPE_CONTINUOUS ? 1 : 0};
}

inline YRKEventStateFacts_t EHStateFactsOf(const char* stateLabel, const char* source, const char* destination) {
  int state = 0;
  const struct EHStateItem_s* item = EventHandlerGetEventState(stateLabel, source, destination, &state);
  if (item == nullptr) return YRK_STATE_NONE;
  return item->isMultiEvent != 0 ? YRK_STATE_MULTI_EVENT : YRK_STATE_SINGLE;
}

inline void EHRegisterLookups() {
  YRKRegisterEventLookups({EHDefinitionFactsOfState, EHStateFactsOf});
  EHRegisterConfigReaderLookups();
}
