#pragma once

// What the configuration reader uses of the experiment engine's event handler.
// The event handler module defines these functions and globals; the records
// below carry the fields the configuration reader reads, and the event handler
// may add fields after them.

#define EH_LABEL_SIZE 40

// Where an event comes from: fixed, global, the flight-dynamics (PTB) file or
// computed by this engine (YRK).
enum { EH_EVENT_TYPE_FIXED = 0, EH_EVENT_TYPE_GLOBAL = 1, EH_EVENT_TYPE_PTB = 2, EH_EVENT_TYPE_YRK = 3 };
enum { EH_PROPERTY_TYPE_LABEL = 2 };

typedef struct {
  char name[EH_LABEL_SIZE];
  int state;  // the state to which the property belongs (1 or 2)
  int type;   // EH_PROPERTY_TYPE_LABEL for label properties
} EHEventProperty_t;

typedef struct EHEventDef_s {
  char label[EH_LABEL_SIZE];
  int eventType;  // EH_EVENT_TYPE_PTB, EH_EVENT_TYPE_YRK or another kind
  int isMomentary;
  int hasSubEvents;
  char stateLabel1[EH_LABEL_SIZE];  // either state label may be empty
  char stateLabel2[EH_LABEL_SIZE];
  int nrOfProperties;
  EHEventProperty_t** property;
} EHEventDef_t;

struct EHStateItem_s {
  EHEventDef_t* eventDef;
  int isMultiEvent;
  int nrOfInstances;
  int currentState;  // state code at the current step
  int stateChanged;  // the state changed at the current step
  int nrOfOccurrences;
  int* occurrence;  // indices into EHInputEventList
};

typedef struct EHEventItem_s {
  struct EHStateItem_s* stateItem;
  int hasCount;
  int count;
  int isTimed;  // 0 for an initial state from the event file header
  double time;  // seconds relative to EHEventRefDate
  int state;
} EHEventItem_t;

extern struct EHStateItem_s** EHEventStateList;
extern int EHNrOfEventStates;
extern EHEventItem_t** EHInputEventList;
extern int EHNrOfInputEvents;
extern double EHEventRefDate;

// The state item that a state label names, with the label's state code in
// `state`; null when the label is not a state label of any defined event.
struct EHStateItem_s* EventHandlerGetEventState(const char* stateLabel, const char* source, const char* destination,
                                                int* state);
// The event definition of an event name; null when unknown.
EHEventDef_t* EventHandlerGetEventLabel(const char* eventName);
// The event definition that a state label belongs to, with the label's state
// code in `state`; null when the label is not a state label of any event.
EHEventDef_t* EventHandlerGetEventDef(const char* stateLabel, int* state);

// What the input reader uses of the event handler: the absolute time of the
// single occurrence that a counted event reference names (1 and the time when
// found, else 0; only counted references without an execution time are looked up).
struct IREventEntry_s;
int EHGetExecutionTime(struct IREventEntry_s* eventEntry, double* absoluteTime);
// Resolves the event-relative records of the custom attitude blocks and
// validates the blocks; 1 when nothing reached the execution level.
int EHCheckCustomData();

// What the pointing handler gives the event handler when it publishes the
// pointing requests: the list of pointing events is emptied, then one event per
// request (identifier, absolute start, duration in seconds) is appended when the
// configuration defines a pointing event.
void EHResetPTREvents();
void EHAddPTREvent(int identifier, double start, double duration);
