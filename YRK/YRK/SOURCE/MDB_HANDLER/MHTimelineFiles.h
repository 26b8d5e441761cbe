#pragma once

// The MDB handler's generators of timeline files per planning period. They
// hand nothing to the writers as arguments: they swap the input reader's lists
// for the selection of one file while the writer runs, and restore them on
// every path. Problems go to the MDB handler's error buffer.

// The ITL files of each experiment, the payload ITL including them and the
// PTR file of one medium-term planning period. `outputDir` may be null (the
// working directory); with `experiment` only that experiment's ITL files.
void MHGenerateITLPTR(const char* outputDir, int mtp, const char* experiment);
// Kept for the host; the files take their line ends from the writers.
void MHITLPTRGenSetNewLineDOS(int dos);
// Case-insensitive order of two experiment entry lists (pointers to them).
int MHCompareExpEntryList(const void* a, const void* b);
