#pragma once

// The input reader of the experiment engine: instrument timelines (ITL, POR,
// pointing files with custom and GSEP attitude files; XML, JSON and resource
// baselines through the next-generation hooks) read into one sorted list of
// timeline entries, one list of pointing requests and the initial-state records.

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRListCompletion.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

// Set-up and reading. Each phase resets the message buffer, does its work,
// publishes the buffer (Info and above, with traces) when anything of Info or
// above was reported, and returns the highest severity; above Warning is failure.
void InputReaderSetInputType(YRKBool_t readTimeline, YRKBool_t allowPointing, YRKBool_t readPointing);
void InputReaderGetInputType(YRKBool_t* readTimeline, YRKBool_t* allowPointing, YRKBool_t* readPointing);
void InputReaderSetTimelineName(const char* name);
void InputReaderSetPointingName(const char* name);
const char* InputReaderGetTimelineName(int useDefault);
const char* InputReaderGetPointingName(int useDefault);
void InputReaderSetBaseDir(const char* directory);
const char* InputReaderGetBaseDir();
void InputReaderSetPTRInITL(YRKBool_t ignored);
YRKBool_t InputReaderGetPTRInITL();
int InputReaderInitialise();
int InputReaderReadFiles();
int InputReaderResortLists(int mergeMode);
int IRResortRecords();
void InputReaderCheckLists();
int InputReaderCheckEvents();
void InputReaderCleanup();
void IRSetListsResolvedToEvent(YRKBool_t flag);
YRKBool_t IRGetListsResolvedToEvent();
void IRSetDoNotExpandExps(YRKBool_t flag);
YRKBool_t IRGetDoNotExpandExps();
YRKBool_t IRHasUnresolvedTimelineRequest();
YRKBool_t IRHasUnresolvedPointingRequest();
YRKBool_t IRHasUnresolvedInertialisePointingEvents();
// Frees every list and header record of the reader (counts 0, arrays null).
void IRFreeRecords();

// Accessors: null (or 0) outside 0 to count-1.
int IRGetNrOfInitModes();
IRInitMode_t* IRGetInitMode(int index);
int IRGetNrOfInitSP();
IRInitSP_t* IRGetInitSP(int index);
int IRGetNrOfInitMSs();
IRInitMS_t* IRGetInitMS(int index);
int IRGetNrOfInitMemories();
IRInitMemory_t* IRGetInitMemory(int index);
int IRGetNrOfInitPowerModelParams();
IRInitPowerModelParam_t* IRGetInitPowerModelParam(int index);
IRInitPowerModelParam_t* IRGetInitPowerModelParamByParamId(int id);
int IRGetNrOfInitDataStores();
IRInitDataStore_t* IRGetInitDataStore(int index);
int IRGetNrOfInitDSpriorities();
IRInitDSPriority_t* IRGetInitDSpriority(int index);
int IRGetNrOfInitDSparamIds();
IRInitDSParamId_t* IRGetInitDSparamId(int index);
int IRGetNrOfInitDsFiles();
IRInitDsFile_t* IRGetInitDsFile(int index);
int IRGetNrOfInitFTSdatavolumes();
IRInitFTSDataVolume_t* IRGetInitFTSdatavolume(int index);
int IRGetNrOfInitExpPID();
IRInitExpPID_t* IRGetInitExpPID(int index);
int IRGetNrOfInitModulePID();
IRInitModulePID_t* IRGetInitModulePID(int index);
int IRGetNrOfInitActionPID();
IRInitActionPID_t* IRGetInitActionPID(int index);
int IRGetNrOfInitPIDrouting();
IRInitPIDRouting_t* IRGetInitPIDrouting(int index);
int IRGetNrOfTimelineIncludes();
IRInclude_t* IRGetTimelineInclude(int index);
int IRGetNrOfPointingIncludes();
IRInclude_t* IRGetPointingInclude(int index);
int IRGetNrOfTimelineEntries();
IRTimelineEntry_s* IRGetTimelineEntry(int index);
IRTimelineEntry_s** IRGetTimelineEntries();
int IRGetNrOfPointingRequests();
IRTimelineEntry_s* IRGetPointingRequest(int index);
IRTimelineEntry_s** IRGetPointingRequests();
int IRGetNrOfSourceFiles();
const char* IRGetSourceFile(int index);
int IRGetNrOfPluginParameters();
IRPluginParameter_t* IRGetPluginParameter(int index);
int IRGetNrOfPTRRequests();
PTRRequest_t* IRGetPTRRequest(int index);
int IRGetNrOfPTRSlews();
IRPTRSlew_t* IRGetPTRSlew(int index);

// Entry accessors: the record only for the matching time or entry kind.
IRTimeEntry_t* IRGetTimeEntry(const IRTimelineEntry_s* entry);
IREventEntry_t* IRGetEventEntry(const IRTimelineEntry_s* entry);
IRActionDef_t* IRGetActionDef(const IRTimelineEntry_s* entry);
IRPointingDef_t* IRGetPointingDef(const IRTimelineEntry_s* entry);
IRIncludeDef_t* IRGetIncludeFile(const IRTimelineEntry_s* entry);
IRCommentDef_t* IRGetCommentDef(const IRTimelineEntry_s* entry);

int IRGetTimelineVersion();
double IRGetTimelineRefDate();
double IRGetTimelineStartTime();
double IRGetTimelineEndTime();
double IRGetPointingRefDate();
double IRGetPointingStartTime();
double IRGetPointingEndTime();
int IRGetPTRMTLCommands();
YRKBool_t IRGetCustomFileLoaded();
YRKBool_t IRGetCustomBlockFound();
YRKBool_t IRGetCustomBlockAdded();
