// Read access to the reader's lists and header values.
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

namespace {

// Bounds check shared by the indexed getters below. The list pointer is tested before it is used,
// so a list that was never allocated gives null. With a count of 3, indexes 0 to 2 give the stored
// pointer, while -1 and 3 give null.
template <typename T>
T* at(T** list, int count, int index) {
  return list != nullptr && index >= 0 && index < count ? list[index] : nullptr;
}

}  // namespace

// Count and getter come in pairs: a caller loops from 0 to the count minus one. The getters hand
// out the reader's own records, not copies, so a change made through the pointer is seen by every
// later caller.
int IRGetNrOfInitModes() { return IRNrOfInitModes; }
IRInitMode_t* IRGetInitMode(int index) { return at(IRInitMode, IRNrOfInitModes, index); }
int IRGetNrOfInitSP() { return IRNrOfInitSP; }
IRInitSP_t* IRGetInitSP(int index) { return at(IRInitSP, IRNrOfInitSP, index); }
int IRGetNrOfInitMSs() { return IRNrOfInitMSs; }
IRInitMS_t* IRGetInitMS(int index) { return at(IRInitMS, IRNrOfInitMSs, index); }
int IRGetNrOfInitMemories() { return IRNrOfInitMemories; }
IRInitMemory_t* IRGetInitMemory(int index) { return at(IRInitMemory, IRNrOfInitMemories, index); }
int IRGetNrOfInitPowerModelParams() { return IRNrOfInitPowerModelParams; }
IRInitPowerModelParam_t* IRGetInitPowerModelParam(int index) {
  return at(IRInitPowerModelParams, IRNrOfInitPowerModelParams, index);
}
// Linear search by the record's own parameterId, not by its position in the list. The first match
// wins when an id occurs twice, and an unknown id or an empty list gives null. Every slot below
// the count must hold a record, because each one is dereferenced.
IRInitPowerModelParam_t* IRGetInitPowerModelParamByParamId(int id) {
  for (int i = 0; i < IRNrOfInitPowerModelParams; ++i)
    if (IRInitPowerModelParams[i]->parameterId == id) return IRInitPowerModelParams[i];
  return nullptr;
}
int IRGetNrOfInitDataStores() { return IRNrOfInitDataStores; }
IRInitDataStore_t* IRGetInitDataStore(int index) { return at(IRInitDataStore, IRNrOfInitDataStores, index); }
int IRGetNrOfInitDSpriorities() { return IRNrOfInitDSpriorities; }
IRInitDSPriority_t* IRGetInitDSpriority(int index) { return at(IRInitDSPriorities, IRNrOfInitDSpriorities, index); }
int IRGetNrOfInitDSparamIds() { return IRNrOfInitDSparamIds; }
IRInitDSParamId_t* IRGetInitDSparamId(int index) { return at(IRInitDSparamIds, IRNrOfInitDSparamIds, index); }
int IRGetNrOfInitDsFiles() { return IRNrOfInitDsFiles; }
IRInitDsFile_t* IRGetInitDsFile(int index) { return at(IRInitDsFiles, IRNrOfInitDsFiles, index); }
int IRGetNrOfInitFTSdatavolumes() { return IRNrOfInitFTSdatavolumes; }
IRInitFTSDataVolume_t* IRGetInitFTSdatavolume(int index) {
  return at(IRInitFTSdatavolumes, IRNrOfInitFTSdatavolumes, index);
}
// The PID lists sit together in one structure, each with its own count. A new getter must pair an
// array with the count of the same list, or the bounds check tests the wrong length.
int IRGetNrOfInitExpPID() { return IRinitPIDdataflows.nrOfExpPIDs; }
IRInitExpPID_t* IRGetInitExpPID(int index) {
  return at(IRinitPIDdataflows.expPID, IRinitPIDdataflows.nrOfExpPIDs, index);
}
int IRGetNrOfInitModulePID() { return IRinitPIDdataflows.nrOfModulePIDs; }
IRInitModulePID_t* IRGetInitModulePID(int index) {
  return at(IRinitPIDdataflows.modulePID, IRinitPIDdataflows.nrOfModulePIDs, index);
}
int IRGetNrOfInitActionPID() { return IRinitPIDdataflows.nrOfActionPIDs; }
IRInitActionPID_t* IRGetInitActionPID(int index) {
  return at(IRinitPIDdataflows.actionPID, IRinitPIDdataflows.nrOfActionPIDs, index);
}
int IRGetNrOfInitPIDrouting() { return IRinitPIDdataflows.nrOfPIDRoutings; }
IRInitPIDRouting_t* IRGetInitPIDrouting(int index) {
  return at(IRinitPIDdataflows.pidRouting, IRinitPIDdataflows.nrOfPIDRoutings, index);
}
int IRGetNrOfTimelineIncludes() { return IRNrOfTimelineIncludes; }
// Timeline and pointing includes share a record type but are separate lists, so an index into one
// means nothing in the other.
IRInclude_t* IRGetTimelineInclude(int index) { return at(IRTimelineInclude, IRNrOfTimelineIncludes, index); }
int IRGetNrOfPointingIncludes() { return IRNrOfPointingIncludes; }
IRInclude_t* IRGetPointingInclude(int index) { return at(IRPointingInclude, IRNrOfPointingIncludes, index); }
int IRGetNrOfTimelineEntries() { return IRNrOfTimelineEntries; }
IRTimelineEntry_s* IRGetTimelineEntry(int index) { return at(IRTimelineEntry, IRNrOfTimelineEntries, index); }
// Hands out the array itself, without a bounds check. The caller must stay below
// IRGetNrOfTimelineEntries, and a reordering done through this pointer reorders the reader's list.
IRTimelineEntry_s** IRGetTimelineEntries() { return IRTimelineEntry; }
int IRGetNrOfPointingRequests() { return IRNrOfPointingRequests; }
IRTimelineEntry_s* IRGetPointingRequest(int index) { return at(IRPointingRequest, IRNrOfPointingRequests, index); }
// Same terms as for the timeline array, but the limit here is IRGetNrOfPointingRequests.
IRTimelineEntry_s** IRGetPointingRequests() { return IRPointingRequest; }
int IRGetNrOfSourceFiles() { return IRNrOfSourceFiles; }
const char* IRGetSourceFile(int index) { return at(IRSourceFile, IRNrOfSourceFiles, index); }
int IRGetNrOfPluginParameters() { return IRNrOfPluginParameters; }
IRPluginParameter_t* IRGetPluginParameter(int index) { return at(IRPluginParameters, IRNrOfPluginParameters, index); }
int IRGetNrOfPTRRequests() { return IRNrOfPTRRequests; }
PTRRequest_t* IRGetPTRRequest(int index) { return at(IRPTRRequest, IRNrOfPTRRequests, index); }
int IRGetNrOfPTRSlews() { return IRNrOfPTRSlews; }
IRPTRSlew_t* IRGetPTRSlew(int index) {
  // The slews are stored as one array of records instead of an array of pointers, so at() does not
  // fit and the same bounds test is written out. The result points into that array and does not
  // survive its reallocation.
  return IRPTRSlews != nullptr && index >= 0 && index < IRNrOfPTRSlews ? &IRPTRSlews[index] : nullptr;
}

// The kind of an entry decides which of its pointers may be read, so the kind is tested first and
// another kind gives null. The entry itself must not be null.
IRTimeEntry_t* IRGetTimeEntry(const IRTimelineEntry_s* entry) {
  return entry->timeKind == IR_TIME_ENTRY ? entry->timeEntry : nullptr;
}
IREventEntry_t* IRGetEventEntry(const IRTimelineEntry_s* entry) {
  return entry->timeKind == IR_EVENT_ENTRY ? entry->eventEntry : nullptr;
}
// entryKind is independent of timeKind: one entry has both a time or event part and a content
// part. An entry of a kind without a getter here, such as an activity, gives null from all the
// content getters.
IRActionDef_t* IRGetActionDef(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_ACTION_ENTRY ? entry->actionDef : nullptr;
}
IRPointingDef_t* IRGetPointingDef(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_POINTING_ENTRY ? entry->pointingDef : nullptr;
}
IRIncludeDef_t* IRGetIncludeFile(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_INCLUDE_ENTRY ? entry->includeFile : nullptr;
}
IRCommentDef_t* IRGetCommentDef(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_COMMENT_ENTRY ? entry->commentDef : nullptr;
}

// The header values are returned by value, as they stand at the moment of the call. Nothing here
// tells a value taken from the input from an initial one.
int IRGetTimelineVersion() { return IRTimelineVersion; }
double IRGetTimelineRefDate() { return IRTimelineRefDate; }
double IRGetTimelineStartTime() { return IRTimelineStartTime; }
double IRGetTimelineEndTime() { return IRTimelineEndTime; }
double IRGetPointingRefDate() { return IRPointingRefDate; }
double IRGetPointingStartTime() { return IRPointingStartTime; }
double IRGetPointingEndTime() { return IRPointingEndTime; }
int IRGetPTRMTLCommands() { return IRPTRMTLCommands; }
YRKBool_t IRGetCustomFileLoaded() { return IRCustomFileLoaded; }
YRKBool_t IRGetCustomBlockFound() { return IRCustomBlockFound; }
YRKBool_t IRGetCustomBlockAdded() { return IRCustomBlockAdded; }
