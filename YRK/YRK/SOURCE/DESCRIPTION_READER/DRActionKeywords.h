#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRSyntax.h"

// The action keywords that read lists of calls and updates.

// "Update_at_start", "Update_when_ready": updates, each optionally guarded by
// a CONDITION; the list is replaced.
void DRReadUpdateList(DRUpdateChange_t**& list, int& count, int keyword, int nrOfItems, DRSyntaxItem_t** items);
// "Save_state_..." and "Load_state_...".
void DRReadStateOperation(DRAction_s* action, int keyword, int nrOfItems, DRSyntaxItem_t** items);
// "Run_actions": calls, each optionally after a delay.
void DRReadRunActions(DRAction_s* action, int nrOfItems, DRSyntaxItem_t** items);
