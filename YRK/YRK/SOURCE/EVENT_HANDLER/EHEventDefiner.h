#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"

// The event definitions file: reading it (with its includes) into the
// definition table, checking the definitions against each other, the sorted
// event-name and state-label lists with their lookups, the orbit-numbering
// event, and the items of YRK events.

extern char EHDefDirectory[EH_DIRECTORY_SIZE];
extern int EHDefDirectorySet;
extern char EHDefFilename[EH_DIRECTORY_SIZE];
extern int EHDefFilenameSet;
extern EHTraceEntry_t** EHEventDefFilesTraceStack;
extern int EHEventDefFilesRecursiveEntries;
extern EHLoadedFileEntry_t** EHLoadedEventDefFile;
extern int EHNrOfLoadedEventDefFiles;

// Copy at most 479 characters and mark the value as set.
void EHSetDefDirectory(const char* path);
void EHSetDefFile(const char* name);
const char* EHGetDefDirectory();

// Loads, checks and indexes the definitions; errors leave the error state.
void EHInitialiseEventDefs();
// Reads one definitions file (and the files it includes) into the table.
void EHLoadEventDefs(const char* directory, const char* fileName);
// Checks the definitions read and builds the sorted lists; 0 after an error.
int EHCheckEventDefs();
void EHCleanupEventDefs();

int EHGetNrOfEventDefs();
EHEventDef_t* EHGetEventDefByIndex(int index);
EHEventDef_t* EHGetEventDefByLabel(const char* name);
// The definition and state a state label denotes. With a description text
// (a flight-dynamics record) engine labels do not count and sub-events are
// told apart by their keys; the last key read that matched nothing is copied
// to `key` (40 characters) when given. Null when none.
EHEventDef_t* EHGetEventDefByState(const char* label, const char* description, int* state, char* key);
// Appends a definition built by the next-generation engine, with its event
// name and engine state labels; no checks. Returns 1 (0 when out of memory).
int EHInsertEventDef(EHEventDef_t* definition);
// Adds the label entries of one definition and sorts both lists; 0 when out of memory.
int EHIndexEventDef(int defIndex, int withPORLabels);
void EHSortLabelLists();
// A new definition with its engine defaults; null when out of memory.
EHEventDef_t* EHCreateEventDef();
void EHFreeEventDef(EHEventDef_t* definition);

// Items of YRK events: the fields of view of an experiment for the event 4900.
// -1 for another event, or (with internal error 2001) an unknown experiment.
int EHGetYRKNrOfItems(int eventId, const char* experiment);
// The label of item `index`, copied to `text` (40 characters) and returned as
// the description's own text; null after an internal error.
const char* EHGetYRKItem(int eventId, const char* experiment, int index, char* text);
// 1 when the experiment has the item; 0 (reported, or silently for an
// experiment the configuration leaves out) otherwise.
int EHCheckYRKItem(int eventId, const char* experiment, const char* item);
