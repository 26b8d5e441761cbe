#pragma once

// What the input reader uses of the experiment engine's pointing handler. The
// pointing handler module defines these functions; the pointing request
// records they work on are the input reader's (INPUT_READER/IRPointingDef.h).

struct IRTimelineEntry_s;

// Merges consecutive identical pointing requests once the pointing list is
// sorted (and publishes the request list); called at the end of every sort.
void PHMergePointingRequests(int mergeMode);
// A deep copy of a timeline entry (time or event entry, payload, messages,
// extra fields); with `add` non-zero the copy is appended to the timeline list
// (action and comment entries) or to the pointing list (other kinds).
// 1 on success, 0 when memory ran out.
int PointingHandlerCloneEntry(struct IRTimelineEntry_s* entry, struct IRTimelineEntry_s** clone, int add);
