// The sorted pointing list merged after every sort of the input reader: event
// pairs linked, repeated and paired requests folded, the list clipped to the
// pointing period, and the request list, pointing events and slews published.
#include <climits>
#include <cmath>
#include <cstdint>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHSequence.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

// The merger's state during one merge: the open STARTs of the held group and
// whether the held request's duration is provisional.
int PHNrOfStartRequests = 0;
YRKBool_t PHMayHaveNoDuration = 0;

namespace {

// Clipping margin at the pointing period's bounds, and the smallest gap that
// makes a slew.
const double kClipMargin = 0.5;
const double kSlewGap = 0.001;

bool isPointing(const IRTimelineEntry_s* entry) {
  return entry != nullptr && entry->entryKind == IR_POINTING_ENTRY && entry->pointingDef != nullptr;
}

bool isTimedPointing(const IRTimelineEntry_s* entry) {
  return isPointing(entry) && entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr;
}

bool isEnd(const IRTimelineEntry_s* entry) { return entry->pointingDef->requestKind == IR_POINTING_END; }

void removeAt(int index) {
  IRCleanupEntry(IRPointingRequest[index]);
  IRPointingRequest[index] = nullptr;
}

// Pass 1: event-relative START and END next to each other become a pair.
void linkEventPairs() {
  for (int i = 0; i + 1 < IRNrOfPointingRequests; ++i) {
    IRTimelineEntry_s* a = IRPointingRequest[i];
    IRTimelineEntry_s* b = IRPointingRequest[i + 1];
    if (isPointing(a) && isPointing(b) && a->timeKind == IR_EVENT_ENTRY && b->timeKind == IR_EVENT_ENTRY)
      PHLinkEventPair(a, b);
  }
}

// Pass 2: the held request H takes in the requests that repeat it and the ENDs
// that close it; refused entries are reported and removed.
class Folder {
 public:
  void fold() {
    PHNrOfStartRequests = 0;
    PHMayHaveNoDuration = 0;
    for (int i = 0; i < IRNrOfPointingRequests; ++i) {
      IRTimelineEntry_s* x = IRPointingRequest[i];
      if (!isTimedPointing(x)) continue;
      index_ = i;
      if (held_ == nullptr) {
        if (isEnd(x)) {
          refuse(PH_END_AT_START, x);
        } else {
          hold(x);
        }
      } else if (isEnd(x)) {
        end(x);
      } else {
        start(x);
      }
    }
    if (held_ != nullptr && def(held_)->durationGiven != 0 && PHMayHaveNoDuration != 0)
      def(held_)->durationGiven = 0;
  }

 private:
  static IRPointingDef_t* def(IRTimelineEntry_s* entry) { return entry->pointingDef; }

  void hold(IRTimelineEntry_s* x) {
    held_ = x;
    PHNrOfStartRequests = def(x)->durationGiven != 0 ? 0 : 1;
    PHMayHaveNoDuration = 0;
  }

  void remove() { removeAt(index_); }

  void refuse(PHSequenceFault_t fault, IRTimelineEntry_s* x) {
    PHReportSequenceFault(fault, YRK_TRACE_NONE, held_, x);
    remove();
  }

  bool same(IRTimelineEntry_s* x) const {
    return PHCheckIfSameRequest(&def(held_)->request, def(held_)->requestKind, &def(x)->request,
                                def(x)->requestKind) != 0;
  }

  // An END of another experiment closes a START that names one only.
  bool experimentRefused(IRTimelineEntry_s* x) const {
    return def(held_)->experimentGiven != 0 && !PHSameExperiment(def(held_), def(x));
  }

  void closeOneStart() {
    --PHNrOfStartRequests;
    if (PHNrOfStartRequests <= 0) PHMayHaveNoDuration = 0;
  }

  void end(IRTimelineEntry_s* x) {
    IRPointingDef_t* h = def(held_);
    const double d = PHEntryTime(x) - PHEntryTime(held_);
    if (!same(x)) return refuse(PH_END_INCOMPATIBLE, x);
    if (h->durationGiven == 0) {
      if (experimentRefused(x)) return refuse(PH_EXPERIMENTS_DIFFER, x);
      h->duration = d;
      h->durationGiven = 1;
      PHMayHaveNoDuration = 1;
      closeOneStart();
    } else if (PHNrOfStartRequests <= 0) {
      return refuse(PH_EXPLICIT_END, x);
    } else {
      if (experimentRefused(x)) return refuse(PH_EXPERIMENTS_DIFFER, x);
      if (d > h->duration) h->duration = d;
      closeOneStart();
    }
    remove();
  }

  // A repeated request of another experiment makes the held one nobody's.
  void takeExperiment(IRTimelineEntry_s* x) {
    IRPointingDef_t* h = def(held_);
    if (h->experimentGiven == 0 || PHSameExperiment(h, def(x))) return;
    IRFreeSafeMemory(reinterpret_cast<void**>(&h->experiment));
    h->experimentGiven = 0;
  }

  void foldMTLCommands(IRTimelineEntry_s* x) {
    PTRRequest_t& h = def(held_)->request;
    const PTRRequest_t& r = def(x)->request;
    if (r.mtlCommandsGiven == 0) return;
    h.nrOfMtlCommands = h.mtlCommandsGiven != 0 ? h.nrOfMtlCommands + r.nrOfMtlCommands : r.nrOfMtlCommands;
    h.mtlCommandsGiven = 1;
  }

  void openStart() {
    ++PHNrOfStartRequests;
    PHMayHaveNoDuration = 1;
  }

  void start(IRTimelineEntry_s* x) {
    IRPointingDef_t* h = def(held_);
    const IRPointingDef_t* r = def(x);
    const double t0 = PHEntryTime(held_);
    const double d = PHEntryTime(x) - t0;
    if (std::fabs(d) < PH_START_TOLERANCE) {
      if (!same(x)) return refuse(PH_SAME_START, x);
      takeExperiment(x);
      if (h->durationGiven != 0) {
        if (r->durationGiven != 0) {
          if (r->duration > h->duration) h->duration = r->duration;
        } else {
          openStart();
        }
      } else if (r->durationGiven != 0) {
        h->duration = r->duration;
        h->durationGiven = 1;
        PHMayHaveNoDuration = 1;
      } else {
        ++PHNrOfStartRequests;
      }
    } else if (h->durationGiven != 0 && d > 0 && d < h->duration - PH_START_TOLERANCE) {
      if (!same(x)) return refuse(PH_START_INSIDE, x);
      takeExperiment(x);
      if (r->durationGiven != 0) {
        if (d + r->duration > h->duration) h->duration = d + r->duration;
      } else {
        openStart();
      }
    } else if (h->durationGiven != 0) {
      // X starts where H ends: a provisional duration gives way to the open group.
      if (PHMayHaveNoDuration == 0) return hold(x);
      h->durationGiven = 0;
      PHMayHaveNoDuration = 0;
      if (!same(x)) return hold(x);
      takeExperiment(x);
      if (r->durationGiven == 0) ++PHNrOfStartRequests;
    } else {
      if (!same(x)) return hold(x);
      takeExperiment(x);
      if (r->durationGiven != 0) {
        h->duration = d + r->duration;
        h->durationGiven = 1;
        PHMayHaveNoDuration = 1;
      } else {
        ++PHNrOfStartRequests;
      }
    }
    foldMTLCommands(x);
    remove();
  }

  IRTimelineEntry_s* held_ = nullptr;
  int index_ = 0;
};

void compact() {
  int kept = 0;
  for (int i = 0; i < IRNrOfPointingRequests; ++i)
    if (IRPointingRequest[i] != nullptr) IRPointingRequest[kept++] = IRPointingRequest[i];
  for (int i = kept; i < IRNrOfPointingRequests; ++i) IRPointingRequest[i] = nullptr;
  IRNrOfPointingRequests = kept;
}

double endOf(const IRTimelineEntry_s* entry) { return PHEntryTime(entry) + entry->pointingDef->duration; }

// Pass 3: the requests cut to the pointing period [S, E], with a margin.
void clip() {
  const double s = IRPointingStartTime;
  const double e = IRPointingEndTime;
  int last = -1;  // the last request that starts before the period
  for (int i = 0; i < IRNrOfPointingRequests; ++i)
    if (isTimedPointing(IRPointingRequest[i]) && PHEntryTime(IRPointingRequest[i]) < s - kClipMargin) last = i;
  if (last >= 0) {
    for (int i = 0; i < last; ++i)
      if (isTimedPointing(IRPointingRequest[i])) removeAt(i);
    IRTimelineEntry_s* l = IRPointingRequest[last];
    IRPointingDef_t* pointing = l->pointingDef;
    const double shift = s - PHEntryTime(l);
    l->timeEntry->time = s;
    if (pointing->durationGiven != 0) pointing->duration -= shift;
    bool laterAtStart = false;
    for (int i = last + 1; i < IRNrOfPointingRequests && !laterAtStart; ++i)
      if (isTimedPointing(IRPointingRequest[i])) laterAtStart = PHEntryTime(IRPointingRequest[i]) - s < kClipMargin;
    if ((pointing->durationGiven != 0 && endOf(l) <= s + kClipMargin) || laterAtStart) removeAt(last);
  }
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    IRTimelineEntry_s* entry = IRPointingRequest[i];
    if (!isTimedPointing(entry)) continue;
    const bool startsAfter = PHEntryTime(entry) >= e - kClipMargin;
    const bool endsAfter = entry->pointingDef->durationGiven != 0 && endOf(entry) > e + kClipMargin;
    if (!startsAfter && !endsAfter) continue;
    if (startsAfter) {
      removeAt(i);
    } else {
      entry->pointingDef->duration = e - PHEntryTime(entry);
    }
    for (int j = i + 1; j < IRNrOfPointingRequests; ++j)
      if (isTimedPointing(IRPointingRequest[j])) removeAt(j);
    break;
  }
  compact();
}

// The pointing event of a request: the observation number with a count of the
// requests that share it, or the previous number plus 1. Taken in 64 bits, so
// that a large observation number cannot wrap into another request's identifier.
class PointingEvents {
 public:
  void add(const IRTimelineEntry_s* entry, int index) {
    const PTRRequest_t& request = entry->pointingDef->request;
    if (request.observationGiven != 0) {
      count_ = request.observation == number_ ? count_ + 1 : 0;
      number_ = request.observation;
    } else {
      number_ += 1;
      count_ = 0;
    }
    const int64_t identifier = number_ * 1000 + count_ + 1;
    if (identifier > INT_MAX) {
      IR_ERROR_NO_TRACE("Pointing event identifier of OBSERVATION %lld out of range", static_cast<long long>(number_));
      return;
    }
    const double time = PHEntryTime(entry);
    double duration = 0.0;
    if (entry->pointingDef->durationGiven != 0) {
      duration = entry->pointingDef->duration;
    } else if (index + 1 < IRNrOfPointingRequests && IRPointingRequest[index + 1]->timeKind == IR_TIME_ENTRY &&
               IRPointingRequest[index + 1]->timeEntry != nullptr) {
      duration = PHEntryTime(IRPointingRequest[index + 1]) - time;
    }
    IRAddPointingEvent(static_cast<int>(identifier), IRPointingRefDate + time, duration);
  }

 private:
  int64_t number_ = 0;
  int64_t count_ = 0;
};

// Pass 4: the request records of the time-tagged requests, with absolute times.
void publish(int report) {
  IRFreeSafeMemory(reinterpret_cast<void**>(&IRPTRRequest));
  IRNrOfPTRRequests = 0;
  IRResetPointingEvents();
  PointingEvents events;
  int published = 0;
  for (int i = 0; i < IRNrOfPointingRequests; ++i) {
    IRTimelineEntry_s* entry = IRPointingRequest[i];
    if (!isTimedPointing(entry)) continue;
    IRPointingDef_t* pointing = entry->pointingDef;
    PTRRequest_t& request = pointing->request;
    request.startTime = IRPointingRefDate + PHEntryTime(entry);
    request.durationGiven = pointing->durationGiven;
    if (pointing->durationGiven != 0) {
      request.endTime = request.startTime + pointing->duration;
      request.duration = pointing->duration;
    }
    if (!IRAppend(IRPTRRequest, published, &request)) break;
    if (CRComputePointingEvents != 0) events.add(entry, i);
  }
  IRNrOfPTRRequests = published;
  if (report != 0 && published < IRNrOfPointingRequests) {
    IR_ERROR_NO_TRACE("Some pointing requests could not be handled");
    IR_NOTE("These requests were either invalid or their");
    IR_NOTE("timing was based on any unresolved events or");
    IR_NOTE("unparsed include file entries have been found");
  }
}

// Pass 5: under the XRB form, a slew between every request with a duration and
// the next one when the two times differ.
void addSlews() {
  IRFreeSafeMemory(reinterpret_cast<void**>(&IRPTRSlews));
  IRNrOfPTRSlews = 0;
  if (CRGetYRKBooleanSetting(USE_XRB_PTR_FORMAT) != 1) return;
  for (int k = 0; k + 1 < IRNrOfPointingRequests; ++k) {
    const IRTimelineEntry_s* a = IRPointingRequest[k];
    const IRTimelineEntry_s* b = IRPointingRequest[k + 1];
    if (!isTimedPointing(a) || !isTimedPointing(b) || a->pointingDef->durationGiven == 0) continue;
    const PTRRequest_t& earlier = a->pointingDef->request;
    const double later = b->pointingDef->request.startTime;
    if (std::fabs(earlier.endTime - later) <= kSlewGap) continue;
    void* grown =
        IRReallocateMemory(IRPTRSlews, IRNrOfPTRSlews, static_cast<int>(sizeof(IRPTRSlew_t)), __FILE__, __LINE__);
    if (grown == nullptr) return;
    IRPTRSlews = static_cast<IRPTRSlew_t*>(grown);
    IRPTRSlews[IRNrOfPTRSlews++] = IRPTRSlew_t{earlier.endTime, later, earlier.fdField[PH_FD_FIELD_SLEW_ESTIMATOR]};
  }
}

}  // namespace

void PHMergePointingRequests(int report) {
  linkEventPairs();
  Folder().fold();
  clip();
  publish(report);
  addSlews();
}
