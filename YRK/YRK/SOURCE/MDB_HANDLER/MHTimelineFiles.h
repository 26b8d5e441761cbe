#pragma once

// The MDB handler's generators of timeline files per planning period. They
// hand nothing to the writers as arguments: they swap the input reader's lists
// for the selection of one file while the writer runs, and restore them on
// every path. Problems go to the MDB handler's error buffer.

// An experiment's configured format of generated timeline files
// (CRGetGenFormatFileType); any other value is XML.
enum { MH_FORMAT_ITL = 1, MH_FORMAT_POR = 2 };

// The ITL files of each experiment, the payload ITL including them and the
// PTR file of one medium-term planning period. `outputDir` may be null (the
// working directory); with `experiment` only that experiment's ITL files.
void MHGenerateITLPTR(const char* outputDir, int mtp, const char* experiment);
// Kept for the host; the files take their line ends from the writers.
void MHITLPTRGenSetNewLineDOS(int dos);
// Case-insensitive order of two experiment entry lists (pointers to them).
int MHCompareExpEntryList(const void* a, const void* b);

// Resource profiles of the loaded timeline: executes a copy of it with the
// timeline executor recording profiles, from its start to its end in steps of
// 1 s, and writes the recorded power and data-rate profiles back into the
// action definitions. `option` is the generate option (0 PIOR, 1 PORG, 2
// PORL). 1 on success (also for an empty timeline), 0 on failure or when the
// host stopped it through the progress feedback; the reader's lists are left
// as they were.
int MHGenerateProfiles(int option);

// The files of the short planning periods (CPs) of one MTP: per CP one
// timeline file per experiment in its configured format (ITL, POR or XML),
// optionally a second copy, the payload ITL of the CP including them, and,
// when every CP was generated, the payload ITL of the MTP. `cp` outside the
// MTP's CP range means every CP; the next six values fill the name fields
// [m], [P], [q], [tt], [U] and [V]; `experiment` filters.
void MHGeneratePIOR(const char* outputDir, int mtp, int cp, int mmValue, char pValue, int qValue, int ttValue,
                    char uValue, char vValue, const char* experiment);
void MHPIORGenSetNewLineDOS(int dos);

// The files of a range of CPs, one per experiment and orbit (or, in a POR-lite
// run with per-period mode, one per experiment for the whole range), in the
// experiment's configured format. `mmValue` -1 or `porl` not 0 make the run a
// POR-lite run; `firstNumber` starts the running file number [nnnnn].
void MHGeneratePORG(const char* outputDir, int firstCP, int lastCP, int mmValue, int porl, int firstNumber,
                    int ttValue, char uValue, char vValue, const char* experiment);
void MHPORGGenSetNewLineDOS(int dos);
