#pragma once

// The lookups of event definitions and states that the modules below the
// event handler make when they check the event references they read (the
// description reader and the input reader). The event handler sits above
// them and registers its lookups while the program's static objects are made
// (its part qent_yrk_event_lookups, or a test's double of it), so that those
// modules include nothing of it. Unregistered, a lookup finds nothing, which
// every check reports as an unknown event: no reference passes unchecked.

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The kind of an event definition, as the checks tell them apart.
typedef enum {
  YRK_EVENT_NONE = 0,  // no definition holds the state
  YRK_EVENT_FIXED,
  YRK_EVENT_GLOBAL,
  YRK_EVENT_PTB,
  YRK_EVENT_YRK
} YRKEventKind_t;

// What a check needs of the definition holding a state.
typedef struct {
  YRKEventKind_t kind;
  YRKBool_t continuous;  // its states are continuous, neither momentary nor combined
} YRKEventDefinitionFacts_t;

// What a state label with its source and destination items names.
typedef enum { YRK_STATE_NONE = 0, YRK_STATE_SINGLE, YRK_STATE_MULTI_EVENT } YRKEventStateFacts_t;

typedef struct {
  YRKEventDefinitionFacts_t (*definitionOfState)(const char* stateLabel);
  YRKEventStateFacts_t (*stateOf)(const char* stateLabel, const char* source, const char* destination);
} YRKEventLookups_t;

void YRKRegisterEventLookups(const YRKEventLookups_t& lookups);

YRKEventDefinitionFacts_t YRKEventDefinitionOfState(const char* stateLabel);
YRKEventStateFacts_t YRKEventStateOf(const char* stateLabel, const char* source, const char* destination);
