#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Event states per step: the state items, initial values, the occurrences that
// become due, computed and derived events, plugin triggers, a parent's state
// as the OR of its sub-events; the output occurrences of the events selected
// for output, and the correction of related events in the input list.

// An input occurrence is due, and applied, at the first step whose time is at
// most this many seconds before it: a step time summed from fractional steps
// falls short of the instant it stands for. Whatever else follows the
// handler's states (the eclipse periods) applies the same rule.
inline constexpr double EH_DUE_TOLERANCE = 1e-6;

// Change modes of EHSetEventState and EHSetMultiState.
enum { EH_CHANGE_CLEAR = 0, EH_CHANGE_SET = 1, EH_CHANGE_KEEP = 2 };

typedef struct {
  struct EHStateItem_s* targetItem;
  EHEventState_t targetState;
  struct EHStateItem_s* firstItem;
  EHEventState_t firstState;
  struct EHStateItem_s* secondItem;
  EHEventState_t secondState;
  const CRDerivedEvent_t* config;  // null when not usable
} EHDerivedEvent_t;

extern int EHInputEventIndex;  // the next input occurrence to apply
extern int EHHasStateChanged;
extern int EHHasOutputEvents;
extern EHEventDef_t** EHOutputEventDefList;
extern int EHNrOfOutputEventDefs;
extern EHDerivedEvent_t** EHDerivedEventList;
extern int EHNrOfDerivedEvents;
extern int EHErrorInDerivedEvents;

void EHInitStateList();
void EHProcessInitValues();
// Applies the due occurrences, then computed and derived events; 0 when a
// compute function failed or an internal error stopped it.
int EHComputeEventStates(YRKBool_t initial);
void EHResetEventStates();
void EHSetEventState(struct EHStateItem_s* item, int state, int mode);
void EHSetMultiState(EHSubState_t* subState, int state, int mode);
// The state item a state label denotes (with the state in `state`): the first
// item of the label's definition and, for a YRK event, of that experiment and
// item (both required). Null when none.
struct EHStateItem_s* EHGetEventState(const char* label, const char* description, const char* experiment,
                                      const char* item, int* state);
int EHGetHasStateChanged();
void EHResetStateList();
void EHCleanupStateList();
double EHGetNextEventDate(double current, double step, double defaultNext);
void EHUpdateEventProperties(EHEventItem_t* occurrence);
int EHPropertyIndexesMatch(const EHEventItem_t* occurrence, const struct EHStateItem_s* item);

// Every state item back to its initial contents.
void EHResetStateItems();
// Frees every state item with its index lists and sub-states, and the list.
void EHFreeStateList();
// Appends an index to an item's list (or to a sub-state's); 0 when out of memory.
int EHAddOccurrenceIndex(int*& list, int& count, int index);

// Output events and related events.
void EHCheckOutputEvents();
void EHInitOutputEvents();
void EHSetOutputEvents();
void EHCorrectRelatedEvents();
void EHFreeOutputEvents();
