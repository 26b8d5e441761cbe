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
