#include <algorithm>
#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStageFlow.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// Data moved between the stores of an experiment on command: transfers of a
// volume or of the data written in a time span, whole-store file transfers and
// deletions. Every transfer is recorded twice: as a request that the
// next-generation core applies to its cyclic stores, and as a transfer of the
// actual volume for the reports. With data latency, a transfer takes the data
// of the span from the source's latency items (splitting the items it cuts) and
// dates them anew in the target.

namespace {

bool validStore(int experiment, int store) {
  return experiment >= 0 && experiment < TENrOfExperiments && store >= 0 &&
         store < TEExperiment[experiment]->nrOfDataStores;
}

// The fills before a command changes them, for the step's reports.
void snapshotFills() {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    experiment->work.previousMemory = experiment->resources.value[TE_RES_MEMORY];
    for (int s = 0; s < experiment->nrOfDataStores; ++s)
      experiment->dataStores[s]->previousFill = TEFillOf(experiment->dataStores[s]);
  }
}

// Inserts a copy of the item (not a marker) after `index` with its own time
// and volume; null after the allocator's Fatal message.
TELatencyItem_t* insertAfter(TEDataStore_t* store, int index, double time, double volume) {
  TELatencyItem_t* item = TE_NEW(TELatencyItem_t);
  if (item == nullptr) return nullptr;
  void* grown = TEReallocateMemory(store->latencyItems, store->nrOfLatencyItems, sizeof(TELatencyItem_t*), __FILE__,
                                   __LINE__);
  if (grown == nullptr) {
    TEFreeMemory(item);
    return nullptr;
  }
  store->latencyItems = static_cast<TELatencyItem_t**>(grown);
  item->time = time;
  item->volume = volume;
  item->period = store->latencyItems[index]->period;
  item->marker = 0;
  for (int i = store->nrOfLatencyItems; i > index + 1; --i) store->latencyItems[i] = store->latencyItems[i - 1];
  store->latencyItems[index + 1] = item;
  ++store->nrOfLatencyItems;
  return item;
}

// Splits the item at `time`: it keeps `kept` megabytes, the new item after it
// the rest. False when the new item could not be made.
bool split(TEDataStore_t* store, int index, double time, double kept, double rest) {
  TELatencyItem_t* item = store->latencyItems[index];
  if (insertAfter(store, index, time, TESnapVolume(rest)) == nullptr) return false;
  item->volume = TESnapVolume(kept);
  return true;
}

struct Span {
  double first;  // the start of the data actually moved
  double last;   // their end
};

// Takes the data written between the two times (at most `limit` megabytes when
// limited) from the source's latency items; returns the volume taken.
double takeLatencySpan(TEDataStore_t* store, double startTime, double endTime, bool limited, double limit,
                       Span* span) {
  double remaining = limit;
  double taken = 0.0;
  bool inside = false;
  span->first = startTime;
  span->last = endTime;
  const double now = TERelativeNow() + (store->lastItemFromStep != 0 ? TEBookingTime : 0.0);
  for (int i = 0; i < store->nrOfLatencyItems;) {
    TELatencyItem_t* item = store->latencyItems[i];
    if (item == nullptr || item->volume == 0.0) {
      ++i;
      continue;
    }
    const double v = item->volume;
    const double c = item->time;
    const bool lastItem = i == store->nrOfLatencyItems - 1;
    const double w = lastItem || store->latencyItems[i + 1] == nullptr ? now : store->latencyItems[i + 1]->time;
    if (c >= endTime && !(startTime == endTime && endTime == w)) break;
    if (!(startTime < w || startTime == c)) {
      ++i;
      continue;
    }
    if (!inside) {
      inside = true;
      if (startTime < c) span->first = c;
      if (startTime > c) {
        if (!split(store, i, startTime, v * (startTime - c) / (w - c), v * (w - startTime) / (w - c))) break;
        ++i;
      }
      continue;
    }
    double end = endTime;
    if (limited && remaining < v && c + (remaining / v) * (w - c) < endTime) {
      end = c + (remaining / v) * (w - c);
      if (!split(store, i, end, remaining, v - remaining)) break;
    } else if (w > endTime) {
      if (!split(store, i, end, v * (end - c) / (w - c), v * (w - end) / (w - c))) break;
    }
    const double part = item->volume;
    taken += part;
    item->volume = 0.0;
    span->last = std::min(w, end);
    ++i;
    if (limited) {
      remaining = TESnapVolume(remaining - part);
      if (remaining == 0.0) break;
    }
  }
  TEDropLeadingEmptyItems(store);
  return taken;
}

void recordTransfer(const TEExperiment_t* experiment, const TEDataStore_t* source, const TEDataStore_t* target,
                    bool hasTimes, const Span& span, double volume) {
  TEDataTransfer_t* record = TE_APPEND_NEW(TEDataTransfer, TENrOfDataTransfers);
  if (record == nullptr) return;
  YRKSafeStrCopy(record->experiment, sizeof record->experiment, experiment->label);
  YRKSafeStrCopy(record->sourceStore, sizeof record->sourceStore, source->description->label);
  YRKSafeStrCopy(record->targetStore, sizeof record->targetStore, target->description->label);
  record->hasTimes = hasTimes ? 1 : 0;
  if (hasTimes) {
    record->startTime = span.first;
    record->endTime = span.last;
  }
  record->volume = volume;
}

void requestTransfer(TEDataStore_t* source, TEDataStore_t* target, double startTime, double endTime,
                     double volumeBytes) {
  TEDataTransferRequest_t* request = TE_APPEND_NEW(TEDataTransferRequest, TENrOfDataTransferRequests);
  if (request == nullptr) return;
  request->startTime = startTime;
  request->endTime = endTime;
  request->hasVolume = volumeBytes > 0.0 ? 1 : 0;
  if (request->hasVolume != 0) request->volume = volumeBytes / TEBytesPerMegaByte;
  request->source = source;
  request->target = target;
}

void removeFromSource(TEDataStore_t* source, double volume) {
  TEFillOf(source) = TESnapVolume(TEFillOf(source) - volume);
  if (source->filesLayer == 0) source->resources.value[TE_RES_ACCUMULATED] += volume;
}

char* formatNow(char (&date)[88]) {
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, TECurrentDateTime);
  return date;
}

}  // namespace

void TETransferData(int experiment, int sourceStore, int targetStore, double startTime, double endTime,
                    double volumeBytes) {
  if (!validStore(experiment, sourceStore) || !validStore(experiment, targetStore)) {
    TEReportInternalError(2085);
    return;
  }
  TEExperiment_t* owner = TEExperiment[experiment];
  TEDataStore_t* source = owner->dataStores[sourceStore];
  TEDataStore_t* target = owner->dataStores[targetStore];
  snapshotFills();
  requestTransfer(source, target, startTime, endTime, volumeBytes);
  const bool limited = volumeBytes > 0.0;
  const double requested = limited ? volumeBytes / TEBytesPerMegaByte : 0.0;
  Span span{startTime, endTime};
  double moved = 0.0;
  if (CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) == 0) {
    moved = std::max(0.0, std::min(requested, TEFillOf(source)));
    removeFromSource(source, moved);
    TEFillOf(target) += moved;
    target->transferredIn += moved;
    recordTransfer(owner, source, target, false, span, moved);
  } else {
    moved = takeLatencySpan(source, startTime, endTime, limited, requested, &span);
    removeFromSource(source, moved);
    target->fillAtStepStart = TEFillOf(target);
    TEFillOf(target) += moved;
    target->transferredIn += moved;
    target->fillAfterGeneration = TEFillOf(target);
    if (target->description->selective == 0) target->latencyPending = 1;
    target->drained = 0;
    TEUpdateDSLatency(target, 1);
    recordTransfer(owner, source, target, true, span, moved);
  }
  TECheckTotalResources(0);
}

void TETransferFile(int experiment, int sourceStore, int targetStore) {
  if (!validStore(experiment, sourceStore) || !validStore(experiment, targetStore)) {
    TEReportInternalError(2085);
    return;
  }
  TEDataStore_t* source = TEExperiment[experiment]->dataStores[sourceStore];
  const double bytes = TEFillOf(source) * TEBytesPerMegaByte;
  if (bytes < source->packetSize) {
    char date[88];
    TEReportErrorString(YRK_SEVERITY_WARNING,
                        bytes <= 0.0 ? "'TRANSFER_FILE' invoked at date %s , but not any data to transfer, ignored!."
                                     : "'TRANSFER_FILE' invoked at date %s ignored because minimum transfer size not "
                                       "reached.",
                        formatNow(date));
    TEReportErrorString(YRK_SEVERITY_INFO, "From experiment [%s]", TEExperiment[experiment]->label);
    TEReportErrorInt(YRK_SEVERITY_INFO, "For Datastore with Id [%d]", source->description->id);
    return;
  }
  TETransferData(experiment, sourceStore, targetStore, IRTimelineStartTime, IRTimelineEndTime, bytes);
  // The whole content arrives as one file: one packet of its size.
  TEEnqueuePacketSize(TEExperiment[experiment]->dataStores[targetStore], std::trunc(bytes) + 1.0);
}

void TEDeleteData(int experiment, int store, double volumeBytes) {
  if (!validStore(experiment, store)) {
    TEReportInternalError(2085);
    return;
  }
  snapshotFills();
  double& fill = TEFillOf(TEExperiment[experiment]->dataStores[store]);
  fill = TESnapVolume(fill - std::min(fill, std::max(0.0, volumeBytes) / TEBytesPerMegaByte));
  TECheckTotalResources(0);
}

void TEUpdateFTSDataVolume(TEFTS_t* fts, double volumeBytes) { fts->initialVolume = volumeBytes / TEBytesPerMegaByte; }

void TECheckFTSDataVolumes(TEExperiment_t* experiment) {
  for (int f = 0; f < experiment->nrOfFTSs; ++f) {
    TEFTS_t* fts = experiment->ftsRecords[f];
    TEDataStore_t* store = experiment->dataStores[fts->dataStore];
    fts->volume = fts->initialVolume;
    if (TESingleShotFTS == 0 || fts->initialVolume <= TEFillOf(store)) continue;
    const CROutputFormat_t* format = CRGetOutputFormat(CR_OUTPUT_MEMORY, CR_LEVEL_EXPERIMENT, experiment->label, nullptr);
    TEReportConflictFormat(experiment->label, "FTS UNDERFLOW", "FTS", 3, 0,
                           "Data store %s: not enough data to fulfill FTS request: %g [%s] underflow",
                           store->description->label, (fts->initialVolume - TEFillOf(store)) * format->factor,
                           format->unit);
    fts->volume = TEFillOf(store);
  }
}

int TEGetDataBusID(const char* label) {
  for (int b = 0; b < TENrOfDataBuses; ++b)
    if (YRKCompareLabels(TEDataBus[b]->label, label) != 0) return b;
  return -1;
}
