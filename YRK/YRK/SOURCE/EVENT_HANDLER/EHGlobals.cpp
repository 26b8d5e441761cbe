#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"

int EHExecutionState = EH_STATE_UNDEFINED;
double EHCurrentDateTime = 0;

double EHEventStartTime = 0;
double EHEventEndTime = 0;
double EHPropagationDelay = 0;
int EHPropDelayDefined = 0;
double EHOutputRefDate = 0;
double EHOutputStartTime = 0;
double EHOutputEndTime = 0;
int EHInitTimeType = 0;
int EHInitValues = 1;

int EHFixedEventSource = 0;
int EHGlobalEventSource = 0;
int EHPTBEventSource = 0;
int EHYRKEventSource = 0;
int EHFixedEventTarget = 0;
int EHGlobalEventTarget = 0;
int EHPTBEventTarget = 0;
int EHYRKEventTarget = 0;

EHEventItem_t** EHOutputEventList = nullptr;
int EHNrOfOutputEvents = 0;

EHEventDef_t** EHEventDefTable = nullptr;
int EHNrOfEventDefs = 0;
EHEventLabelEntry_t* EHEventLabelList = nullptr;
int EHNrOfEventLabels = 0;
EHStateLabelEntry_t* EHStateLabelList = nullptr;
int EHNrOfStateLabels = 0;

char EHInFileName[EH_PATH_SIZE] = "";
int EHInFileNameSet = 0;
char EHOutFileName[EH_PATH_SIZE] = "";
int EHOutFileNameSet = 0;
char EHBaseDirectory[EH_DIRECTORY_SIZE] = "";
int EHBaseDirectorySet = 0;
int EHInputAllowMilliSecs = 0;
int EHOutputAllowMilliSecs = 0;

double* EHPTREventStartTime = nullptr;
double* EHPTREventDuration = nullptr;
int* EHPTREventCount = nullptr;
int EHNrOfPTREvents = 0;

namespace {

// A setting per event type, in the order FIXED, GLOBAL, PTB, YRK; 0 for an unknown type.
int perType(int eventType, int fixed, int global, int ptb, int yrk) {
  const int values[4] = {fixed, global, ptb, yrk};
  return eventType >= EH_EVENT_TYPE_FIXED && eventType <= EH_EVENT_TYPE_YRK ? values[eventType] : 0;
}

}  // namespace

int EHGetEventSource(int eventType) {
  return perType(eventType, EHFixedEventSource, EHGlobalEventSource, EHPTBEventSource, EHYRKEventSource);
}

int EHGetEventTarget(int eventType) {
  return perType(eventType, EHFixedEventTarget, EHGlobalEventTarget, EHPTBEventTarget, EHYRKEventTarget);
}

int EHAnySourceFromFiles() {
  return EHFixedEventSource == EH_SOURCE_FILE || EHGlobalEventSource == EH_SOURCE_FILE ||
         EHPTBEventSource == EH_SOURCE_FILE || EHYRKEventSource == EH_SOURCE_FILE;
}

const char* EHGetStateLabelText(const EHEventDef_t* definition, int state) {
  const char* engine = state == EH_STATE_ACTIVE ? definition->stateLabel1 : definition->stateLabel2;
  const char* por = state == EH_STATE_ACTIVE ? definition->activePORLabel : definition->inactivePORLabel;
  if (engine[0] != '\0') return engine;
  if (por[0] != '\0') return por;
  return "UNKNOWN";
}

bool EHEventFileDirectory(char* directory) {
  char variable[YRK_VARIABLE_NAME_SIZE];
  if (CRGetDataPathDirectory(CR_PATH_EVF_DATA, EHBaseDirectorySet != 0 ? EHBaseDirectory : nullptr, directory,
                             variable))
    return true;
  EH_DIRECT_ERROR("Too long environment variable %s", variable);
  return false;
}
