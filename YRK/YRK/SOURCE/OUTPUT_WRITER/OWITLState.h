#pragma once

#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// The ITL writer's settings and the working state of the file being written,
// shared by its units.

extern int OWITLTimeType;
extern int OWITLTimeFormat;
extern int OWITLAlignDate;
extern int OWITLUseEDFData;
extern int OWITLKeepLabels;
extern int OWITLForceAliases;
extern int OWITLNewLineDOS;
extern int OWITLOrbitHeader;
extern int OWITLPTRSummary;
extern int OWITLExpandBlocks;
extern int OWITLWritePartial;

extern const char* OWITLNewLine;
extern double OWITLReferenceDate;  // the date that relative times count from
extern double OWITLReferenceTime;  // added to every time of the timeline
extern int OWITLCurrentOrbit;

// The line end of the ITL switch.
const char* OWITLLineEnd();

// Times of the timeline (seconds from its reference date) as written: a
// relative time with time type 1, else an absolute date.
std::string OWITLEntryTime(double time, int aligned, int compact);
std::string OWITLRelativeTime(double seconds, int aligned, int compact);
std::string OWITLDate(double date, int aligned, int compact);
