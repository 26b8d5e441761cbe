#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The ".out" report files of a run: settings, set-up and the open handles.

// Settings; they keep their values across runs.
void OWSetTimeType(int timeType);      // 1 relative times (initial), 0 absolute dates
void OWSetTimeFormat(int timeFormat);  // YRKTimeFormat_t, initially the ITL form
void OWSetAlignDate(int align);        // split the reference date into day start and time of day (initially 1)
void OWSetLabelPolicy(int keepLabels, int forceAliases);
void OWSetNewLineDOS(int dos);
// A directory of 480 characters or more is refused and reported; the run that
// follows then writes no report file rather than writing into another place.
void OutputWriterSetOutputDir(const char* directory);

int OWGetTimeType();
int OWGetTimeFormat();
double OWGetReferenceDate();
double OWGetReferenceTime();
int OWGetUseCSVFormat();
int OWGetSkipExecZeros();  // always 0

// Prepares a run: reference of relative times, the directory (output,
// execution or run sub-directory, each made one level deep), then opens the
// selected report files with their general header and preamble and writes
// "versions.out" whole. A directory that cannot be made or a path too long
// for it is reported naming the path, and then no report file is opened.
void OutputWriterInitialise();
// The directory a run whose output directory is `directory` writes its
// reports into (its execution directory, or the directory named after the
// date when the run starts now), and the report files the configuration
// selects there: for the check, before any run writes, that no report
// replaces an input or another output. Empty when the directory would be
// refused (or, for the files, nothing is reported).
std::string OutputWriterReportDirectory(const char* directory);
std::vector<std::string> OutputWriterReportPaths(const char* directory);
// Closes the report files, each put in place only when it was written whole
// (a write error is reported with the system's reason and keeps the old
// file), and calls the next-generation cleanup hook. The directory name stays.
void OutputWriterCleanup();
// A run that ends before its cleanup: the open report files are closed and
// dropped, so the folder keeps the previous run's reports.
void OutputWriterDiscard();
// The directory of the report files; null before the first initialisation
// and after a run whose directory could not be made.
const char* OutputWriterDirectoryName();
// The open report file of a configuration output-file index, null when that
// report is not written.
FILE* OWGetOutputFile(int id);

// Opens `fileName` in `directory` for writing and writes the general header
// and, unless `noPreamble`, the preamble (with `timeline`, the version and
// the time window). Null, with a message naming the path, when it cannot be
// opened.
FILE* OWOpenOutputFile(const char* fileName, const char* directory, const char* title, int timeline, int noPreamble);
void OWWriteGeneralHeader(const char* fileName, const char* title, FILE* file);
// What OWOpenOutputFile writes first: the general header and the preamble,
// as the settings ask.
void OWWriteOutputFileHeader(const char* fileName, const char* title, int timeline, int noPreamble, FILE* file);

// Messages of the output writer (paths that could not be made, opened or
// written), also printed on stderr. They stay until OWClearMessages.
int OWGetNrOfMessages();
const char* OWGetMessage(int index);
void OWClearMessages();
