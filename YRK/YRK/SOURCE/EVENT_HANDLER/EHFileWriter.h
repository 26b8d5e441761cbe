#pragma once

#include <cstdio>
#include <string>

// The two open ends of the event handler: the output event file, written by
// the output writer into the file this module opens, and the functions that
// compute the events of a type every step instead of reading them from files.

struct EHStateItem_s;

// Fills the open output event file `file` named `fileName`. The output writer
// sits above this module and registers its writer (OWWriteEVFFile) when it is
// loaded, so that the handler includes nothing of it.
typedef void (*EHEventFileFiller_t)(FILE* file, const char* fileName);
void EHRegisterEventFileFiller(EHEventFileFiller_t filler);

// Sets the item's computedState (for a multi-event every sub-state's) for the
// current date; 0 on failure, which ends the step's state computation.
typedef int (*EHComputeFunction_t)(struct EHStateItem_s* item);

// Writes the output event file when an event target is set (the driver's
// EventHandlerWriteEventFile).
void EHWriteEventFile();
// The output event file that EHWriteEventFile writes as the settings stand;
// empty when none is written.
std::string EHOutputEventFilePath();
// Opens the named file in the output base directory, has the registered filler
// fill it and closes it. Without a filler nothing is opened: the file is
// reported and counted as an output not written.
void EHFileWriterProcessFile(const char* fileName);
// Cut to 479 characters; "." when empty.
void EHSetOutBaseDirectory(const char* path);
const char* EHGetOutBaseDirectory();

void EHRegisterComputeGlobal(EHComputeFunction_t function);
void EHRegisterComputePTB(EHComputeFunction_t function);
void EHRegisterComputeYRK(EHComputeFunction_t function);
EHComputeFunction_t EHGetComputeGlobalEvent();
EHComputeFunction_t EHGetComputePTBEvent();
EHComputeFunction_t EHGetComputeYRKEvent();
// Puts the default function, which reports that nothing computes the event,
// into every empty slot.
void EHInitialiseComputeEvents();
