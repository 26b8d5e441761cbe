#pragma once

#include <cstdio>

// Lines shared by the headers of the report files and of the output event
// file. Every line ends with `newLine`.

// The engine version text: three numbers, an underscore and a revision code.
extern const char* const OW_ENGINE_VERSION;

// "# YRK Version", the four template versions and the two document
// references, each block closed by a line holding only "#".
void OWWriteVersionLines(FILE* file, const char* newLine);

// "<caption><name>[ (<version>)]": the name preceded by `baseDirectory` and "/"
// when the setting WRITE_FILE_DIRS is set; the version as OWGetFileVersion
// finds it for `readerKind`.
void OWWriteInputFileLine(FILE* file, const char* newLine, const char* caption, int readerKind,
                          const char* baseDirectory, const char* name);
