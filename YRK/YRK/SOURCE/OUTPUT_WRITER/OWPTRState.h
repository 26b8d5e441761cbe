#pragma once

#include <cstdio>

// The PTR writer's state of the file being written, shared by the engine-style
// request writer and the operations-centre block writer. Every
// OWWritePTRFile and OWWritePTRSummary resets it.

struct IRTimelineEntry_s;

extern const char* OWPTRNewLine;       // "\r\n" or "\n"
extern char OWPTRCommentCharacter;     // 'C' in strict operations-centre files, else '#'
extern bool OWPTRSummaryRequest;       // every line is a comment: "<c> " first
extern bool OWPTRVOXAFormat;           // strict output: block dates and times in the PTR time format
extern int OWPTRFileType;              // 0 engine lines, 1 operations-centre blocks
extern int OWPTRCurrentOrbit;
extern int OWPTRFileVersion;
extern int OWPTRMTPNumber;

// Block state of an operations-centre file.
extern IRTimelineEntry_s* OWPTRPreviousRequestPtr;  // the last request written: the next slew's origin
extern int OWPTRBlockCount;                         // number of the next block label, 1 at a file's start
extern bool OWPTRRequestIgnored;                    // the last request was outside the output window
extern bool OWPTRInsideRasterScan;
extern bool OWPTRRasterScanIgnored;
extern bool OWPTRLastRasterPoint;                   // the last block closed a raster scan

// Resets the block state for a new file (or summary).
void OWPTRResetBlockState();

// Walks the pointing list and stores in its raster points the scan durations
// (START or SINGLE point; -999.999 for an invalid scan) and the slew offsets
// (INTER and END points) that the MOSAIC blocks are written with.
void OWCheckRasterScans();

// The operations-centre path of the request writer for a pointing request of
// a type-1 file: false when the request has no block form (the caller writes
// it as a commented engine line). `index` is the request's position in the
// pointing list; `blank` is true when nothing (first request, orbit header,
// annotations) stands before it that already separates it.
bool OWPTRWriteFDRequest(FILE* file, IRTimelineEntry_s* entry, int index, bool blank);
