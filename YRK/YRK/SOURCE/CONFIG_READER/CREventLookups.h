#pragma once

// What the configuration's event checks, its orbit table and its event-driven
// resources ask of the event handler. The handler sits above this module: it
// registers its lookups while the program's static objects are made (its part
// qent_yrk_event_lookups, or a test's double of it), so that this module
// includes nothing of it. A state item is only a handle here: it is found by
// its label, asked about through these lookups and kept for the modules above
// the handler, which read it. Unregistered, nothing is found: every event
// label of the configuration is reported as unknown, no orbit is built and no
// event-driven resource takes a value, so that no event check passes
// unchecked.

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

struct EHStateItem_s;

// What the checks need of an event definition found by its name.
typedef struct {
  YRKEventKind_t kind;  // YRK_EVENT_NONE when no definition has the name
  YRKBool_t isMomentary;
  YRKBool_t hasSubEvents;
  const char* activeStateLabel;  // "" when the event has none
  const char* inactiveStateLabel;
} CREventDefinitionFacts_t;

// What the checks and the resources need of a state item.
typedef struct {
  YRKEventKind_t kind;  // of its definition; YRK_EVENT_NONE without one
  YRKBool_t hasSubEvents;  // its definition has sub-events
  YRKBool_t isMultiEvent;
  int nrOfInstances;  // of a multi-event
  int currentState;   // the state code at the current step
  YRKBool_t stateChanged;  // the state was set at the current step
  int nrOfOccurrences;     // its occurrences in the input event list
} CREventStateFacts_t;

// On which occurrences a property of an event is carried.
typedef enum {
  CR_CARRIED_UNSAID = 0,
  CR_CARRIED_ON_ACTIVATION = 1,
  CR_CARRIED_ON_DEACTIVATION = 2,
  CR_CARRIED_ON_BOTH = 3
} CREventPropertyCarrier_t;

// What the resource checks need of a property of an event.
typedef struct {
  YRKBool_t defined;  // the event's definition has a property of that name
  CREventPropertyCarrier_t carriedOn;
  YRKBool_t isLabel;  // its values are labels, not numbers
} CREventPropertyFacts_t;

// One occurrence of the input event list.
typedef struct {
  const struct EHStateItem_s* stateItem;
  YRKBool_t hasCount;
  int count;
  YRKBool_t isTimed;  // 0 for an initial value of the event file
  double time;        // seconds after the reference date of the input events
  int state;          // the state code it sets
} CREventOccurrence_t;

typedef struct {
  // The state item a state label names, with the label's state code; null
  // when the label names no state.
  struct EHStateItem_s* (*stateItem)(const char* stateLabel, int* state);
  CREventStateFacts_t (*stateFacts)(const struct EHStateItem_s* item);
  // The position in the input event list of the item's occurrence `index`
  // (of its nrOfOccurrences, in list order).
  int (*occurrencePosition)(const struct EHStateItem_s* item, int index);
  CREventPropertyFacts_t (*property)(const struct EHStateItem_s* item, const char* name);
  CREventDefinitionFacts_t (*definition)(const char* eventName);
  // The number of state items of the event of that name, with one of them in
  // `item` (null when none).
  int (*nrOfStateItems)(const char* eventName, const struct EHStateItem_s** item);
  int (*nrOfInputEvents)();
  CREventOccurrence_t (*inputEvent)(int position);
  // The absolute date (seconds past J2000) the input events' times count from.
  double (*referenceDate)();
} CREventLookups_t;

void CRRegisterEventLookups(const CREventLookups_t& lookups);

// The registered lookups; each member null until the event handler registers,
// and the accessors below then answer as for no event: no state item, facts
// all zero (kind YRK_EVENT_NONE, labels ""), position -1, date 0.
struct EHStateItem_s* CREventStateItem(const char* stateLabel, int* state);
CREventStateFacts_t CREventStateFactsOf(const struct EHStateItem_s* item);
int CREventOccurrencePosition(const struct EHStateItem_s* item, int index);
CREventPropertyFacts_t CREventPropertyOf(const struct EHStateItem_s* item, const char* name);
CREventDefinitionFacts_t CREventDefinitionOf(const char* eventName);
int CRNrOfEventStateItems(const char* eventName, const struct EHStateItem_s** item);
int CRNrOfInputEvents();
CREventOccurrence_t CRInputEvent(int position);
double CREventReferenceDate();
