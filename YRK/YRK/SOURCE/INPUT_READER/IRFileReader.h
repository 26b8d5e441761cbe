#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

// Reading one timeline or pointing file: its type, its file level and trace
// entry, and the hand-over of its content (logical lines to the tokeniser or the
// POR line handler; XML, JSON and resource-baseline files whole to the
// next-generation hooks).

// Reads one file. The new level takes over the pending messages (they are
// freed when the file is refused). `eventOrigin` is used for include type 2.
void IRFileReaderProcessFile(const char* fileName, int includeType, const IREventEntry_t* eventOrigin,
                             YRKBool_t hasExperiment, const char* experiment, YRKBool_t isPointing, double offset,
                             YRKBool_t pointingAllowed, int nrOfPendingMessages, IRInfoMessage_t** pendingMessages,
                             YRKBool_t isCustomFile, YRKBool_t isGSEPFile);
// Sets `type` and returns 1, or reports and returns 0 when the type is not allowed here.
int IRGetFileType(const char* fileName, YRKBool_t isPointing, YRKBool_t pointingAllowed, int* type);

extern char IRBaseDirectory[YRK_DIRECTORY_LIST_SIZE];
void IRSetBaseDirectory(const char* directory);
const char* IRGetBaseDirectory();

void IRResetLoadedFiles();
int IRGetNrOfLoadedFiles();
IRLoadedFile_t* IRGetLoadedFile(int index);

// Adds a nested file's name to the source files unless the same name (exact)
// is there already; at most 99 characters are kept. 0 when out of memory.
int IRAddSourceFile(const char* name);
// Frees the source-file names.
void IRFreeSourceFiles();
