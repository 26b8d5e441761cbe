#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// The pointing request in force at each step (or the slew between two), and
// the observation-identifier and pointing records that follow its changes.

namespace {

const double kPointingTolerance = 0.001;

double requestEnd(int index) {
  const PTRRequest_t* request = IRGetPTRRequest(index);
  if (request->durationGiven != 0) return request->endTime;
  if (index + 1 < IRGetNrOfPTRRequests()) return IRGetPTRRequest(index + 1)->startTime;
  return IRGetPointingRefDate() + IRGetPointingEndTime();
}

void setSlew(YRKBool_t slew) {
  if (TECurrentSlewDefined == slew) return;
  TECurrentSlewDefined = slew;
  TECurrentPTRChanged = 1;
}

// With no request in force: the request the date lies in, or a slew.
void findRequest(double date) {
  const int count = IRGetNrOfPTRRequests();
  int index = TECurrentPTRIndex;
  while (index < count) {
    if (date < IRGetPTRRequest(index)->startTime - kPointingTolerance) {
      setSlew(0);
      return;
    }
    if (date < requestEnd(index) - kPointingTolerance) {
      TECurrentPTRIndex = index;
      TECurrentPTRDefined = 1;
      TECurrentSlewDefined = 0;
      TECurrentPTRChanged = 1;
      return;
    }
    if (index + 1 >= count) {
      setSlew(0);
      return;
    }
    if (date < IRGetPTRRequest(index + 1)->startTime - kPointingTolerance) {
      setSlew(1);
      return;
    }
    TECurrentPTRIndex = ++index;
  }
}

// Observation records that already had a pointing are split at the change.
void splitObservations() {
  const int count = TENrOfObservationIDs;
  for (int i = count - 1; i >= 0; --i) {
    TEObservationID_t* record = TEObservationID[i];
    if (record->ended != 0) continue;
    if (record->hasPointing == 0) {
      record->hasPointing = 1;
      record->pointingIndex = TECurrentPTRIndex;
      continue;
    }
    record->ended = 1;
    record->duration = TECurrentTime - record->startTime;
    TEObservationID_t* next = TE_APPEND_NEW(TEObservationID, TENrOfObservationIDs);
    if (next == nullptr) return;
    YRKSafeStrCopy(next->label, sizeof next->label, record->label);
    next->experimentIndex = record->experimentIndex;
    next->startTime = TECurrentTime;
    next->hasPointing = 1;
    next->pointingIndex = TECurrentPTRIndex;
  }
}

void endLastPointingRecord() {
  for (int i = TENrOfPointingRequests - 1; i >= 0; --i) {
    TEPointingRecord_t* record = TEPointingRequest[i];
    if (record->ended != 0) continue;
    record->ended = 1;
    record->duration = TECurrentTime - record->start;
    return;
  }
}

}  // namespace

void TETrackPointing() {
  TECurrentPTRChanged = 0;
  const double date = TECurrentDateTime;
  if (TECurrentPTRDefined != 0) {
    const double start = IRGetPTRRequest(TECurrentPTRIndex)->startTime;
    if (date < start - kPointingTolerance || date >= requestEnd(TECurrentPTRIndex) - kPointingTolerance) {
      TECurrentPTRDefined = 0;
      TECurrentPTRChanged = 1;
    }
  }
  if (TECurrentPTRDefined == 0) findRequest(date);
  if (TECurrentPTRChanged == 0) return;
  if (TECurrentPTRDefined != 0) splitObservations();
  endLastPointingRecord();
  if (TECurrentPTRDefined == 0) return;
  TEPointingRecord_t* record = TE_APPEND_NEW(TEPointingRequest, TENrOfPointingRequests);
  if (record == nullptr) return;
  record->index = TECurrentPTRIndex;
  record->start = TECurrentTime;
}

void TEFinishPointingRecords() {
  for (int i = 0; i < TENrOfObservationIDs; ++i) {
    TEObservationID_t* record = TEObservationID[i];
    if (record->ended != 0) continue;
    record->ended = 1;
    record->duration = TECurrentTime - record->startTime;
  }
  endLastPointingRecord();
}
