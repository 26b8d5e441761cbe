#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// Completing the lists once the files of a read are in: flight-dynamics time
// checks, sorting into execution order, profile redistribution, the pointing
// handler's merge and the list checks.

// After the last file of a read: the flight-dynamics time checks and a first sort.
void IRCompleteSyntaxData();
// Numbers the entries (unless `keepSequence`), resolves execution times, sorts
// both lists, redistributes profiles, merges the pointing requests with
// `mergeMode` and checks the lists.
void IRSortLists(int keepSequence, int mergeMode);
// The order of two entries (pointers to entry pointers): -1 when the first runs
// first, 1 when the second does, 0 only for entries with the same input
// position (the sort keeps their order).
int IRTimelineCompareFunction(const void* first, const void* second);
// Header-less ranges taken from the entries, and observations never closed.
void IRCheckLists();
// Moves the power and data-rate profile points that reach back before their
// action onto the earlier actions of the same experiment.
void IRRedistributeProfiles();
