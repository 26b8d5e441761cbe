#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The input event-file reader: finds the kind of an event file (keyword,
// flight-dynamics or XML) by name and content, keeps the include trace and the
// list of files read, reads the lines (comments, continuations, version-control
// revisions) and hands keyword lines to the tokeniser and flight-dynamics
// records to their interpreter.

enum { EH_FILE_KEYWORD = 0, EH_FILE_FLIGHT_DYNAMICS = 1, EH_FILE_XML = 2 };

// Buffers passed to the trace-message functions hold this many characters.
#define EH_TRACE_MESSAGE_SIZE 3100

extern EHTraceEntry_t** EHTraceStack;
extern int EHRecursiveEntries;
extern EHLoadedFileEntry_t** EHLoadedFile;
extern int EHNrOfLoadedFiles;

// Reads one event file completely at a new file level with its own time
// offset (0 for the top file).
void EHFileReaderProcessFile(const char* fileName, double timeOffset);
// The directory files are read from: cut to 479 characters, "." when empty.
void EHSetInBaseDirectory(const char* path);
const char* EHGetInBaseDirectory();

// "In file %s at line %d" for the innermost open file (an explicit line number
// when one was set since the last call), "In file %s" for line 0, "At top level
// file" when no file is open.
void EHGetFileTraceMessage(char* text);
// "Called from line %d of file %s" for each including file, innermost first.
void EHGetHierarchyTraceMessage(char* text);
void EHSetExplicitLineNumber(int line);

void EHResetLoadedFiles();
int EHGetNrOfLoadedFiles();
EHLoadedFileEntry_t* EHGetLoadedFile(int index);
