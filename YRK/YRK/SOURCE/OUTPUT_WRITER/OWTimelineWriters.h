#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Writers of the timeline that the input reader holds, back into the engine's
// text formats: instrument timelines (ITL), fixed-column operations requests
// (POR) and pointing timeline requests (PTR). They write whatever the reader's
// lists hold into a stream the caller opened, and report nothing: what a form
// cannot hold is written into the file as a comment saying so. Their settings
// keep their values until changed.

struct IRTimelineEntry_s;

// ITL settings.
void OWSetITLTimeType(int timeType);      // 1 (initial): relative times with Ref_date; other: absolute dates
void OWSetITLTimeFormat(int timeFormat);  // YRKTimeFormat_t, initially the ITL form
void OWSetITLAlignDate(int align);        // split the reference date into day start and time of day (initially 1)
void OWSetITLUseEDFData(int use);         // complete actions from the descriptions (initially 1)
void OWSetITLLabelPolicy(int keepLabels, int forceAliases);  // initially 1, 0
void OWSetITLNewLineDOS(int dos);         // CR LF line ends, also of the events listing (initially 0)
void OWSetITLOrbitHeader(int header);     // an orbit header before each new orbit (initially 0)
void OWSetITLPTRSummary(int summary);     // pointing requests of the orbit in its header (initially 0)
void OWSetITLExpandBlocks(int expand);    // a block action written as its member actions (initially 0)
void OWSetITLWritePartial(int partial);   // module power and data-rate profiles (initially 1)
// A fixed generation time (seconds past J2000) instead of the wall clock.
void OWSetITLCreationDate(double date);
void OWResetITLCreationDate();
// Kept in the interface; it does nothing.
void OWSetWriteObservationComments();

// One whole ITL file of the input reader's timeline; `fileName` is the name
// shown in the header.
void OWWriteITLFile(FILE* stream, const char* fileName);
// One timeline entry; `first` for the entry at index 0.
void OWWriteITLEntry(FILE* stream, struct IRTimelineEntry_s* entry, YRKBool_t first);

// Comment lines, each starting with `commentChar`, of the input events that
// timeline entries or pointing requests of the window `start` to `end`
// (absolute seconds) refer to; 1 when it wrote a line. Line ends follow the
// ITL switch.
int OWWriteTimelineEvents(FILE* stream, char commentChar, YRKBool_t useTimeline, YRKBool_t usePointing, double start,
                          double end);

// POR settings.
void OWSetPORUseEDFData(int use);   // labels, parameter order, blocks and profiles of the descriptions (initially 1)
void OWSetPORKeepInput(int keep);   // parameter values as written in the input (initially 0)
void OWSetPORNewLineDOS(int dos);   // CR LF line ends (initially 0)
void OWSetPOROrbitHeader(int header);
void OWSetPORPTRSummary(int summary);
void OWSetPORCreationDate(double date);
void OWResetPORCreationDate();
// 1 when the last POR file had a field that could not hold its value
// ("OVERFLOW" written in its place), else 0.
int OWGetPOROverflow();
// One whole POR file of the input reader's timeline; `fileName` is shown in
// the header and gives the file version.
void OWWritePORFile(FILE* file, const char* fileName);
// An action's duration in seconds, through its members.
double OWPORGetActionDuration(const char* experiment, const char* action);

// PTR settings. File type 0 (initial) writes the engine's own PTR line
// syntax; file type 1 the operations centre's flight-dynamics request blocks
// (the KIB, XRB or plain format by the settings), with a request that has no
// block form kept as a commented engine line.
void OWSetPTRTimeType(int timeType);      // 1 (initial): relative times with Ref_date; other: absolute dates
void OWSetPTRTimeFormat(int timeFormat);  // YRKTimeFormat_t, initially the ITL form
void OWSetPTRAlignDate(int align);        // initially 1
void OWSetPTRNewLineDOS(int dos);         // initially 0
void OWSetPTROrbitHeader(int header);     // initially 0
void OWSetPTRFileType(int fileType);      // 0 (initial) engine lines, 1 operations-centre blocks
void OWSetPTRMTPNumber(int mtp);          // planning period of the XRB block labels (initially 0)
void OWSetPTRCreationDate(double date);
void OWResetPTRCreationDate();
// The whole pointing list of the input reader; the result is the number of
// requests written as commented engine lines because they have no block form
// (always 0 for file type 0).
int OWWritePTRFile(FILE* file, const char* fileName);
// The pointing requests between `start` and `end` (absolute seconds, each
// widened by 0.001 s) as comment lines; 1 when it wrote one.
int OWWritePTRSummary(FILE* file, double start, double end);
// The custom attitude blocks of the input reader; the result is the number of
// attitude records not written.
int OWWriteCustomFile(FILE* file, const char* fileName);
