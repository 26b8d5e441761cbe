#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The creation interface of timeline entries, used by the statements, the
// next-generation parsers, the event handler and the pointing handler: records
// in a defined initial state, appending to the lists, copying extra fields and
// freeing an entry with everything it owns. Texts copied into fixed fields are
// cut to the field's width less one. Every function that allocates answers
// null (or 0) after the Fatal "Out of memory"; callers stop there.

// Allocates an entry with its time entry (time kind 0) or event entry (time
// kind 1) and the uninitialised payload of the entry kind (0 to 5), and appends
// it to the timeline list or the pointing list.
IRTimelineEntry_s* IRAddTimelineEntry(int timeKind, int entryKind);
IRTimelineEntry_s* IRAddPointingRequest(int timeKind, int entryKind);
// Appends an entry built elsewhere; returns the list (null when out of memory).
IRTimelineEntry_s** IRAddExistingTimelineEntry(IRTimelineEntry_s* entry);
IRTimelineEntry_s** IRAddExistingPointingRequest(IRTimelineEntry_s* entry);
IRTimelineEntry_s* IRCreateNewTimelineWithAction(IRActionDef_t* actionDef);
IRTimelineEntry_s* IRCreateTimelineEntryWithObs(IRObservationDef_s* observationDef);
// Resets all lists and header values as at the start of a fresh read.
void IRInitialiseRecords();

void IRinitTimelineEntry(IRTimelineEntry_s* entry);
void IRinitTimeEntry(IRTimeEntry_t* timeEntry);
void IRinitEventEntry(IREventEntry_t* eventEntry);
void IRInitActionDef(IRActionDef_t* actionDef);
void IRinitActivityDef(IRActivityDef_t* activityDef);
void IRInitialiseExtraFields(IRExtraFields_t* extraFields);

IRTimeEntry_t* IRCreateTimeEntry(IRTimeRef_t timeRef, double time);
IRTimeEntry_t* IRCreateTimeEntryWithTimeOffsets(IRTimeRef_t timeRef, YRKBool_t hasWindow, double time,
                                                double earliestOffset, double latestOffset);
IREventEntry_t* IRCreateEventEntry(const char* label, int kind, int countFrom, int countTo, YRKBool_t hasDelta,
                                   IRTimeRef_t timeRef, double deltaTime, double earliestOffset,
                                   double latestOffset, YRKBool_t hasWindow);
IREventEntry_t* IRCreateGenericEventEntry(const char* label, YRKBool_t hasDelta, IRTimeRef_t timeRef,
                                          YRKBool_t hasWindow, double deltaTime, double earliestOffset,
                                          double latestOffset);
IREventEntry_t* IRCreateCountedEventEntry(const char* label, int countFrom, int countTo, YRKBool_t hasDelta,
                                          IRTimeRef_t timeRef, YRKBool_t hasWindow, double deltaTime,
                                          double earliestOffset, double latestOffset);
IREventEntry_t* IRCreateSpecificEventEntry(const char* label, YRKBool_t hasDelta, IRTimeRef_t timeRef,
                                           YRKBool_t hasWindow, double deltaTime, double earliestOffset,
                                           double latestOffset);
DRActionCall_t* IRCreateNewActionCall();
IRActionDef_t* IRCreateNewActionDefinition(DRActionCall_t* actionCall);
IRObservationDef_s* IRCreateNewObsDefinition();
// A new data flow profile with the label and no points; a new profile point.
IRFlowProfile_t* IRCreateDataFlowProfile(const char* flow);
DRProfileValue_t* IRCreateDataVolumeProfileValue(double time, double value);

// Copies the stack, comment and targets of the source entry's extra fields into
// the record the target entry already holds; 0 when out of memory.
int IRCopyExtraFields(const IRTimelineEntry_s* source, IRTimelineEntry_s* target);
// Frees an entry and everything it owns; the caller removes it from its list.
void IRCleanupEntry(IRTimelineEntry_s* entry);
void IRFreeTimelineEntry(IRTimelineEntry_s* entry);
void IRFreeTimeEntry(IRTimeEntry_t* timeEntry);
void IRFreeEventEntry(IREventEntry_t* eventEntry);

// Plugin parameters: 0 (nothing added) when either text is null.
int IRAddPluginParameter(const char* name, const char* value);
// A new, uninitialised 64-byte block appended to the request's block list.
IRRadioScienceBlock_t* IRAddRadioScienceBlock(IRPointingDef_t* pointingDef);
