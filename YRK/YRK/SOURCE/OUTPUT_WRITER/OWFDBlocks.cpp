// The operations-centre flight-dynamics request blocks of a type-1 PTR file:
// one block per pointing request, a slew block between two requests, one
// MOSAIC block per raster scan and a block per radio-science item.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDBlockLines.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDTimes.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Ends and starts this close share one instant.
const double kSharedInstant = 0.5;
// A slew record belongs to the request that starts this close to it.
const double kSlewRecordMatch = 0.0001;

// A true result also means eventEntry can be read, so the callers below use it without a further
// test. An event entry that has no event is handled like one with a date.
bool eventRelative(const IRTimelineEntry_s* entry) {
  return entry != nullptr && entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry != nullptr;
}

// False for a null entry too, so a missing next request needs no separate test.
bool resolveOriginal(const IRTimelineEntry_s* entry) {
  return eventRelative(entry) && entry->eventEntry->resolveMode == IR_RESOLVE_ORIGINAL;
}

// Needs an entry with a pointing definition. OWFDRasterPoint reports raster points in the KIB
// format alone, so this is false in the others.
bool scanStart(const IRTimelineEntry_s* entry) {
  const int point = OWFDRasterPoint(entry->pointingDef);
  return point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE;
}

// The end of `before` and the start of `after` are known and lie within the
// shared-instant distance.
bool sharedInstant(const IRTimelineEntry_s* before, const IRTimelineEntry_s* after) {
  // Both sides must be event-relative with a time that can be computed. An end at 100.0 and a
  // start at 100.4 share the instant, a start at 100.6 does not.
  double end = 0;
  double start = 0;
  return eventRelative(before) && eventRelative(after) && OWFDRequestTime(before, false, end) &&
         OWFDRequestTime(after, true, start) && std::fabs(end - start) <= kSharedInstant;
}

// The duration that carries the previous request's event to its end: its
// scan duration for a scan (in a slew block: when the last block closed the
// scan), else its DURATION.
bool previousDuration(const IRTimelineEntry_s* previous, bool inSlew, double& duration) {
  // In a slew block `previous` is still the scan's START point, and OWPTRLastRasterPoint tells
  // whether that scan has been closed. Outside a slew block the flag cannot be used, because
  // OWPTRWriteVOXAFD clears it before it asks for the start text, so the point type decides there.
  const IRPointingDef_t* def = previous->pointingDef;
  if (inSlew ? OWPTRLastRasterPoint : scanStart(previous)) {
    duration = def->scanDuration;
    return true;
  }
  // Without a duration the caller falls back to the request's own event; `duration` is left as it
  // was.
  if (def->durationGiven == 0) return false;
  duration = def->duration;
  return true;
}

// The start of a request: the date of its start, or its own event, or the
// previous request's event when the two share the instant and only the
// previous event is to be resolved as written.
std::string startText(const IRTimelineEntry_s* entry, const IRTimelineEntry_s* previous, bool inSlew) {
  if (!eventRelative(entry)) return OWFDDateText(entry->pointingDef->request.startTime);
  double duration = 0;
  // The previous event is borrowed only when every condition holds. With a previous DURATION of
  // 600 the text is that event shifted by 600, the same text eventEndText gives for the previous
  // request's end, so the two blocks meet exactly.
  if (previous != nullptr && !resolveOriginal(entry) && resolveOriginal(previous) && sharedInstant(previous, entry) &&
      previousDuration(previous, inSlew, duration))
    return OWFDShiftedEventText(previous->eventEntry, duration);
  return OWFDShiftedEventText(entry->eventEntry, 0.0);
}

// The end of an event-relative request: through the next request's event when
// the two share the instant and that event is to be resolved as written, else
// its own event moved by `duration`, else the event of its END request.
std::string eventEndText(const IRTimelineEntry_s* entry, const IRTimelineEntry_s* next, bool hasDuration,
                         double duration) {
  // This mirrors the rule in startText: the event to be resolved as written names the shared
  // instant on both sides. It has to come before the duration, which would express the same
  // instant through the other event.
  if (next != nullptr && resolveOriginal(next) && sharedInstant(entry, next))
    return OWFDShiftedEventText(next->eventEntry, 0.0);
  if (hasDuration) return OWFDShiftedEventText(entry->eventEntry, duration);
  const IREventEntry_s* end = entry->pointingDef->partnerEvent;
  if (end != nullptr) return OWFDShiftedEventText(end, 0.0);
  return OWFDShiftedEventText(entry->eventEntry, 0.0);
}

std::string endText(const IRTimelineEntry_s* entry, const IRTimelineEntry_s* next) {
  const IRPointingDef_t* def = entry->pointingDef;
  // A negative scanDuration marks a scan without a valid length, and the request's own duration or
  // end time is used instead.
  const bool scan = scanStart(entry) && def->scanDuration >= 0;
  const double duration = scan ? def->scanDuration : def->duration;
  if (!eventRelative(entry))
    return OWFDDateText(scan ? def->request.startTime + def->scanDuration : def->request.endTime);
  return eventEndText(entry, next, scan || def->durationGiven != 0, duration);
}

// The output window. Either edge may be undefined, so start and end count only when their known
// flag is set, and an undefined edge neither drops nor clips a block.
struct Window {
  bool startKnown = false;
  double start = 0;
  bool endKnown = false;
  double end = 0;
  Window() {
    startKnown = OWFDWindowStart(start);
    endKnown = OWFDWindowEnd(end);
  }
};

std::string windowStartText() {
  char text[160];
  OWFormatFDStartTime(text);
  return text;
}

std::string windowEndText() {
  char text[160];
  OWFormatFDEndTime(text);
  return text;
}

// The slew from P (the last request written) to R; nothing when one lies
// outside the window or the slew has no length.
void slewBlock(OWFDBlockLines& out, const IRTimelineEntry_s* p, const IRTimelineEntry_s* r, bool separator) {
  // Must run before OWPTRWriteVOXAFD handles R, since that call clears OWPTRLastRasterPoint, which
  // here still describes P.
  const Window window;
  double pEnd = 0;
  double rStart = 0;
  const bool pEndKnown = OWFDRequestTime(p, false, pEnd);
  const bool rStartKnown = OWFDRequestTime(r, true, rStart);
  // A request that only touches the window counts as outside: with a window from 100 to 200, P
  // ending at 200 or R starting at 100 gives no slew. A time that cannot be computed drops
  // nothing.
  if ((pEndKnown && window.endKnown && pEnd >= window.end) || (rStartKnown && window.startKnown && rStart <= window.start))
    return;
  const IRPointingDef_t* pDef = p->pointingDef;
  std::string begin;
  // The begin text follows the same choices as startText(r, p, true) below. When P and R share an
  // instant that one of them wants resolved as written, both texts come out equal and the slew is
  // dropped further down.
  if (eventRelative(p)) {
    if (resolveOriginal(r) && sharedInstant(p, r))
      begin = OWFDShiftedEventText(r->eventEntry, 0.0);
    else if (OWPTRLastRasterPoint)
      begin = OWFDShiftedEventText(p->eventEntry, pDef->scanDuration);
    else
      begin = eventEndText(p, nullptr, pDef->durationGiven != 0, pDef->duration);
  } else {
    begin = OWFDDateText(OWPTRLastRasterPoint ? pDef->request.startTime + pDef->scanDuration : pDef->request.endTime);
  }
  // Clipping replaces the text only. With a window starting at 100, P ending at 90 and R starting
  // at 130, the slew runs from the window start to R's start.
  if (pEndKnown && window.startKnown && pEnd < window.start) begin = windowStartText();
  std::string end = startText(r, p, true);
  if (rStartKnown && window.endKnown && rStart > window.end) end = windowEndText();
  // YRKCompareLabels is nonzero for equal texts, so a slew that begins and ends at the same
  // written time is left out.
  if (YRKCompareLabels(begin.c_str(), end.c_str()) != 0) return;

  // Written only once the slew is certain, so that a dropped slew leaves no stray separator.
  if (separator) out.separator();
  out.text("BEGIN");
  out.blockLabel();
  out.text("TYPE", "SLEW");
  if (out.xrb() && out.strict() && CRGetYRKBooleanSetting(WRITE_XRB_FLAGCOMMS) != 0) out.text("FLAGCOMMS", "FALSE");
  out.text(out.mission() ? "TBEGIN" : "TBEG", begin);
  out.text("TEND", end);
  if (out.xrb()) {
    const PTRRequest_t& pr = pDef->request;
    if (CRGetYRKBooleanSetting(WRITE_FD_SLEW_FLAGS) != 0) {
      static const char* const kFixed[3][2] = {{"TRUE", "FALSE"}, {"TRUE", "TRUE"}, {"FALSE", "TRUE"}};
      // The policy is the row index into kFixed, so the range test must stay and the rows must
      // follow the order of the policies. Row 0 gives TRUE and FALSE, row 2 FALSE and TRUE; a
      // policy out of range writes neither line.
      if (pr.slewPolicy >= PH_SLEW_IMMEDIATE && pr.slewPolicy <= PH_SLEW_BEFORE_NEXT) {
        out.text("INIT_TIME_FIXED", kFixed[pr.slewPolicy][0]);
        out.text("FINAL_TIME_FIXED", kFixed[pr.slewPolicy][1]);
      }
    }
    // Paths 0 and 1 both become 1, higher ones 2.
    out.text("MOTION", pr.slewPath < 2 ? "1" : "2");
    const char* estimator = "GYROLESS";
    // The loop does not stop at a match, so the last record ending at R's start decides. With no
    // matching record GYROLESS stays.
    for (int s = 0; s < IRGetNrOfPTRSlews(); ++s) {
      const IRPTRSlew_t* slew = IRGetPTRSlew(s);
      if (std::fabs(slew->end - r->pointingDef->request.startTime) < kSlewRecordMatch)
        estimator = slew->estimator == 1 ? "GYROLESS" : "GYROSTELLAR";
    }
    out.text("USED_ESTIMATOR", estimator);
  }
  out.text("END");
}

// The MOSAIC block of a raster scan opens with its START or SINGLE point.
void mosaicBlock(OWFDBlockLines& out, const IRTimelineEntry_s* entry, const std::string& begin,
                 const std::string& end) {
  const PTRRequest_t& r = entry->pointingDef->request;
  // From here on the block is open: INTER and END points are accepted and add their lines to it,
  // and no slew or separator may come between. The END line is left to rasterPointLines.
  OWPTRInsideRasterScan = true;
  OWPTRRasterScanIgnored = false;
  out.text("BEGIN");
  out.blockLabel();
  out.text("TYPE", "MOSAIC");
  // Strict output alone decides here, since raster scans exist only in the KIB format;
  // radioScienceBlock has to test the format as well.
  out.scienceCase(r, out.strict());
  out.text(out.mission() ? "TBEGIN" : "TBEG", begin);
  out.text("TEND", end);
  out.thermalCondition(r);
}

// ROTY and ROTX of a raster point, after the offsets of the slew before it.
void rasterPointLines(OWFDBlockLines& out, const IRTimelineEntry_s* entry, int point) {
  const IRPointingDef_t* def = entry->pointingDef;
  const PTRRequest_t& r = def->request;
  const int number = r.mosaicPointNumber;
  char keyword[32];
  // START and SINGLE points have no slew before them. Point 3 writes SLEW_2_START and SLEW_2_END,
  // then ROTY_3 and ROTX_3.
  if (point == PH_MOSAIC_INTER || point == PH_MOSAIC_END) {
    std::snprintf(keyword, sizeof keyword, "SLEW_%d_START", number - 1);
    out.plainNumber(keyword, def->slewStartOffset);
    std::snprintf(keyword, sizeof keyword, "SLEW_%d_END", number - 1);
    out.plainNumber(keyword, def->slewEndOffset);
  }
  double pitch = r.pitch;
  double yaw = r.yaw;
  if (r.pointingAxis == PH_AXIS_USER) {
    const double* v = r.pointingAxisVector;
    // When pitch and yaw were converted, the values as given are written back instead of being
    // computed.
    if (r.pitchYawConverted != 0) {
      pitch = r.givenPitch;
      yaw = r.givenYaw;
    } else {
      // Takes the tilt of the user axis from +Z, turned from radians to degrees, out of the
      // angles; the two signs differ. For the axis (0, 0.1, 1) the tilt is 5.7106 degrees, so a
      // yaw of 2 becomes 7.7106 and the pitch stays.
      pitch = r.pitch - 57.29577951308232 * std::atan2(v[0], v[2]);
      yaw = r.yaw + 57.29577951308232 * std::atan2(v[1], v[2]);
    }
  }
  std::snprintf(keyword, sizeof keyword, "ROTY_%d", number);
  out.plainNumber(keyword, pitch);
  std::snprintf(keyword, sizeof keyword, "ROTX_%d", number);
  out.plainNumber(keyword, yaw);
  // Closes the block opened by mosaicBlock, for a SINGLE point within the same call. The
  // last-point flag makes the next slew begin at the scan's end rather than at the START point's
  // own end.
  if (point == PH_MOSAIC_END || point == PH_MOSAIC_SINGLE) {
    out.text("END");
    OWPTRInsideRasterScan = false;
    OWPTRLastRasterPoint = true;
  }
}

void radioScienceBlock(OWFDBlockLines& out, const IRTimelineEntry_s* entry, const PTRRadioScience_t* item) {
  const IRPointingDef_t* def = entry->pointingDef;
  out.separator();
  out.text("BEGIN");
  out.blockLabel();
  out.text("TYPE", "RADIO_SCIENCE");
  out.scienceCase(def->request, out.kib() && out.strict());
  const char* begin = out.mission() ? "TBEGIN" : "TBEG";
  if (eventRelative(entry)) {
    // Both offsets count from the request's start, not its end: with a start of 1000, offsets 60
    // and 360 give 1060 to 1360.
    out.text(begin, OWFDShiftedEventText(entry->eventEntry, item->startOffset));
    out.text("TEND", OWFDShiftedEventText(entry->eventEntry, item->endOffset));
  } else {
    out.text(begin, OWFDDateText(def->request.startTime + item->startOffset));
    out.text("TEND", OWFDDateText(def->request.startTime + item->endOffset));
  }
  char value[32];
  // Rounded half away from zero.
  std::snprintf(value, sizeof value, "%lld", std::llround(item->value));
  if (YRKCompareLabels(item->label, "OCI") != 0 || YRKCompareLabels(item->label, "OCE") != 0) {
    const bool ingress = YRKCompareLabels(item->label, "OCI") != 0;
    out.text("CS EXPERIMENT", "OCC");
    // The side that does not apply gets NA. An OCI item with the value 12.5 gives CS T1 = 13 and
    // CS T2 = NA, an OCE item the reverse.
    out.text("CS T1", ingress ? value : "NA");
    out.text("CS T2", ingress ? "NA" : value);
    out.text("CS OCCEDGE", ingress ? "INGRESS" : "EGRESS");
  } else {
    char label[PTR_LABEL_SIZE];
    // The case change works in place, so it is done on a copy and the item keeps its label.
    YRKSafeStrCopy(label, sizeof label, item->label);
    YRKChangeCharacterCase(label, 1);
    out.text("CS EXPERIMENT", label);
  }
  out.text("END");
}

}  // namespace

// Returns 0 when lines were written and 1 when the request was left out; the caller keeps this as
// OWPTRRequestIgnored. A radio-science call returns before any raster state is touched.
int OWPTRWriteVOXAFD(FILE* file, IRTimelineEntry_s* entry, IRTimelineEntry_s* previous, IRTimelineEntry_s* next,
                     YRKBool_t separator, YRKBool_t radioScience, PTRRadioScience_t* item) {
  OWFDBlockLines out(file);
  if (radioScience != 0) {
    if (item != nullptr) radioScienceBlock(out, entry, item);
    return 0;
  }
  IRPointingDef_t* def = entry->pointingDef;
  const int point = OWFDRasterPoint(def);
  OWPTRLastRasterPoint = false;
  const Window window;
  double start = 0;
  const bool startKnown = OWFDRequestTime(entry, true, start);
  YRKBool_t afterEnd = 0;
  // With atStart 0 the result says that the request ends at or before the window start, and
  // afterEnd that it ends beyond the window end.
  const bool endsBefore = OWCheckFDEndTime(entry, def, 0, &afterEnd) != 0;
  const bool outside = (startKnown && window.endKnown && start >= window.end) || endsBefore;
  const bool scanPoint = point == PH_MOSAIC_INTER || point == PH_MOSAIC_END;
  const bool writtenScan = OWPTRInsideRasterScan && !OWPTRRasterScanIgnored;
  // Once a MOSAIC block is open, its later points are written even outside the window; otherwise
  // the block would lack points or its END line.
  if (outside && !(scanPoint && writtenScan)) {
    // The scan counts as open but ignored. OWPTRCheckVOXAFD then still accepts its later points,
    // and they are dropped here one by one.
    if (point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE) OWPTRInsideRasterScan = OWPTRRasterScanIgnored = true;
    if (point == PH_MOSAIC_END || point == PH_MOSAIC_SINGLE) {
      OWPTRInsideRasterScan = false;
      OWPTRLastRasterPoint = true;
    }
    return 1;
  }
  if (scanPoint) {
    // A point may itself lie inside the window, but its block was never opened, so its lines would
    // belong to nothing.
    if (OWPTRRasterScanIgnored) {
      if (point == PH_MOSAIC_END) {
        OWPTRInsideRasterScan = false;
        OWPTRLastRasterPoint = true;
      }
      return 1;
    }
    rasterPointLines(out, entry, point);
    return 0;
  }
  std::string begin =
      startKnown && window.startKnown && start < window.start ? windowStartText() : startText(entry, previous, false);
  std::string end = afterEnd != 0 ? windowEndText() : endText(entry, next);
  // Comes after all tests, so a request that is left out writes no separator.
  if (separator != 0) out.separator();
  if (point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE) {
    mosaicBlock(out, entry, begin, end);
    rasterPointLines(out, entry, point);
    return 0;
  }
  out.requestBlock(entry, begin, end);
  // Each radio-science block writes its own separator, whatever is passed here.
  for (int i = 0; i < def->nrOfRadioScienceBlocks; ++i)
    OWPTRWriteVOXAFD(file, entry, previous, next, 1, 1, def->radioScienceBlock[i]);
  return 0;
}

// `index` is the entry's place in the list of pointing requests, which must be passed in order
// because scan and slew state carries over between calls. False means the entry has no block form.
// True can also mean that nothing was written, as for a skipped END request or one outside the
// window.
bool OWPTRWriteFDRequest(FILE* file, IRTimelineEntry_s* entry, int index, bool blank) {
  YRKBool_t skip = 0;
  if (OWPTRCheckVOXAFD(entry, &skip, 0) == 0) return false;
  if (skip != 0) return true;
  // Read before the calls below change the flags; the slew block and the request block both use
  // this value.
  const bool separator = !blank && !OWPTRRequestIgnored && !OWPTRInsideRasterScan;
  IRTimelineEntry_s* previous = OWPTRPreviousRequestPtr;
  if (!OWPTRInsideRasterScan && CRPTRStricktVOXAOutput != 0 && CRPTRStricktVOXANoSlew == 0 && previous != nullptr) {
    OWFDBlockLines out(file);
    slewBlock(out, previous, entry, separator);
  }
  // INTER and END points do not replace the previous request, so after a scan it is still the
  // START point, whose scanDuration gives the scan's end.
  if (!OWPTRInsideRasterScan) OWPTRPreviousRequestPtr = entry;
  IRTimelineEntry_s* next = nullptr;
  for (int i = index + 1; next == nullptr && i < IRGetNrOfPointingRequests(); ++i) {
    IRTimelineEntry_s* candidate = IRGetPointingRequest(i);
    const bool timed = candidate->timeKind == IR_EVENT_ENTRY ? candidate->eventEntry != nullptr
                                                             : candidate->timeEntry != nullptr;
    if (candidate->entryKind != IR_POINTING_ENTRY || candidate->pointingDef == nullptr || !timed) continue;
    const int point = OWFDRasterPoint(candidate->pointingDef);
    // Ruled out before the check, which would judge them by the scan open at this moment and not
    // by their own.
    if (point == PH_MOSAIC_INTER || point == PH_MOSAIC_END) continue;
    YRKBool_t candidateSkip = 0;
    // A request that would be skipped or refused gets no block, so its event must not set the end
    // of this one.
    if (OWPTRCheckVOXAFD(candidate, &candidateSkip, 0) != 0 && candidateSkip == 0) next = candidate;
  }
  OWPTRRequestIgnored = OWPTRWriteVOXAFD(file, entry, previous, next, separator ? 1 : 0, 0, nullptr) != 0;
  return true;
}
