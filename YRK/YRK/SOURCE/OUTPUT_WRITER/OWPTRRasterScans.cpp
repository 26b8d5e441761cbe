// The raster-scan check before an operations-centre PTR file: a scan of NADIR
// points becomes one MOSAIC block, so its duration and the offsets of the
// slews between its points are worked out from the points' times first.
#include <cmath>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const double kInvalidScan = -999.999;

int mosaicPoint(const IRTimelineEntry_s* entry) {
  if (entry->entryKind != IR_POINTING_ENTRY || entry->pointingDef == nullptr) return PH_MOSAIC_NONE;
  const PTRRequest_t& r = entry->pointingDef->request;
  if (r.mode != PTR_MODE_NADIR || r.rollMode != PH_ROLL_POWER_OPTIMISED || r.alongTrackAngle != 0.0 ||
      r.crossTrackAngle != 0.0)
    return PH_MOSAIC_NONE;
  return r.mosaicType;
}

// The point's time relative to the pointing reference date: its time, its
// event's resolved time, or where the input events put an unresolved counted
// event.
bool pointTime(const IRTimelineEntry_s* entry, double& time) {
  if (entry->timeKind != IR_EVENT_ENTRY) {
    if (entry->timeEntry == nullptr) return false;
    time = entry->timeEntry->time;
    return true;
  }
  IREventEntry_t* event = entry->eventEntry;
  if (event == nullptr) return false;
  if (event->hasExecutionTime != 0) {
    time = event->executionTime;
    return true;
  }
  double date = 0;
  if (event->kind != IR_COUNTED_EVENT || EHGetExecutionTime(event, &date) == 0) return false;
  time = date - IRGetPointingRefDate();
  return true;
}

double deltaOf(const IREventEntry_t* event) { return event->hasDelta != 0 ? event->deltaTime : 0.0; }

// Two points relative to one counted event occurrence, neither naming an
// experiment and item: their distance is that of their deltas.
bool sameReference(const IREventEntry_t* a, const IREventEntry_t* b) {
  return a != nullptr && b != nullptr && a->kind == IR_COUNTED_EVENT && b->kind == IR_COUNTED_EVENT &&
         YRKCompareLabels(a->eventLabel, b->eventLabel) != 0 && a->timeRef == b->timeRef &&
         a->countFrom == b->countFrom && a->hasExpItem == 0 && b->hasExpItem == 0;
}

class RasterScans {
 public:
  void check(IRTimelineEntry_s* entry) {
    const int point = mosaicPoint(entry);
    if (point == PH_MOSAIC_NONE) return invalidate();
    IRPointingDef_t* def = entry->pointingDef;
    const double duration = def->durationGiven != 0 ? def->duration : 0.0;
    if (point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE) {
      invalidate();
      start_ = entry;
      startTimed_ = pointTime(entry, startTime_);
      if (point == PH_MOSAIC_SINGLE) {
        def->scanDuration = duration;
        start_ = nullptr;
      } else {
        running_ = duration;
      }
      return;
    }
    if (start_ == nullptr) return;  // no scan open: the point is ignored
    double offset = 0;
    if (!offsetOf(entry, offset)) return invalidate();
    def->slewStartOffset = running_;
    def->slewEndOffset = offset;
    if (point == PH_MOSAIC_END) {
      start_->pointingDef->scanDuration = offset + duration;
      start_ = nullptr;
    } else {
      running_ = offset + duration;
    }
  }
  // A scan still open is invalid.
  void invalidate() {
    if (start_ != nullptr) start_->pointingDef->scanDuration = kInvalidScan;
    start_ = nullptr;
  }

 private:
  bool offsetOf(const IRTimelineEntry_s* entry, double& offset) const {
    double time = 0;
    if (startTimed_ && pointTime(entry, time)) {
      offset = time - startTime_;
      return true;
    }
    if (start_->timeKind != IR_EVENT_ENTRY || entry->timeKind != IR_EVENT_ENTRY) return false;
    if (!sameReference(start_->eventEntry, entry->eventEntry)) return false;
    offset = deltaOf(entry->eventEntry) - deltaOf(start_->eventEntry);
    return true;
  }

  IRTimelineEntry_s* start_ = nullptr;
  bool startTimed_ = false;
  double startTime_ = 0;
  double running_ = 0;
};

}  // namespace

void OWCheckRasterScans() {
  const bool active = OWGetFDFormat() == OW_FD_KIB;
  RasterScans scans;
  for (int i = 0; i < IRGetNrOfPointingRequests(); ++i) {
    IRTimelineEntry_s* entry = IRGetPointingRequest(i);
    if (active) {
      scans.check(entry);
      continue;
    }
    // Outside the KIB format no scan is written: each one is invalid at once.
    const int point = mosaicPoint(entry);
    if (point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE) entry->pointingDef->scanDuration = kInvalidScan;
  }
  scans.invalidate();
}
