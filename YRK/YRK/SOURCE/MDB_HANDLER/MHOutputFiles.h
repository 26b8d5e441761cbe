#pragma once

#include <cstdio>

// Output files of the MDB handler's writers.

// The line end of a writer: "\r\n" with its DOS flag on, else "\n".
const char* MHNewLine(int dos);

// Closes a file that a writer opened. A stream that failed (a full disk, an
// input/output error) would leave a cut file behind a run that looks
// successful: the failure is reported as an Error naming the file, with the
// context line, and the result is 0; otherwise 1.
int MHCloseOutputFile(FILE* stream, const char* path, const char* context);

// A file a writer could not open: the Error `format` (two %s: the path, then
// the system's reason) and, when given, the context line.
void MHReportOpenFailure(const char* format, const char* path, const char* context);

// Closes two files that are one result and puts them in place together
// (YRKOutputFileCloseTogether): when either cannot be written the other is
// not written either, so the old pair stays together. 1 when both are in
// place, otherwise 0 (reported as above for the file that failed).
int MHCloseOutputPair(FILE* first, const char* firstPath, FILE* second, const char* secondPath, const char* context);
