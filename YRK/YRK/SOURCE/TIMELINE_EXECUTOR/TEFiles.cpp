#include <algorithm>
#include <cmath>
#include <cstdio>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// The files layer: a store whose packet size is -1 keeps named files that
// actions open, close and move; a closed file of a downlinked store waits in
// the store's download queue until the downlink sends it as one packet.
// Misuse never changes the state: it is reported (an error while
// STOP_ON_FILES_LAYER_ERROR is on, else a warning) with the store's ID.

namespace {

constexpr double kTimeTolerance = 1e-6;

bool isSet(double time) { return std::fabs(time) > kTimeTolerance; }
bool beingDownlinked(const TEFile_t* file) { return isSet(file->downlinkStartTime) && !isSet(file->downlinkEndTime); }

struct Now {
  char date[88];
  Now() { YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, TECurrentDateTime); }
};

int misuseSeverity() { return TEShallStopOnFilesLayerError() != 0 ? YRK_SEVERITY_ERROR : YRK_SEVERITY_WARNING; }

// The timeline line whose action uses the files layer now, null or without
// file when none does.
const TETimelinePlace_t* callerPlace = nullptr;

// A misuse message: its text about a file and the date, then the line of the
// caller when there is one.
void reportMisuse(const char* format, const char* name) {
  const Now now;
  char text[TE_CONFLICT_TEXT_SIZE];
  std::snprintf(text, sizeof text, format, name, now.date);
  if (callerPlace != nullptr && callerPlace->file[0] != '\0') {
    TEReportErrorFormat(misuseSeverity(), "%s (in file %s at line %d)", text, callerPlace->file, callerPlace->line);
  } else {
    TEReportError(misuseSeverity(), text);
  }
}

// The misuse message about a file, then the store's ID.
void misuse(const TEDataStore_t* store, const char* format, const char* name) {
  reportMisuse(format, name);
  TEReportErrorFormat(YRK_SEVERITY_INFO, "For Datastore with Id [%d]", store->description->id);
}

void fileEvent(const char* format, const char* name) {
  const Now now;
  TEReportErrorFormat(YRK_SEVERITY_DEBUG, format, name, now.date);
}

void queueWhenDownlinked(TEDataStore_t* store, TEFile_t* file) {
  if (store->priority <= TE_NOT_DOWNLINKED_PRIORITY) TEEnqueueFileDownload(store, file);
}

TEExperiment_t* ownerOf(const TEDataStore_t* store) {
  for (int e = 0; e < TENrOfExperiments; ++e)
    for (int s = 0; s < TEExperiment[e]->nrOfDataStores; ++s)
      if (TEExperiment[e]->dataStores[s] == store) return TEExperiment[e];
  return nullptr;
}

bool validStore(int experiment, int store) {
  return experiment >= 0 && experiment < TENrOfExperiments && store >= 0 &&
         store < TEExperiment[experiment]->nrOfDataStores;
}

// The first reason an initial file cannot be accepted, null when it can; `now`
// is the current relative time, which every date must precede.
const char* initialFileFault(const TEFile_t& file, double now) {
  const bool started = isSet(file.downlinkStartTime);
  const bool ended = isSet(file.downlinkEndTime);
  if (file.openTime > now) return "File creation date at 'Init_ds_file:' shall be before timeline start time, for file: %s";
  if (isSet(file.closeTime) && file.closeTime > now)
    return "File closing date at 'Init_ds_file:' shall be before timeline start time, for file: %s";
  if (started && ended) {
    if (file.downlinkStartTime > file.downlinkEndTime)
      return "File has invalid downlink dates at 'Init_ds_file:' for file: %s";
    if (file.downlinkStartTime > now || file.downlinkEndTime > now)
      return "File downlink dates at 'Init_ds_file:' shall be before timeline start time, for file: %s";
    if (!isSet(file.deletionTime))
      return "Downlinked files at 'Init_ds_file:' shall be also deleted in that date, for file: %s";
    if (file.deletionTime != file.downlinkEndTime)
      return "File deleted date at 'Init_ds_file:' shall be the same as downlink end date, for file: %s";
  }
  if (ended && !started)
    return "File has invalid downlink dates at 'Init_ds_file:' for file: %s , has downlink end but not start.";
  if (isSet(file.deletionTime) && file.deletionTime > now)
    return "File deleted date at 'Init_ds_file:' shall be before timeline start time, for file: %s";
  if (file.downlinkedSize > file.size)
    return "Downlinked size is greater than the file size at 'Init_ds_file:', for file: %s";
  return nullptr;
}

// A date of the timeline header relative to the reference date; 0 (not set)
// when its whole-second part is 0.
double relativeDate(double date) { return std::trunc(date) != 0.0 ? date - IRGetTimelineRefDate() : 0.0; }

}  // namespace

TEFile_t* TEFindFile(TEDataStore_t* store, const char* name) {
  for (TEFile_t* file = store->filesHead; file != nullptr; file = file->next)
    if (YRKCompareLabels(file->name, name) != 0) return file;
  return nullptr;
}

TEFile_t* TEGetOpenFile(TEDataStore_t* store) {
  for (TEFile_t* file = store->filesHead; file != nullptr; file = file->next)
    if (std::trunc(file->closeTime) == 0.0) return file;
  return nullptr;
}

void TEInsertFile(TEDataStore_t* store, TEFile_t* file) { TELinkAtTail(store->filesHead, store->filesTail, file); }

namespace {

void setFileSize(TEDataStore_t* store, TEFile_t* file, double bytes) {
  file->size = bytes;
  if (store->fileSizeParam >= 0 && store->fileSizeParam < TENrOfStateParams)
    TEStateParam[store->fileSizeParam]->value.uintValue = static_cast<unsigned>(std::trunc(file->size));
}

}  // namespace

void TEGrowOpenFile(TEDataStore_t* store, TEFile_t* file, double bytes) {
  if (store->intakeFile != file) {
    store->intakeFile = file;
    store->intakeBytes = 0.0;
  }
  setFileSize(store, file, file->size + bytes);
  store->intakeBytes += bytes;
}

void TESettleFileIntake(TEDataStore_t* store, double lostBytes) {
  TEFile_t* file = store->intakeFile;
  const double taken = std::min(std::max(0.0, lostBytes), store->intakeBytes);
  if (file != nullptr && taken > 0.0) setFileSize(store, file, std::max(0.0, file->size - taken));
  store->intakeFile = nullptr;
  store->intakeBytes = 0.0;
}

int TERemoveFile(TEDataStore_t* store, const char* name) {
  TEFile_t* previous = nullptr;
  for (TEFile_t* file = store->filesHead; file != nullptr; previous = file, file = file->next) {
    if (YRKCompareLabels(file->name, name) == 0) continue;
    (previous == nullptr ? store->filesHead : previous->next) = file->next;
    if (store->filesTail == file) store->filesTail = previous;
    file->next = nullptr;
    return 1;
  }
  return 0;
}

int TERemoveDownlinkFile(TEDataStore_t* store, const char* name) {
  TEFileNode_t* previous = nullptr;
  for (TEFileNode_t* node = store->downloadHead; node != nullptr; previous = node, node = node->next) {
    if (node->file == nullptr || YRKCompareLabels(node->file->name, name) == 0) continue;
    (previous == nullptr ? store->downloadHead : previous->next) = node->next;
    if (store->downloadTail == node) store->downloadTail = previous;
    TEFreeMemory(node);
    return 1;
  }
  return 0;
}

TEFilesLayerCaller::TEFilesLayerCaller(const TETimelinePlace_t* place) : previous_(callerPlace) { callerPlace = place; }

TEFilesLayerCaller::~TEFilesLayerCaller() { callerPlace = previous_; }

int TEShallStopOnFilesLayerError() { return CRGetYRKBooleanSetting(STOP_ON_FILES_LAYER_ERROR) != 0 ? 1 : 0; }

void TEOpenFile(TEDataStore_t* store, const char* name) {
  if (store->filesLayer == 0) {
    misuse(store, "OPEN_FILE: YRK Files Layer not enabled, when opening file [%s] at '%s'", name);
    TEReportError(YRK_SEVERITY_INFO, "Set Datastore packet size to -1 to enable it");
    return;
  }
  if (store->resources.value[TE_RES_MEMORY] >= store->description->memorySize) {
    misuse(store, "OPEN_FILE: Datastore is overflown while opening file [%s] at '%s'", name);
    return;
  }
  if (TEFindFile(store, name) != nullptr) {
    misuse(store, "OPEN_FILE: File already exists [%s] at '%s'", name);
    return;
  }
  if (const TEFile_t* open = TEGetOpenFile(store)) {
    reportMisuse("OPEN_FILE: Only one open file per datastore is supported. File [%s] is already open at '%s'",
                 open->name);
    TEReportErrorFormat(YRK_SEVERITY_INFO, "When opening file [%s]", name);
    TEReportErrorFormat(YRK_SEVERITY_INFO, "For Datastore with Id [%d]", store->description->id);
    return;
  }
  TEFile_t* file = TE_NEW(TEFile_t);
  if (file == nullptr) return;
  YRKSafeStrCopy(file->name, sizeof file->name, name);
  file->openTime = TERelativeNow();
  TEInsertFile(store, file);
  fileEvent("File opened [%s] at '%s'", name);
}

void TECloseFile(TEDataStore_t* store, const char* name) {
  TEFile_t* file = TEFindFile(store, name);
  if (file == nullptr) {
    misuse(store, "CLOSE_FILE: File not found [%s] at '%s'", name);
    return;
  }
  if (isSet(file->closeTime)) {
    misuse(store, "CLOSE_FILE: File already closed [%s] at '%s'", name);
    return;
  }
  file->closeTime = TERelativeNow();
  queueWhenDownlinked(store, file);
  fileEvent("File closed [%s] at '%s'", name);
}

void TEMoveFile(int experiment, int sourceStore, int targetStore, const char* name) {
  if (!validStore(experiment, sourceStore) || !validStore(experiment, targetStore)) {
    TEReportInternalError(2085);
    return;
  }
  TEDataStore_t* source = TEExperiment[experiment]->dataStores[sourceStore];
  TEDataStore_t* target = TEExperiment[experiment]->dataStores[targetStore];
  TEFile_t* file = TEFindFile(source, name);
  if (file == nullptr) return misuse(source, "MOVE_FILE: File not found [%s] at '%s'", name);
  if (!isSet(file->closeTime)) return misuse(source, "MOVE_FILE: File not closed [%s] at '%s'", name);
  if (beingDownlinked(file)) return misuse(source, "MOVE_FILE: File is currently being downliking [%s] at '%s'", name);
  if (isSet(file->deletionTime)) return misuse(source, "MOVE_FILE: File is deleted [%s] at '%s'", name);
  if (target->resources.value[TE_RES_MEMORY] >= target->description->memorySize)
    return misuse(target, "MOVE_FILE: Datastore is overflown while moving file [%s] at '%s'", name);
  TETransferData(experiment, sourceStore, targetStore, IRTimelineStartTime, IRTimelineEndTime, file->size);
  // The file leaves the source's queue too: the source no longer holds it and
  // must not downlink it (nor mark it downloaded) later.
  TERemoveDownlinkFile(source, name);
  TERemoveFile(source, name);
  TEInsertFile(target, file);
  queueWhenDownlinked(target, file);
  fileEvent("File moved [%s] at '%s'", name);
}

void TEDeleteFile(int experiment, int storeIndex, const char* name) {
  if (!validStore(experiment, storeIndex)) {
    TEReportInternalError(2085);
    return;
  }
  TEDataStore_t* store = TEExperiment[experiment]->dataStores[storeIndex];
  TEFile_t* file = TEFindFile(store, name);
  if (file == nullptr) return misuse(store, "DELETE_FILE: File not found [%s] at '%s'", name);
  if (!isSet(file->closeTime)) return misuse(store, "DELETE_FILE: File is open [%s] at '%s'", name);
  if (isSet(file->deletionTime)) return misuse(store, "DELETE_FILE: File already marked as deleted [%s] at '%s'", name);
  if (beingDownlinked(file))
    return misuse(store, "DELETE_FILE: File is currently being downliking [%s] at '%s'", name);
  TERemoveDownlinkFile(store, name);
  // The data leave the store as a deletion of the file's volume; the file
  // stays in the list, marked deleted.
  TEDeleteData(experiment, storeIndex, file->size);
  file->deletionTime = TERelativeNow();
  fileEvent("File deleted [%s] at '%s'", name);
}

double TEFileDownloaded(TEDataStore_t* store, YRKBool_t markDone) {
  TEFileNode_t* head = store->downloadHead;
  if (head == nullptr) return -1.0;
  store->downloadHead = head->next;
  if (store->downloadHead == nullptr) store->downloadTail = nullptr;
  TEFile_t* file = head->file;
  TEFreeMemory(head);
  if (markDone != 0) {
    file->downlinkEndTime = TERelativeNow();
    file->deletionTime = file->downlinkEndTime;
    fileEvent("File downloaded [%s] at '%s'", file->name);
    if (TEFileDownlinkWasResumed != 0) {
      TEFileDownlinkWasResumed = 0;
      TEExperiment_t* owner = ownerOf(store);
      if (owner == nullptr) {
        TEReportInternalError(2084);
        return -2.0;
      }
      owner->packetActive = 0;
      owner->packetStore = -1;
      owner->packetPriority = 0;
      owner->packetRemaining = 0.0;
    }
  }
  return file->size;
}

void TECheckFilePartDownlinked(TEDataStore_t* store, double bytes) {
  if (store->downloadHead == nullptr || store->downloadHead->file == nullptr) return;
  TEFile_t* file = store->downloadHead->file;
  if (!isSet(file->downlinkStartTime)) {
    file->downlinkStartTime = TERelativeNow();
    fileEvent("File download started [%s] at '%s'", file->name);
  }
  if (std::trunc(file->downlinkEndTime) == 0.0) file->downlinkedSize += bytes;
}

void TEUpdateDataStoreParamId(const char* storeLabel, const char* experimentLabel, const char* parameterLabel,
                              const char* kind) {
  const int experiment = TEGetExperimentID(experimentLabel);
  if (experiment < 0) return static_cast<void>(TEReportInternalError(2084));
  const int store = TEGetDataStoreByName(experiment, storeLabel);
  if (store < 0) return static_cast<void>(TEReportInternalError(2085));
  const int parameter = TEGetStateParamID(experimentLabel, parameterLabel);
  if (parameter < 0) return static_cast<void>(TEReportInternalError(2082));
  TEDataStore_t* record = TEExperiment[experiment]->dataStores[store];
  if (YRKCompareLabels(kind, "OPEN_FILE_ELAPSED_TIME") != 0)
    record->elapsedTimeParam = parameter;
  else if (YRKCompareLabels(kind, "OPEN_FILE_SIZE") != 0)
    record->fileSizeParam = parameter;
  else
    TEReportInternalError(2201);
}

void TEUpdateDataStoreFile(IRInitDsFile_t* initRecord) {
  const int experiment = TEGetExperimentID(initRecord->experiment);
  if (experiment < 0) return static_cast<void>(TEReportInternalError(2084));
  const int index = TEGetDataStoreByName(experiment, initRecord->dataStore);
  if (index < 0) return static_cast<void>(TEReportInternalError(2085));
  TEExperiment_t* owner = TEExperiment[experiment];
  TEDataStore_t* store = owner->dataStores[index];
  TEFile_t file{};
  YRKSafeStrCopy(file.name, sizeof file.name, initRecord->file);
  file.size = initRecord->size * TEBytesPerMegaByte;
  file.downlinkedSize = initRecord->secondSize * TEBytesPerMegaByte;
  file.openTime = initRecord->creationTime - IRGetTimelineRefDate();
  file.closeTime = relativeDate(initRecord->closingTime);
  file.downlinkStartTime = relativeDate(initRecord->time3);
  file.downlinkEndTime = relativeDate(initRecord->time4);
  file.deletionTime = relativeDate(initRecord->time5);
  if (const char* fault = initialFileFault(file, TERelativeNow())) {
    TEReportErrorFormat(misuseSeverity(), fault, file.name);
    return;
  }
  TEFile_t* record = TE_NEW(TEFile_t);
  if (record == nullptr) return;
  *record = file;
  TEInsertFile(store, record);
  if (!isSet(record->closeTime) || isSet(record->deletionTime) || store->priority > TE_NOT_DOWNLINKED_PRIORITY) return;
  TEEnqueueFileDownload(store, record);
  if (!isSet(record->downlinkStartTime)) return;
  TEUpdatePacketSize(store);
  owner->packetRemaining = store->packetSize;
  owner->packetStore = index;
  owner->packetPriority = store->priority;
  owner->packetActive = 1;
}
