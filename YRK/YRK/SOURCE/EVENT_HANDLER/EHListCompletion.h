#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

// Appending occurrences and putting the event lists into their canonical
// order: initial values first in their previous order, then the timed
// occurrences by time, equal times in their previous order.

// A new occurrence at the end of the input list with no property values; with
// a state item, its index is appended to the item's list (for a multi-event to
// the list of sub-state `subState`, from 0). The caller fills the other fields
// and re-sorts. Null when out of memory.
EHEventItem_t* EHAddInputEvent(struct EHStateItem_s* item, int subState);
EHEventItem_t* EHAddOutputEvent();
// EHAddInputEvent (item, 0), timed at 0 with the given state and no count.
EHEventItem_t* EHCreateTimeEvent(struct EHStateItem_s* item, int state);

// Pointing requests recorded for the configured pointing event.
void EHAddPTREvent(int count, double startDate, double duration);
void EHResetPTREvents();
// Completes the input list (EHCompleteSyntaxData) / sorts the output list.
void EHResortRecords();
void EHSortOutputEvents();
