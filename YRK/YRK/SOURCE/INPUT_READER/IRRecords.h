#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The records that cross the input reader's interface: timeline entries with
// their times, event references and payloads, the initial-state records and the
// attitude samples of custom and GSEP files. Everything an entry points to is
// owned by the entry and allocated through the reader's tracked allocator.

#define IR_LABEL_SIZE 40
#define IR_TEXT_SIZE 100
#define IR_PLUGIN_TEXT_SIZE 256

// Time kinds of an entry.
enum { IR_TIME_ENTRY = 0, IR_EVENT_ENTRY = 1, IR_TAG_TIME_ENTRY = 2 };
// Entry kinds, each with its own payload pointer.
typedef int IRRequestType_t;
enum {
  IR_ACTION_ENTRY = 0,
  IR_POINTING_ENTRY = 1,
  IR_INCLUDE_ENTRY = 2,
  IR_COMMENT_ENTRY = 3,
  IR_OBSERVATION_ENTRY = 4,
  IR_ACTIVITY_ENTRY = 5
};
// Time references: the event handler's propagation delay added 0, +1, -1, +2 or -2 times.
typedef int IRTimeRef_t;
enum { IR_UTC = 0, IR_UTC_PLUS_PD = 1, IR_UTC_MINUS_PD = 2, IR_UTC_PLUS_2PD = 3, IR_UTC_MINUS_2PD = 4 };
// Kinds of event reference.
enum { IR_GENERIC_EVENT = 0, IR_COUNTED_EVENT = 1, IR_SPECIFIC_EVENT = 2 };
enum { IR_RESOLVE_EXTERNAL = 0, IR_RESOLVE_ORIGINAL = 1 };
// Kinds of attached message.
enum { IR_MESSAGE_COMMENT = 0, IR_MESSAGE_OPERATOR_REQUEST = 1, IR_MESSAGE_DESCRIPTION = 2 };
// Where an action came from.
typedef int IRActionType_t;
enum { IR_ACTION_FROM_POR = 0, IR_ACTION_FROM_XML = 1, IR_ACTION_FROM_ITL = 2 };

// A step number such as 3.1.2: its sub-numbers, owned.
typedef struct {
  int nrOfNumbers;
  int* number;
} IRStepNumber_t;

typedef struct {
  int kind;
  char text[IR_TEXT_SIZE];
  IRStepNumber_t step;
} IRInfoMessage_t;

typedef struct IRTimeEntry_s {
  double time;
  YRKBool_t hasWindow;
  double earliestOffset;
  double latestOffset;
  IRTimeRef_t timeRef;
  YRKBool_t fromEvent;
  char eventLabel[IR_LABEL_SIZE];
  int eventKind;
  int eventCount;
  YRKBool_t hasOccurrence;
  int occurrence;
  int resolveMode;
  YRKBool_t hasDelta;
  double deltaTime;
  char* sourceFile;
  int sourceLine;
} IRTimeEntry_t;

typedef struct IREventEntry_s {
  char eventLabel[IR_LABEL_SIZE];
  YRKBool_t hasExpItem;
  char* experiment;
  char* item;
  IRTimeRef_t timeRef;
  int kind;
  int countFrom;
  int countTo;
  double windowStart;
  double windowEnd;
  int minNumber;
  int maxNumber;
  int resolveMode;
  YRKBool_t hasDelta;
  double deltaTime;
  YRKBool_t hasWindow;
  double earliestOffset;
  double latestOffset;
  YRKBool_t hasExecutionTime;
  double executionTime;
  char* sourceFile;
  int sourceLine;
} IREventEntry_t;

typedef struct {
  char label[IR_LABEL_SIZE];
  int nrOfValues;
  DRProfileValue_t** value;
  YRKBool_t isReset;
} IRModuleProfile_t;

typedef struct {
  char label[IR_LABEL_SIZE];
  int nrOfValues;
  DRProfileValue_t** value;
  YRKBool_t isReset;
  YRKBool_t isAverage;
} IRFlowProfile_t;

typedef struct {
  int pid;
  int nrOfValues;
  DRProfileValue_t** value;
  YRKBool_t isReset;
} IRPIDProfile_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  YRKBool_t hasMode;
  char* mode;
  YRKBool_t hasActionCall;
  DRActionCall_t* actionCall;
  YRKBool_t hasRepeat;
  int repeatCount;
  double separation;
  int nrOfPowerValues;
  DRProfileValue_t** powerProfile;
  int nrOfDataRateValues;
  DRProfileValue_t** dataRateProfile;
  int nrOfModulePowerProfiles;
  IRModuleProfile_t** modulePowerProfile;
  int nrOfModuleDataRateProfiles;
  IRModuleProfile_t** moduleDataRateProfile;
  int nrOfFlowDataRateProfiles;
  IRFlowProfile_t** flowDataRateProfile;
  int nrOfPIDDataRateProfiles;
  IRPIDProfile_t** pidDataRateProfile;
  int nrOfObsIds;
  char** obsId;
  YRKBool_t hasLabel;
  char* label;
  int operationType;
  YRKBool_t hasUniqueId;
  char* uniqueId;
  YRKBool_t hasValue;
  double value;
  YRKBool_t hasText;
  char* text;
  IRActionType_t source;
  double vstpStartTime;
  double vstpEndTime;
  int vstpMaxTCs;
  int slotInSTP;
  int missionSTP;
} IRActionDef_t;

typedef struct IRObservationDef_s {
  char experiment[IR_LABEL_SIZE];
  char observation[IR_LABEL_SIZE];
  char reserved[60];  // neither set nor read by the reader; copied with the record
  YRKBool_t hasModule;
  char module[IR_LABEL_SIZE];
  YRKBool_t isGeneric;
  YRKBool_t prime;
  YRKBool_t rider;
  YRKBool_t isEnd;
  int reservedField;
  char snippetId[IR_LABEL_SIZE];
  double startTime;
  double duration;
  YRKBool_t hasDuration;
  // Set once the next-generation engine expanded the observation's definition
  // into the timeline, so a copy of the record is not expanded again.
  YRKBool_t isExpanded;
  YRKBool_t fromResourceBaseline;
  int nrOfPowerValues;
  DRProfileValue_t** powerProfile;
  int nrOfDataRateValues;
  DRProfileValue_t** dataRateProfile;
  int nrOfDataVolumeValues;
  DRProfileValue_t** dataVolumeProfile;
  YRKBool_t isAverageVolume;
  int nrOfFlowDataRateProfiles;
  IRFlowProfile_t** flowDataRateProfile;
  int nrOfFlowDataVolumeProfiles;
  IRFlowProfile_t** flowDataVolumeProfile;
  int nrOfParameters;
  DRParameterCall_t** parameter;
  struct IRTimelineEntry_s* definition;  // the matching end entry; not owned
} IRObservationDef_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  char activity[IR_LABEL_SIZE];
  YRKBool_t hasReservedLabel;
  char reservedLabel[IR_LABEL_SIZE];
  int reservedField;
  YRKBool_t hasObsParameters;
  int nrOfParameters;
  DRParameterCall_t** parameter;
  // Set once the next-generation engine expanded the activity's definition
  // into the timeline, so a copy of the record is not expanded again.
  YRKBool_t isExpanded;
} IRActivityDef_t;

typedef struct {
  YRKBool_t hasExperiment;
  char* experiment;
  char fileName[IR_TEXT_SIZE];
  YRKBool_t hasOffset;
  double offset;
} IRIncludeDef_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  int nrOfComments;
  char** comment;
} IRCommentDef_t;

typedef struct {
  char* stack;
  char* comment;
  char** targets;
  int nrOfTargets;
} IRExtraFields_t;

typedef struct IRTimelineEntry_s {
  int nrOfMessages;
  IRInfoMessage_t** messages;
  int timeKind;
  IRTimeEntry_t* timeEntry;
  IREventEntry_t* eventEntry;
  YRKBool_t relativeToEnd;
  int entryKind;
  IRActionDef_t* actionDef;
  IRPointingDef_t* pointingDef;
  IRIncludeDef_t* includeFile;
  IRCommentDef_t* commentDef;
  IRObservationDef_t* observationDef;
  IRActivityDef_t* activityDef;
  IRExtraFields_t* extraFields;
  int sequenceNumber;
} IRTimelineEntry_t;

typedef struct {
  char name[IR_PLUGIN_TEXT_SIZE];
  char value[IR_PLUGIN_TEXT_SIZE];
} IRPluginParameter_t;

// Attitude samples of custom and GSEP files: a time (or event reference) and a
// quaternion in the order of the file.
typedef struct {
  int timeKind;
  IRTimeEntry_t* timeEntry;
  IREventEntry_t* eventEntry;
  double quaternion[4];
} IRCustomRecord_t;

typedef struct {
  YRKBool_t isValid;
  double startTime;  // first and last sample time, relative to the pointing reference date
  double endTime;
  int nrOfRecords;
  IRCustomRecord_t** record;
} IRCustomBlock_t;

typedef struct {
  char fileName[IR_TEXT_SIZE];
  int eclipticFlag;  // 1 or 2, from the flag characters of the name
  int northFlag;
  int hgaFlag;
  int version;
  int nrOfBlocks;
  IRCustomBlock_t** block;
} IRGSEPFile_t;

// An include recorded instead of read.
typedef IRIncludeDef_t IRInclude_t;

// Initial-state records.
typedef struct {
  char experiment[IR_LABEL_SIZE];
  char mode[IR_LABEL_SIZE];
} IRInitMode_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  char parameter[IR_LABEL_SIZE];
  DRParameterCall_t* value;
} IRInitSP_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  char module[IR_LABEL_SIZE];
  char moduleState[IR_LABEL_SIZE];
} IRInitMS_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  double localMemory;
  double accumulatedData;
} IRInitMemory_t;

enum { IR_POWER_MODEL_BATTERY_DOD = 1 };
typedef struct {
  int parameterId;
  double value;
} IRInitPowerModelParam_t;

typedef struct {
  char dataStore[IR_LABEL_SIZE];
  char experiment[IR_LABEL_SIZE];
  double localMemory;
  double accumulatedData;
} IRInitDataStore_t;

typedef struct {
  char dataStore[IR_LABEL_SIZE];
  char experiment[IR_LABEL_SIZE];
  int priority;
} IRInitDSPriority_t;

typedef struct {
  char dataStore[IR_LABEL_SIZE];
  char experiment[IR_LABEL_SIZE];
  char file[IR_LABEL_SIZE];
  double size;
  double secondSize;
  double creationTime;
  double closingTime;  // this and the three after it are 0 when written as "-"
  double time3;
  double time4;
  double time5;
} IRInitDsFile_t;

typedef struct {
  char dataStore[IR_LABEL_SIZE];
  char experiment[IR_LABEL_SIZE];
  char parameter[IR_LABEL_SIZE];
  char resource[IR_LABEL_SIZE];
} IRInitDSParamId_t;

typedef struct {
  int id;
  double dataVolume;
} IRInitFTSDataVolume_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  int pid;
} IRInitExpPID_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  char module[IR_LABEL_SIZE];
  int pid;
} IRInitModulePID_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  char action[IR_LABEL_SIZE];
  int pid;
} IRInitActionPID_t;

typedef struct {
  char experiment[IR_LABEL_SIZE];
  int pid;
  int pidState;  // 0 DISABLE, 1 ENABLE
  int dataStore;
} IRInitPIDRouting_t;

typedef struct {
  int nrOfExpPIDs;
  IRInitExpPID_t** expPID;
  int nrOfModulePIDs;
  IRInitModulePID_t** modulePID;
  int nrOfActionPIDs;
  IRInitActionPID_t** actionPID;
  int nrOfPIDRoutings;
  IRInitPIDRouting_t** pidRouting;
} IRInitPIDDataflows_t;

// One file opened by the reader, kept for the output headers.
typedef struct {
  char path[640];
  int level;
  YRKBool_t hasRevision;
  char revision[IR_LABEL_SIZE];
} IRLoadedFile_t;

// An observation opened by OBS_START and not closed yet.
typedef struct IRObservationNode_s {
  struct IRObservationNode_s* next;
  struct IRObservationNode_s* previous;
  IRTimelineEntry_t* entry;
  int isEventRelative;  // the start entry's time kind is not 0
} IRObservationNode_t;
