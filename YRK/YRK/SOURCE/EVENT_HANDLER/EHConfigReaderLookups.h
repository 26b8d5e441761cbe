/*
 * Translates the handler's records into the small fact structures the configuration reader works
 * with. A state item found by EHConfigStateItem serves as the handle for the questions about its
 * state, occurrences and properties, and the positions it yields lead on to EHConfigInputEvent.
 * The functions hold no state of their own and read the handler's lists at the time of the call.
 * Unknown names, null items and positions out of range are answered with neutral values and not
 * with an error message. EHRegisterConfigReaderLookups hands the whole set over in one call.
 */
#pragma once

// What the configuration reader asks of this handler (CONFIG_READER/CREventLookups.h),
// over EventHandlerGetEventState, EventHandlerGetEventLabel and the lists of
// state items and input events: registered with the other lookups
// (EHLookupsRegistration.h) by the handler's part qent_yrk_event_lookups and,
// over the same names, by the readers' test double of it.

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventLookups.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The kind of a definition, as the modules below the handler tell them apart.
inline YRKEventKind_t EHEventKindOf(const EHEventDef_t* definition) {
  if (definition == nullptr) return YRK_EVENT_NONE;
  switch (definition->eventType) {
    case EH_EVENT_TYPE_GLOBAL:
      return YRK_EVENT_GLOBAL;
    case EH_EVENT_TYPE_PTB:
      return YRK_EVENT_PTB;
    case EH_EVENT_TYPE_YRK:
      return YRK_EVENT_YRK;
    // Takes in the FIXED type and also any value not named above, so a new event type would be
    // reported as fixed until it gets its own case.
    default:
      return YRK_EVENT_FIXED;
  }
}

// The configuration names events without experiment and item.
inline struct EHStateItem_s* EHConfigStateItem(const char* stateLabel, int* state) {
  return EventHandlerGetEventState(stateLabel, "", "", state);
}

inline CREventStateFacts_t EHConfigStateFacts(const struct EHStateItem_s* item) {
  if (item == nullptr) return {YRK_EVENT_NONE, 0, 0, 0, 0, 0, 0};
  const EHEventDef_t* definition = item->eventDef;
  // The values are matched by position and must follow the member order of CREventStateFacts_t.
  // The number of occurrences is given as 0 while the list is null, in agreement with
  // EHConfigOccurrencePosition, which then answers -1.
  return {EHEventKindOf(definition),
          definition != nullptr && definition->hasSubEvents != 0 ? 1 : 0,
          item->isMultiEvent,
          item->nrOfInstances,
          item->currentState,
          item->stateChanged,
          item->occurrence != nullptr ? item->nrOfOccurrences : 0};
}

inline int EHConfigOccurrencePosition(const struct EHStateItem_s* item, int index) {
  // With 3 occurrences the indexes 0 to 2 are held; 3, a negative index or a null item gives -1.
  const bool held = item != nullptr && item->occurrence != nullptr && index >= 0 && index < item->nrOfOccurrences;
  return held ? item->occurrence[index] : -1;
}

inline CREventPropertyCarrier_t EHPropertyCarrier(int option) {
  switch (option) {
    case EH_OPTION_START:
      return CR_CARRIED_ON_ACTIVATION;
    case EH_OPTION_END:
      return CR_CARRIED_ON_DEACTIVATION;
    case EH_OPTION_BOTH:
      return CR_CARRIED_ON_BOTH;
    // EH_OPTION_NONE ends here as well: the definition does not say which state change carries the
    // property.
    default:
      return CR_CARRIED_UNSAID;
  }
}

inline CREventPropertyFacts_t EHConfigProperty(const struct EHStateItem_s* item, const char* name) {
  const EHEventDef_t* definition = item != nullptr ? item->eventDef : nullptr;
  for (int i = 0; definition != nullptr && i < definition->nrOfProperties; ++i) {
    const EHEventProperty_t* property = definition->property[i];
    // The first property of that name decides. The leading 1 of the answer marks it as found,
    // which tells it from the final answer for a name that is not there.
    if (!YRKCompareLabels(property->name, name)) continue;
    return {1, EHPropertyCarrier(property->state), property->type == EH_PROPERTY_TYPE_LABEL ? 1 : 0};
  }
  return {0, CR_CARRIED_UNSAID, 0};
}

inline CREventDefinitionFacts_t EHConfigDefinition(const char* eventName) {
  const EHEventDef_t* definition = EventHandlerGetEventLabel(eventName);
  if (definition == nullptr) return {YRK_EVENT_NONE, 0, 0, "", ""};
  return {EHEventKindOf(definition), definition->isMomentary != 0 ? 1 : 0, definition->hasSubEvents != 0 ? 1 : 0,
          definition->stateLabel1, definition->stateLabel2};
}

inline int EHConfigNrOfStateItems(const char* eventName, const struct EHStateItem_s** item) {
  const EHEventDef_t* definition = EventHandlerGetEventLabel(eventName);
  int count = 0;
  for (int i = 0; definition != nullptr && i < EHNrOfEventStates; ++i) {
    // Several state items can share one definition. The caller's pointer is overwritten at each
    // match, so with 3 matches it ends on the third; with none it is left unset, and the count
    // must be looked at first.
    if (EHEventStateList[i]->eventDef != definition) continue;
    *item = EHEventStateList[i];
    ++count;
  }
  return count;
}

inline int EHConfigNrOfInputEvents() { return EHNrOfInputEvents; }

inline CREventOccurrence_t EHConfigInputEvent(int position) {
  // The null state item marks a position outside the list.
  if (position < 0 || position >= EHNrOfInputEvents) return {nullptr, 0, 0, 0, 0.0, 0};
  const EHEventItem_t* occurrence = EHInputEventList[position];
  return {occurrence->stateItem, occurrence->hasCount, occurrence->count,
          occurrence->isTimed,   occurrence->time,     occurrence->state};
}

inline double EHConfigReferenceDate() { return EHEventRefDate; }

inline void EHRegisterConfigReaderLookups() {
  // The order of the functions is the order of the members in the reader's table.
  CRRegisterEventLookups({EHConfigStateItem, EHConfigStateFacts, EHConfigOccurrencePosition, EHConfigProperty,
                          EHConfigDefinition, EHConfigNrOfStateItems, EHConfigNrOfInputEvents, EHConfigInputEvent,
                          EHConfigReferenceDate});
}
