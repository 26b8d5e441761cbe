// The XML timeline hook: fills the writer's input block and writes the text
// the registered writer hands back.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRWriterConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

int OWXMLUseEDFData = 1;
int OWXMLKeepInput = 0;
int OWXMLNewLineDOS = 0;
bool OWXMLHasFixedDate = false;
double OWXMLFixedDate = 0;
OWWriteXMLFunction_t OWWriteXMLFunction = nullptr;
int OWXMLPOROverflow = 0;
int OWXMLNrOfRefusals = 0;
const char* const* OWXMLRefusals = nullptr;
int OWXMLReplacedCharacters = 0;

// The version in the file name, else the timeline's.
int fileVersion(const char* fileName) {
  int version = 0;
  if (YRKGetFileVersion(fileName, &version) != 0) return version;
  return IRTimelineVersion;
}

void fillConfiguration(OWXMLInputData_t* in) {
  in->schemaFileName = CRXMLSchemaFileName;
  in->formatVersion = 1;
  in->writeFileVersion = CRGetYRKBooleanSetting(WRITE_FILE_VERSION);
  in->author = CRXMLCRFFileAuthor;
  in->source = CRXMLCRFSource;
  in->destination = CRXMLCRFDestination;
  in->powerMnemonic = CRXMLPowerMnemonic;
  in->powerFactor = CRXMLPowerFactor;
  in->dataRateMnemonic = CRXMLDataRateMnemonic;
  in->dataRateFactor = CRXMLDataRateFactor;
  in->dataVolumeMnemonic = CRXMLDataVolumeMnemonic;
  in->dataVolumeFactor = CRXMLDataVolumeFactor;
  in->allowZRecordDays = CRGetYRKBooleanSetting(ALLOW_Z_RECORD_DAYS);
  in->overrideUniqueId = CRGetYRKBooleanSetting(OVERRIDE_UNIQUE_ID);
}

void fillTimeline(OWXMLInputData_t* in) {
  in->refDate = IRTimelineRefDate;
  in->startTime = IRTimelineStartTime;
  in->endTime = IRTimelineEndTime;
  in->relativeTimeRange = IRHasRelativeTimeRange != 0 && IRUseRelativeTimeRange != 0 ? 1 : 0;
  in->startEventLabel = IRStartEventLabel;
  in->startEventCount = IRStartEventCount;
  in->startEventDelta = IRStartEventDeltaTime;
  in->startEventTimeRef = IRStartEventTimeRef;
  in->endEventLabel = IREndEventLabel;
  in->endEventCount = IREndEventCount;
  in->endEventDelta = IREndEventDeltaTime;
  in->endEventTimeRef = IREndEventTimeRef;
  in->nrOfInitModes = IRNrOfInitModes;
  in->initModes = IRInitMode;
  in->nrOfInitMSs = IRNrOfInitMSs;
  in->initMSs = IRInitMS;
  in->nrOfInitMemories = IRNrOfInitMemories;
  in->initMemories = IRInitMemory;
  in->nrOfInitDataStores = IRNrOfInitDataStores;
  in->initDataStores = IRInitDataStore;
  in->nrOfIncludes = IRNrOfTimelineIncludes;
  in->includes = IRTimelineInclude;
  in->nrOfEntries = IRNrOfTimelineEntries;
  in->entries = IRTimelineEntry;
}

}  // namespace

void OWRegisterXMLWriter(OWWriteXMLFunction_t function) { OWWriteXMLFunction = function; }
void OWDeregisterXMLWriter() { OWWriteXMLFunction = nullptr; }
int OWXMLWriterRegistered() { return OWWriteXMLFunction != nullptr ? 1 : 0; }

void OWSetXMLUseEDFData(int use) { OWXMLUseEDFData = use; }
void OWSetXMLKeepInput(int keep) { OWXMLKeepInput = keep; }
void OWSetXMLNewLineDOS(int dos) { OWXMLNewLineDOS = dos; }

double OWSetXMLCreationDate(double date) {
  OWXMLHasFixedDate = true;
  OWXMLFixedDate = date;
  return date;
}

void OWResetXMLCreationDate() {
  OWXMLHasFixedDate = false;
  OWXMLFixedDate = 0;
}

int OWGetXMLPOROverflow() { return OWXMLPOROverflow; }

int OWGetXMLRefusals(const char* const** texts) {
  if (texts != nullptr) *texts = OWXMLRefusals;
  return OWXMLNrOfRefusals;
}

int OWGetXMLReplacedCharacters() { return OWXMLReplacedCharacters; }

const char* OWBuildXMLFile(const char* fileName, int nrOfEvents, EHEventItem_t* const* events) {
  OWXMLInputData_t in{};
  fillConfiguration(&in);
  in.fileName = fileName;
  in.fileVersion = fileVersion(fileName);
  in.generationTime = OWXMLHasFixedDate ? OWXMLFixedDate : OWGetCurrentTime();
  in.useEDFData = OWXMLUseEDFData;
  in.keepInput = OWXMLKeepInput;
  in.newLineDOS = OWXMLNewLineDOS;
  fillTimeline(&in);
  in.nrOfEvents = nrOfEvents;
  in.events = events;
  in.eventRefDate = EHEventRefDate;
  in.actionSelection = OWXMLUseEDFData != 0 ? 4 : 0;

  OWXMLOutputData_t out{};
  OWXMLPOROverflow = 0;
  OWXMLNrOfRefusals = 0;
  OWXMLRefusals = nullptr;
  OWXMLReplacedCharacters = 0;
  const char* text = "";
  if (OWWriteXMLFunction == nullptr) return nullptr;
  OWWriteXMLFunction(&in, &out, &text);
  OWXMLPOROverflow = out.porOverflow;
  OWXMLNrOfRefusals = out.nrOfRefusals > 0 && out.refusals != nullptr ? out.nrOfRefusals : 0;
  OWXMLRefusals = OWXMLNrOfRefusals > 0 ? out.refusals : nullptr;
  OWXMLReplacedCharacters = out.replacedCharacters > 0 ? out.replacedCharacters : 0;
  return text != nullptr ? text : "";
}

int OWWriteXMLFile(FILE* file, const char* fileName, int nrOfEvents, EHEventItem_t* const* events) {
  const char* text = OWBuildXMLFile(fileName, nrOfEvents, events);
  // A document its own reader refuses is not written: the caller reports the
  // refusals instead of leaving a file that cannot be read back.
  if (text != nullptr && OWXMLNrOfRefusals == 0) std::fputs(text, file);
  return OWXMLPOROverflow;
}
