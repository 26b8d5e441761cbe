#pragma once

#include <cstdio>

// The experiment engine's output writer (OW): the output event file, the
// versions of loaded input files, and the hook of the XML event-file writer.

// Reader kinds of OWGetFileVersion.
enum { OW_READER_CONFIG = 0, OW_READER_DESCRIPTION = 1, OW_READER_TIMELINE = 2, OW_READER_EVENTS = 3 };

// The version of a loaded input file: the first file of the reader's loaded
// files whose include level is 1 or less and whose name equals `fileName`
// (letter case ignored). Copies the version into `version` (at least 40
// characters) and answers 1; 0 when that file has no version, no file matches
// or the kind is unknown.
int OWGetFileVersion(const char* fileName, int readerKind, char* version);

// The options handed to a registered XML event-file writer.
typedef struct {
  int timeFormat;
  int alignDate;
  int newLineDOS;
  double generationTime;  // seconds past J2000
} OWWriteXMLEVFOptions_t;

typedef void (*OWWriteXMLEVFFunction_t)(const OWWriteXMLEVFOptions_t* options, FILE* file, const char* fileName);

// Event-file settings; they keep their values across runs.
void OWSetEVFTimeType(int timeType);      // 1 relative times (initial), other absolute dates
void OWSetEVFTimeFormat(int timeFormat);  // YRKTimeFormat_t, initially the ITL form
void OWSetEVFAlignDate(int align);        // split the reference date into day start and time of day (initially 1)
void OWSetEVFNewLineDOS(int dos);         // CR LF line ends (initially 0)
void OWSetEVFFileFormat(int xml);         // non-zero: the registered XML writer writes the file
// The format switch in force: 1 the XML form, 0 the text form. The event
// timeline of the next-generation core switches it for one export and restores it.
int OWGetEVFFileFormat();
// A fixed generation time (seconds past J2000) instead of the wall clock; returns it.
double OWSetEVFCreationDate(double date);
void OWResetEVFCreationDate();
void OWRegisterEVFXMLWriter(OWWriteXMLEVFFunction_t function);
void OWDeregisterEVFXMLWriter();
int OWEVFXMLWriterRegistered();

// Writes the output event file into the open file: the event handler opens it
// in its output directory, hands it over with the name it was opened by, and
// closes it afterwards. The writer reads the event handler's output list, its
// output reference date and window, the propagation delay, the event sources
// and the input file names.
void OWWriteEVFFile(FILE* file, const char* fileName);
// The state text of one output occurrence: its state label, then the count and
// the experiment item in parentheses when it has them.
struct EHEventItem_s;
void OWWriteEVFState(FILE* file, const struct EHEventItem_s* occurrence);

// The wall-clock time in seconds past J2000.
double OWGetCurrentTime();
