#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Reading of the configuration file, the resource data files and the
// planning-periods file: logical lines, the stack of open files and the list of
// every file read with its version.

enum { CR_MODE_CONFIGURATION = 0, CR_MODE_RESOURCE_DATA = 1, CR_MODE_PERIODS = 2 };

// Buffers passed to the trace-message functions hold this many characters.
#define CR_TRACE_MESSAGE_SIZE 3100

typedef struct {
  char fileName[YRK_FILE_NAME_SIZE];
  int lineNumber;
} CRTraceEntry_t;

typedef struct {
  char fileName[YRK_FILE_NAME_SIZE];
  int fileLevel;
  int versionKnown;
  char version[YRK_LABEL_SIZE];
} CRLoadedFile_t;

extern char CRBaseDirectory[YRK_DIRECTORY_LIST_SIZE];
extern CRTraceEntry_t** CRTraceStack;
extern int CRNrOfFileLevels;
extern CRLoadedFile_t** CRLoadedFile;
extern int CRNrOfLoadedFiles;
extern int CRConfigFileLoaded;
// Set by a caller that names the configuration file it needs (0 until then):
// a configuration file that cannot be opened is then an Error, so that the
// caller's run stops instead of going on with the built-in defaults.
extern int CRConfigFileRequired;

void CRFileReaderProcessFile(const char* name, int mode);
void CRSetBaseDirectory(char* directory);
const char* CRGetBaseDirectory();
void CRGetFileTraceMessage(char* buffer);
// "in file NAME at line N" of the given line of the file being read (the
// current line when 0); empty outside reading. For records whose findings
// come after the files are closed.
void CRGetPosition(char* buffer, size_t size, int line);
// Keeps where a record's configuration line was read (the line of its first item).
template <typename Record, typename Item>
void CRKeepPosition(Record* record, const Item* item) {
  CRGetPosition(record->position, sizeof record->position, static_cast<int>(item->lineNumber));
}
// Where the last line of a keyword was read ("" when none): the place of a
// setting given once, for the cross check.
const char* CRKeywordPosition(int keyword);
void CRSetExplicitLineNumber(int line);
// Drops a pending explicit line number that no message used (at each new line).
void CRClearExplicitLineNumber();
void CRGetHierarchyTraceMessage(char* buffer);
void CRResetLoadedFiles();
int CRGetNrOfLoadedFiles();
CRLoadedFile_t* CRGetLoadedFile(int index);
int CRAddExtLoadedFile(const char* name);
void CRRemoveExtLoadedFile();
