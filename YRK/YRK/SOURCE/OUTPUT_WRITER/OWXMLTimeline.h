#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The hook of the XML instrument-timeline writer. The output writer fills the
// input block from the configuration, the settings and the loaded timeline; a
// registered writer (the next-generation timeline writer) builds the document
// and hands it back as one text, which the output writer writes to its file.

// Everything the writer reads; the writer never changes it.
typedef struct {
  const char* schemaFileName;
  int formatVersion;
  int writeFileVersion;
  const char* author;
  const char* source;
  const char* destination;
  const char* powerMnemonic;
  double powerFactor;
  const char* dataRateMnemonic;
  double dataRateFactor;
  const char* dataVolumeMnemonic;
  double dataVolumeFactor;
  int allowZRecordDays;
  int overrideUniqueId;
  const char* fileName;
  int fileVersion;
  double generationTime;  // seconds past J2000
  int nrOfReferences;
  const char* const* references;
  int nrOfInputFiles;
  const char* const* inputFiles;
  int useEDFData;
  int keepInput;
  int newLineDOS;
  double refDate;
  double startTime;  // relative to refDate
  double endTime;    // relative to refDate
  int relativeTimeRange;
  const char* startEventLabel;
  int startEventCount;
  double startEventDelta;
  int startEventTimeRef;
  const char* endEventLabel;
  int endEventCount;
  double endEventDelta;
  int endEventTimeRef;
  int nrOfInitModes;
  IRInitMode_t* const* initModes;
  int nrOfInitMSs;
  IRInitMS_t* const* initMSs;
  int nrOfInitMemories;
  IRInitMemory_t* const* initMemories;
  int nrOfInitDataStores;
  IRInitDataStore_t* const* initDataStores;
  int nrOfIncludes;
  IRInclude_t* const* includes;
  int nrOfEntries;
  IRTimelineEntry_s* const* entries;
  int nrOfEvents;
  EHEventItem_t* const* events;
  double eventRefDate;
  int actionSelection;  // 0 to 4: which actions are written, as sequences or commands
} OWXMLInputData_t;

// What the writer reports back; the caller clears it before the call.
typedef struct {
  int porOverflow;  // 1 when a profile offset had to be written as "OVERFLOW"
  // What the document holds that its own POR reader refuses (a command
  // occurrence, an empty occurrence list, a name or event ID that is no
  // identifier of the POR form), one text each; the texts stay valid until
  // the writer's next document. A document with refusals is not written.
  int nrOfRefusals;
  const char* const* refusals;
  // Characters of texts that had to be written as U+FFFD (bytes that are not
  // UTF-8, characters XML does not allow), so the document stays well-formed.
  int replacedCharacters;
} OWXMLOutputData_t;

typedef void (*OWWriteXMLFunction_t)(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text);

void OWRegisterXMLWriter(OWWriteXMLFunction_t function);
void OWDeregisterXMLWriter();
int OWXMLWriterRegistered();

// Options of the document; they keep their values across calls.
void OWSetXMLUseEDFData(int use);     // initially 1
void OWSetXMLKeepInput(int keep);     // initially 0
void OWSetXMLNewLineDOS(int dos);     // initially 0
double OWSetXMLCreationDate(double date);  // fixes the generation time; returns it
void OWResetXMLCreationDate();

// Builds one XML timeline document of the loaded timeline and the given output
// events and answers its text (owned by the writer, valid until its next
// document), or null without a registered writer. Keeps the overflow flag and
// the refusals for the two getters below.
const char* OWBuildXMLFile(const char* fileName, int nrOfEvents, EHEventItem_t* const* events);
// Builds the document and writes it into the open file, unless it has
// refusals (nothing is written then); without a registered writer nothing is
// written. Returns the overflow flag the writer reported.
int OWWriteXMLFile(FILE* file, const char* fileName, int nrOfEvents, EHEventItem_t* const* events);
int OWGetXMLPOROverflow();
// The refusals of the last document built: their number, and the texts
// through `texts` when it is not null.
int OWGetXMLRefusals(const char* const** texts);
// The characters of the last document built that were written as U+FFFD.
int OWGetXMLReplacedCharacters();
