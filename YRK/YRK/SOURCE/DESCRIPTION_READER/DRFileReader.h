#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

// Reading of the EDF and its include files into statements (continuation
// lines, comments, versions), the include stack and the list of files read,
// and the position texts that every message of the reader carries.

// Buffers passed to the trace-message functions hold this many characters.
#define DR_TRACE_MESSAGE_SIZE 3100

typedef struct {
  char fileName[YRK_FILE_NAME_SIZE];
  int lineNumber;
} DRTraceEntry_t;

extern DRTraceEntry_t** DRTraceStack;
extern int DRNrOfFileLevels;
extern DRLoadedFile_t** DRLoadedFile;
extern int DRNrOfLoadedFiles;

void DRFileReaderProcessFile(const char* name);
void DRSetBaseDirectory(const char* directory);
const char* DRGetBaseDirectory();
void DRSetExplicitLineNumber(int line);
void DRClearExplicitLineNumber();
void DRGetFileTraceMessage(char* buffer);
void DRGetHierarchyTraceMessage(char* buffer);
// "in file NAME at line N" of the given line of the file being read (the
// current line when 0); empty outside reading.
void DRGetPosition(char* buffer, size_t size, int line);
void DRResetLoadedFiles();
