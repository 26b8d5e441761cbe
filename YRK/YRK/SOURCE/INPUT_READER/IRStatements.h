#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

// What the header keywords hand to the reader's statement module.

// A line that is not a keyword line: a timeline statement.
void IRProcessTimelineEntry(IRSyntaxData_t* line, IRTimelineType_t type);
// One of the fourteen initial-state keywords ("Init_mode" to
// "Init_pid_routing"), whose items passed the generic item check.
void IRProcessInitialStateKeyword(IRKeywordID_t id, int nrOfItems, IRSyntaxItem_t** items);
// The event-reference checks of all entries.
void IRCheckEvents();
