#pragma once

// What the input reader uses of the experiment engine's pointing handler. The
// pointing handler module defines these functions; the pointing request
// records they work on are the input reader's (INPUT_READER/IRPointingDef.h).

#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"

struct IRTimelineEntry_s;

// Reads the pointing request whose keyword is the item at `index` (its
// parameters follow it) into the entry's pointing definition; 1, or 0 after
// reporting. `expanded` is 1 when the request was replaced by requests of its
// own (a raster scan, already in the pointing list): the caller frees the entry.
int PointingHandlerGetRequest(int index, IRSyntaxItem_t** items, struct IRTimelineEntry_s* entry, int* expanded);
// 1 when the request may follow the previous accepted one of its file (or
// null); 0 when it is to be dropped (after reporting, or consumed as the END
// of the previous request).
int PHCheckRequest(struct IRTimelineEntry_s* entry, struct IRTimelineEntry_s* previous);
// One line of the open operations-centre flight-dynamics block of the file:
// 0 while the block goes on, 1 when it ended leaving entries in the level for
// the caller to check and store.
YRKBool_t PHProcessVOXAFDRequest(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
// One line of the open custom pointing block of the file (records go to the
// last custom block unless the block is ignored; BLOCK_END closes it).
YRKBool_t PHProcessCustomPointing(IRSyntaxData_t* line, IRFileLevelInfo_t* file);
// One line of a GSEP attitude file (records go to the last block of the last GSEP file).
YRKBool_t PHProcessGSEPFileRecord(IRSyntaxData_t* line, IRFileLevelInfo_t* file);

// Merges consecutive identical pointing requests once the pointing list is
// sorted (and publishes the request list); called at the end of every sort.
void PHMergePointingRequests(int mergeMode);
// A deep copy of a timeline entry (time or event entry, payload, messages,
// extra fields); with `add` non-zero the copy is appended to the timeline list
// (action and comment entries) or to the pointing list (other kinds).
// 1 on success, 0 when memory ran out.
int PointingHandlerCloneEntry(struct IRTimelineEntry_s* entry, struct IRTimelineEntry_s** clone, int add);
