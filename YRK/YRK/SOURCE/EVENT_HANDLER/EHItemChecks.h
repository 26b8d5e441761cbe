#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"

// Item classes of keyword event files (EH_DATA_*).

// 0 for a date, 1 for a relative time, -1 for neither.
int EHTimeKindOf(const char* text);
// 1 when the item at `index` (with its parameters after it) fits the type;
// messages only for a mandatory item.
int EHCheckItem(EHSyntaxItem_t** items, int index, int type, int mandatory);
// Matches the items of a keyword line against its row: 1 with the index of each
// expected item found in `positions` (4 elements, -1 when absent), else 0 after
// the messages.
int EHCheckKeywordItems(const EHDataKeyword_t* keyword, EHSyntaxItem_t** items, int nrOfItems, int* positions);
