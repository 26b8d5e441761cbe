#pragma once

#include <cstdio>

// The hook of the XML instrument-timeline writer: the input block that the
// output writer fills from the configuration, the input reader and the event
// handler, the output block the writer answers in, and the registration.

struct IRTimelineEntry_s;
struct EHEventItem_s;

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
  const char** references;
  int nrOfInputFiles;
  const char** inputFiles;
  int useEDFData;
  int keepInput;
  int newLineDOS;
  double refDate;
  double startTime;  // relative to refDate
  double endTime;
  int relativeTimeRange;
  const char* startEventLabel;
  int startEventCount;
  double startEventDelta;
  int startEventTimeRef;
  const char* endEventLabel;
  int endEventCount;
  double endEventDelta;
  int endEventTimeRef;
  // The timeline's initial states and includes, carried for writers that need them.
  int nrOfInitModes;
  void** initModes;
  int nrOfInitModuleStates;
  void** initModuleStates;
  int nrOfInitMemories;
  void** initMemories;
  int nrOfInitDataStores;
  void** initDataStores;
  int nrOfIncludes;
  void** includes;
  int nrOfEntries;
  struct IRTimelineEntry_s** entries;
  int nrOfEvents;
  struct EHEventItem_s** events;
  double eventRefDate;
  int actionSelection;  // 0 to 4: which actions are written and as what
} OWXMLInputData_t;

typedef struct {
  int porOverflow;  // set to 1 by the writer when a profile offset could not be written
} OWXMLOutputData_t;

typedef void (*OWWriteXMLFunction_t)(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text);

void OWRegisterXMLWriter(OWWriteXMLFunction_t function);
void OWDeregisterXMLWriter();
int OWXMLWriterRegistered();
