// A new request checked against the previous request of its file while the
// file is read: START/END pairs joined, starts that collide refused.
#include <cmath>

#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHSequence.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"

namespace {

// Any kind other than event counts as timed here, so tag time entries are compared by time as
// well.
bool isTimed(const IRTimelineEntry_s* entry) { return entry->timeKind != IR_EVENT_ENTRY; }

bool isEnd(const IRTimelineEntry_s* entry) { return entry->pointingDef->requestKind == IR_POINTING_END; }

// Two event-relative halves of a pair know each other; neither owns the other.
void link(IRTimelineEntry_s* start, IRTimelineEntry_s* end) {
  start->pointingDef->partner = end->pointingDef;
  start->pointingDef->partnerEvent = end->eventEntry;
  end->pointingDef->partner = start->pointingDef;
  end->pointingDef->partnerEvent = start->eventEntry;
}

// Returns 0 so that a check can report and leave in one statement; previous is null when the file
// has no earlier request.
int refuse(PHSequenceFault_t fault, const IRTimelineEntry_s* previous, const IRTimelineEntry_s* entry) {
  PHReportSequenceFault(fault, YRK_TRACE_HIERARCHY, previous, entry);
  return 0;
}

// Both entries are timed here. The result is 0 on success too: a matching END only completes its
// START, so a 0 alone does not mean that a fault was reported.
int checkEnd(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous) {
  IRPointingDef_t* start = previous->pointingDef;
  const bool same = PHCheckIfSameRequest(&start->request, start->requestKind, &entry->pointingDef->request,
                                         entry->pointingDef->requestKind) != 0;
  if (start->durationGiven != 0) return refuse(same ? PH_EXPLICIT_END : PH_END_INCOMPATIBLE, previous, entry);
  if (!same) return refuse(PH_END_INCOMPATIBLE, previous, entry);
  if (!PHSameExperiment(start, entry->pointingDef)) return refuse(PH_EXPERIMENTS_DIFFER, previous, entry);
  // The END gives its START the duration and is consumed.
  start->duration = PHEntryTime(entry) - PHEntryTime(previous);
  // With the flag set, a second matching END is refused as PH_EXPLICIT_END, and later starts can
  // be tested against the length of this request.
  start->durationGiven = 1;
  return 0;
}

}  // namespace

void PHLinkEventPair(IRTimelineEntry_s* start, IRTimelineEntry_s* end) {
  const IRPointingDef_t* a = start->pointingDef;
  const IRPointingDef_t* b = end->pointingDef;
  if (a->requestKind == IR_POINTING_END || b->requestKind != IR_POINTING_END) return;
  // An existing pair is kept, because linking one half again would leave its old partner pointing
  // at it.
  if (a->partner != nullptr || b->partner != nullptr) return;
  if (PHCheckIfSameRequest(&a->request, a->requestKind, &b->request, b->requestKind) == 0) return;
  link(start, end);
}

int PHCheckRequest(IRTimelineEntry_s* entry, IRTimelineEntry_s* previous) {
  if (previous == nullptr) {
    if (isTimed(entry) && isEnd(entry)) return refuse(PH_END_AT_START, nullptr, entry);
    return 1;
  }
  if (!isTimed(entry)) {
    if (!isTimed(previous)) PHLinkEventPair(previous, entry);
    return 1;
  }
  // A timed entry after an event-relative one is accepted unchecked, as no time difference is
  // taken between the two kinds.
  if (!isTimed(previous)) return 1;
  if (isEnd(entry)) return checkEnd(entry, previous);
  const double t = PHEntryTime(entry);
  const double t0 = PHEntryTime(previous);
  if (std::fabs(t - t0) < PH_START_TOLERANCE) return refuse(PH_SAME_START, previous, entry);
  const IRPointingDef_t* held = previous->pointingDef;
  // With t0 = 100 and a duration of 60, a start at 130 is refused and one at 160 passes. The
  // tolerance also lets a start just before 160 through. A previous request without a duration
  // cannot be tested this way.
  if (held->durationGiven != 0 && t0 < t && t < t0 + held->duration - PH_START_TOLERANCE)
    return refuse(PH_START_INSIDE, previous, entry);
  return 1;
}
