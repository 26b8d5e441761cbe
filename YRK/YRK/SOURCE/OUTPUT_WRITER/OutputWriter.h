#pragma once

#include <cstdio>

// What the event handler uses of the experiment engine's output writer (OW):
// the writer of the output event file. The event handler opens the file in its
// output directory, hands it over with the name it was opened by, and closes
// it afterwards. The writer reads the event handler's output list, its output
// reference date and window, the propagation delay, the sources and the input
// file name.
void OWWriteEVFFile(FILE* file, const char* fileName);

// The writer of the output event file: 1 the XML event file, 0 the text one.
// The next-generation event timeline switches it for one export and restores it.
void OWSetEVFFileFormat(int format);
int OWGetEVFFileFormat();
