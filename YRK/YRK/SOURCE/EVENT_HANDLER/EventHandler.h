#pragma once

// The experiment engine's event handler (EH): event definitions, input event
// files, the resolution of event-relative timeline entries, event states per
// step and output events. Its records (EHRecords.h) and module state
// (EHGlobals.h) are read in place by the modules above it: the timeline
// executor, the output writer, the MDB handler, the next-generation engine and
// the experiment engine's facade. The modules below it include nothing of it:
// they reach it through what it registers (EHLookupsRegistration.h,
// EHReaderServices.h), the configuration reader asking the facts of its state
// items and input events (CONFIG_READER/CREventLookups.h).

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHFileWriter.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Sequencing. Each stops at the first sign of the error state (2); the caller
// sets EHCurrentDateTime before every step.
void EventHandlerInitDefinitions();
void EventHandlerInitEvents();
void EventHandlerInitialise();
void EventHandlerTimeStep();
void EventHandlerCleanup();
void EventHandlerEventsCleanup();
void EventHandlerDefinitionsCleanup();
void EventHandlerResetStates();

// Settings. Names and paths that are too long are refused with their message
// and the previous value stays.
void EventHandlerSetResolution(int inputMilliSecs, int outputMilliSecs);
void EventHandlerSetInFileName(const char* name);
const char* EventHandlerGetInFileName(int useDefault);
void EventHandlerSetOutFileName(const char* name);
const char* EventHandlerGetOutFileName(int useDefault);
void EventHandlerSetBaseDir(const char* path);
const char* EventHandlerGetBaseDir();
void EventHandlerSetDefDir(const char* path);
void EventHandlerSetDefFileName(const char* name);
const char* EventHandlerGetDefDir();

// Lookups without description text.
EHEventDef_t* EventHandlerGetEventDef(const char* stateLabel, int* state);
// The event definition of an event name; null when unknown.
EHEventDef_t* EventHandlerGetEventLabel(const char* eventName);
// The state item that a state label names, with the label's state code in
// `state`; a YRK event only for its experiment (`source`) and item
// (`destination`), both given. Null when the label is not a state label of
// any defined event.
struct EHStateItem_s* EventHandlerGetEventState(const char* stateLabel, const char* source, const char* destination,
                                                int* state);
void EventHandlerSetEventState(struct EHStateItem_s* item, int state);
void EventHandlerSetMultiState(EHSubState_t* subState, int state);
int EventHandlerGetHasStateChanged();
void EventHandlerReset();
double EventHandlerGetNextDate(double current, double step, double defaultNext);
void EventHandlerWriteEventFile();

// The absolute time of the single occurrence that a counted event reference
// names (1 and the time when found, else 0; only counted references without an
// execution time are looked up).
struct IREventEntry_s;
int EHGetExecutionTime(struct IREventEntry_s* eventEntry, double* absoluteTime);
