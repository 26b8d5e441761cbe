#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

// The event handler's module state. Everything lives from the handler's
// initialisation to its cleanups; the lists own their records.

// 0 undefined, 1 initialised, 2 error: every driver step stops on 2.
enum { EH_STATE_UNDEFINED = 0, EH_STATE_INITIALISED = 1, EH_STATE_ERROR = 2 };
extern int EHExecutionState;
extern double EHCurrentDateTime;  // absolute seconds, written by the caller before each step

// Input events: reference date and window (relative to the reference date).
extern double EHEventRefDate;
extern double EHEventStartTime;
extern double EHEventEndTime;
extern double EHPropagationDelay;
extern int EHPropDelayDefined;
// Output events.
extern double EHOutputRefDate;
extern double EHOutputStartTime;
extern double EHOutputEndTime;
extern int EHInitTimeType;  // 1: the initial states are computed at the event file start
extern int EHInitValues;    // which initial output occurrences are written (1 or 2)

// Per event type: EH_SOURCE_FILE, EH_SOURCE_COMPUTED or anything else for none;
// targets: 1 writes the output event file.
extern int EHFixedEventSource;
extern int EHGlobalEventSource;
extern int EHPTBEventSource;
extern int EHYRKEventSource;
extern int EHFixedEventTarget;
extern int EHGlobalEventTarget;
extern int EHPTBEventTarget;
extern int EHYRKEventTarget;

extern EHEventItem_t** EHInputEventList;
extern int EHNrOfInputEvents;
extern EHEventItem_t** EHOutputEventList;
extern int EHNrOfOutputEvents;
extern struct EHStateItem_s** EHEventStateList;
extern int EHNrOfEventStates;

// Definitions and their sorted label lists.
extern EHEventDef_t** EHEventDefTable;
extern int EHNrOfEventDefs;
extern EHEventLabelEntry_t* EHEventLabelList;
extern int EHNrOfEventLabels;
extern EHStateLabelEntry_t* EHStateLabelList;
extern int EHNrOfStateLabels;

// Names set by the driver's caller.
extern char EHInFileName[EH_PATH_SIZE];
extern int EHInFileNameSet;
extern char EHOutFileName[EH_PATH_SIZE];
extern int EHOutFileNameSet;
extern char EHBaseDirectory[EH_DIRECTORY_SIZE];
extern int EHBaseDirectorySet;
extern int EHInputAllowMilliSecs;
extern int EHOutputAllowMilliSecs;

// Pointing requests recorded for the pointing event, three parallel arrays.
extern double* EHPTREventStartTime;  // absolute seconds
extern double* EHPTREventDuration;
extern int* EHPTREventCount;
extern int EHNrOfPTREvents;

// The source and the target of an event type (its EHxxxEventSource and
// EHxxxEventTarget), 0 for an unknown type.
int EHGetEventSource(int eventType);
int EHGetEventTarget(int eventType);
// At least one event type comes from input event files.
int EHAnySourceFromFiles();
// The directory of event files, read and written: the one the caller set,
// else the configured "EVF_DATA" path, else the mission's "<MISSION>_EVF_DATA"
// variable, else "."; 480 characters. False after the direct Error "Too long
// environment variable %s".
bool EHEventFileDirectory(char* directory);
// The YRK label of a state, else its POR label, else "UNKNOWN".
const char* EHGetStateLabelText(const EHEventDef_t* definition, int state);
