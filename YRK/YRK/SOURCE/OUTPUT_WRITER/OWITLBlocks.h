#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// Block actions of an ITL file written as their member actions.

struct IRTimelineEntry_s;

// The block action an entry calls when it is to be expanded: an action entry
// with an experiment, description data and expansion on, calling a BLOCK
// action the description knows; else null.
DRAction_s* OWITLExpandableBlock(const struct IRTimelineEntry_s* entry);
// The number of leaf members of a block, through member blocks; members the
// description does not know count nothing.
int OWITLLeafCount(const DRAction_s* block, const char* experiment);
// An action's duration in seconds through its members (0 past depth 998, for
// an unknown label or a BACKGROUND member).
double OWCheckActionDuration(const char* experiment, const char* action, int depth);
// Writes the entry once per leaf member, at the member's time with its
// parameters and its part of the profiles; the entry is left as it was.
void OWITLWriteExpandedBlock(FILE* stream, struct IRTimelineEntry_s* entry, DRAction_s* block, bool first);
