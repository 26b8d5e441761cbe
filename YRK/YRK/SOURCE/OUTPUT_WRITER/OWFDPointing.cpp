// The block form of the operations centre's flight-dynamics requests: which
// pointing requests have one, and the output window.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDPointing.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDTimes.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"

#include <cmath>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Decides whether a pointing request can be written as a block in the configured format, and
// computes the request times that are held against the output window. OWPTRCheckVOXAFD runs the
// timing tests, the raster test and then the Compatibility rules on the request's content; a query
// runs the last of these alone. The raster test reads OWPTRInsideRasterScan, which the block
// writer sets, so outside a query the answer depends on what has been written so far.
// OWFDRequestTime and OWCheckFDEndTime share one time calculation, so start, end and clipping
// agree.
enum Format { PLAIN = OW_FD_PLAIN, KIB = OW_FD_KIB, XRB = OW_FD_XRB };
enum { SLEW_PATH_COMPUTE = 3, ROLL_FIXED = 1, ALIGN_ORBIT = 2 };
// Relative to the length of the axis: for a vector of length 2, x and z may each be up to 2e-12.
const double kAlongYTolerance = 1e-12;

// YRKCompareLabels is nonzero on a match, the reverse of strcmp.
bool named(const char* text, const char* label) { return YRKCompareLabels(text, label) != 0; }

// The content rules for one request in one format. It keeps a reference, so the request must
// outlive it. The tests change nothing and all must hold, so their order does not affect the
// result.
class Compatibility {
 public:
  Compatibility(const PTRRequest_t& r, bool query)
      : r_(r), query_(query),
        format_(static_cast<Format>(OWGetFDFormat())) {}

  bool passes() {
    return standardTarget() && pointedObject() && refBody() && modeRules() && pitchAndYaw() && offsetsAndRoll() &&
           furtherParameters() && secondAxisDefined();
  }

 private:
  bool mission() const { return format_ != PLAIN; }
  bool powerOptimised() const { return r_.rollMode == PH_ROLL_POWER_OPTIMISED; }
  bool mode(int m) const { return r_.mode == m; }
  bool inertialObject() const { return mode(PTR_MODE_INERT) && r_.inertialTargetKind == 2; }
  bool track(int kind) const { return mode(PTR_MODE_TRACK) && r_.trackTargetKind == kind; }
  bool pointed(const char* object) const { return r_.objectToBePointedGiven != 0 && named(r_.objectToBePointed, object); }

  // For a NADIR target without offset, PLAIN needs the power-optimised roll, XRB refuses it and
  // KIB takes either.
  bool isStandardTarget() const {
    switch (r_.mode) {
      case PTR_MODE_INERT:
        return r_.inertialTargetKind != 2 || named(r_.inertialObject, "EARTH");
      case PTR_MODE_NADIR:
        return r_.nadirOffsetKind == 0 && !(format_ == XRB && powerOptimised()) && !(format_ == PLAIN && !powerOptimised());
      case PTR_MODE_TRACK:
        return r_.trackTargetKind == 1 || r_.trackTargetKind == 2;
      case PTR_MODE_LIMB:
        return r_.limbKind == 0 || r_.limbKind == 3;
      case PTR_MODE_SPECULAR:
        return true;
      default:
        return false;
    }
  }

  bool standardTarget() const {
    if (isStandardTarget()) return true;
    if (r_.pointingAxis == PH_AXIS_Z) return true;
    const double* v = r_.pointingAxisVector;
    // An exact comparison: a user axis of (0, 0, 1) counts as Z, but (0, 0, 2) does not.
    return r_.pointingAxis == PH_AXIS_USER && v[0] == 0.0 && v[1] == 0.0 && v[2] == 1.0;
  }

  // OBJECT_TO_BE_POINTED only where the block format has a place for it.
  bool acceptedPointedObject() const {
    if (r_.objectToBePointedGiven == 0) return false;
    if (mode(PTR_MODE_MNT_SA)) return true;
    // The high-gain case for EARTH holds in every format; the cases after the format test are for
    // XRB alone.
    if (inertialObject() && named(r_.inertialObject, "EARTH") && pointed("HGA")) return true;
    if (format_ != XRB) return false;
    if ((mode(PTR_MODE_SPECULAR) || (track(1) && powerOptimised())) && pointed("HGA")) return true;
    return mode(PTR_MODE_NADIR) && r_.nadirOffsetKind == 0 && powerOptimised() && pointed("VMC");
  }

  bool pointedObject() const { return r_.objectToBePointedGiven == 0 || acceptedPointedObject(); }

  bool refBodyAccepted() const {
    // Only the second alternative looks at the given body. The others accept a body whether or not
    // one is given, which is why modeRules tests refBodyGiven again.
    return (track(1) && format_ == PLAIN) || (track(2) && r_.refBodyGiven != 0 && named(r_.refBody, "EARTH")) ||
           (mode(PTR_MODE_LIMB) && r_.limbKind == 0);
  }

  bool refBody() const { return r_.refBodyGiven == 0 || refBodyAccepted(); }

  bool modeRules() const {
    if (r_.mode < PTR_MODE_INERT || r_.mode > PTR_MODE_CUSTOM || mode(PTR_MODE_VELOCITY) || mode(PTR_MODE_THRUST))
      return false;
    if (inertialObject()) {
      if (!named(r_.inertialObject, "EARTH")) return false;
      // The two sides must agree: KIB and XRB require HGA as the pointed object here, PLAIN must
      // not have it.
      if (mission() != (r_.objectToBePointedGiven != 0 && pointed("HGA"))) return false;
    }
    if (mode(PTR_MODE_NADIR) && r_.nadirOffsetKind != 0) return false;
    if (mode(PTR_MODE_TRACK)) {
      if (track(0) && !(format_ == XRB && powerOptimised())) return false;
      if (track(2) && r_.rollMode == PH_ROLL_PERP_OBJ_VEL && format_ != XRB) return false;
      if (format_ == XRB && r_.objectToBePointedGiven != 0) return false;
      // Makes the reference body mandatory for track kind 1 in the PLAIN format.
      if (refBodyAccepted() && r_.refBodyGiven == 0 && !track(2)) return false;
    }
    if (mode(PTR_MODE_LIMB)) {
      if (r_.limbKind != 0 && r_.limbKind != 3) return false;
      if (r_.limbKind == 0 && r_.refBodyGiven == 0) return false;
    }
    return true;
  }

  // Where the block has no place for the angles they must be exactly zero and unconverted, since
  // they would otherwise be lost silently. XRB never has a place for them, and KIB only for
  // power-optimised NADIR, the case that also carries raster points.
  bool pitchAndYaw() const {
    bool allowed = false;
    if (format_ == PLAIN) allowed = !(mode(PTR_MODE_NADIR) && !powerOptimised());
    if (format_ == KIB) allowed = mode(PTR_MODE_NADIR) && powerOptimised();
    allowed = allowed && isStandardTarget() && !acceptedPointedObject();
    if (allowed) return true;
    return r_.pitch == 0.0 && r_.yaw == 0.0 && r_.pitchYawConverted == 0;
  }

  bool offsetsAndRoll() const {
    if (r_.alongTrackDistance != 0.0 || r_.crossTrackDistance != 0.0) return false;
    const bool trackAngles = r_.alongTrackAngle != 0.0 || r_.crossTrackAngle != 0.0;
    const bool scAngles = r_.alongScAngle != 0.0 || r_.crossScAngle != 0.0;
    if (trackAngles || scAngles) {
      if (!mode(PTR_MODE_NADIR)) return false;
      if (mission()) {
        // Exactly one of the two track angles may be set: along 0.5 with across 0 passes, 0.5 with
        // 0.5 does not. PLAIN takes only the spacecraft angles, and those only with the
        // power-optimised roll.
        const bool one = (r_.alongTrackAngle != 0.0) != (r_.crossTrackAngle != 0.0);
        if (!one || scAngles || r_.rollMode != PH_ROLL_ALIGN_CAMERA) return false;
      } else if (trackAngles || !powerOptimised()) {
        return false;
      }
    }
    switch (r_.rollMode) {
      case PH_ROLL_POWER_OPTIMISED:
        // A power-optimised LIMB request passes only in the PLAIN format, and not with limb kind
        // 3.
        return !(mode(PTR_MODE_LIMB) && (r_.limbKind == 3 || mission()));
      case PH_ROLL_ALIGN_CAMERA:
        return mode(PTR_MODE_NADIR);
      case PH_ROLL_ALIGN_X_EAST:
        return track(1);
      case PH_ROLL_ALIGN_LIMB:
        return mode(PTR_MODE_LIMB) && r_.limbKind == 3;
      case PH_ROLL_PERP_OBJ_VEL:
        return track(2);
      case PH_ROLL_USER_ROLL:
        return mode(PTR_MODE_INERT) && r_.refObjectGiven == 0 && r_.inertialTargetKind != 2;
      default:  // ROLL_FIXED, ALIGN_ORBIT and unknown modes
        return false;
    }
  }

  bool furtherParameters() const {
    if (r_.spiralGiven != 0 || r_.frame != 0) return false;
    if (r_.inertialiseOffsetGiven != 0 && !(track(2) && format_ == XRB)) return false;
    const bool inertialLike = (mode(PTR_MODE_INERT) || mode(PTR_MODE_MNT_SA)) && r_.inertialTargetKind == 2;
    if (r_.north != 0) {
      // For NADIR, north fits a roll that is not power optimised, or a power-optimised one with an
      // accepted pointed object.
      const bool nadirNorth = mode(PTR_MODE_NADIR) && (!powerOptimised() || acceptedPointedObject());
      if (!(inertialLike || nadirNorth || mode(PTR_MODE_WARMUP))) return false;
      if ((nadirNorth || mode(PTR_MODE_WARMUP)) && r_.flagComms != 0) return false;
    }
    if (r_.flagComms != 0 && !inertialObject()) return false;
    if ((r_.hga != 0 || r_.ecliptic != 0) && !inertialLike) return false;
    if (r_.yDirection != 0 && (r_.mode < PTR_MODE_INERT || r_.mode > PTR_MODE_SPECULAR)) return false;
    // A query accepts this slew path but writing refuses it, so a yes from OWPTRIsVOXAFDCompatible
    // does not promise a block.
    if (r_.slewPath == SLEW_PATH_COMPUTE && !query_) return false;
    if (r_.derivedPointingGiven != 0) {
      if (!mission() || inertialObject()) return false;
      if (format_ == KIB && (acceptedPointedObject() || mode(PTR_MODE_NADIR) || mode(PTR_MODE_CUSTOM))) return false;
    }
    return true;
  }

  // The block's second axis (for a turned pointing axis, SECOND_AXIS,
  // AXIS_ALONG_NORMAL or SLIT_AXIS) is taken in the plane of UP_VECTOR or
  // REF_AXIS, else as (0, 1, 0) x axis, which is the zero vector for an axis
  // along +Y or -Y: such a request would get a shortened axis or a 0 0 0 line,
  // so it has no block form.
  bool secondAxisDefined() const {
    if (r_.upVectorGiven != 0 || r_.refAxisGiven != 0 || r_.pointingAxis != PH_AXIS_USER) return true;
    const double* v = r_.pointingAxisVector;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The axis (0, -3, 0) has length 3 with x and z at zero, so it is refused; (0.001, 1, 0)
    // passes. The length test lets a zero vector through.
    return !(length > 0.0 && std::fabs(v[0]) <= kAlongYTolerance * length && std::fabs(v[2]) <= kAlongYTolerance * length);
  }

  const PTRRequest_t& r_;
  bool query_;
  Format format_;
};

bool isCounted(const IREventEntry_t* event) { return event != nullptr && event->kind == IR_COUNTED_EVENT; }

// The timing tests: what an event-relative request needs to be written.
bool timingPasses(const IRTimelineEntry_s* entry, const IRPointingDef_t* def, YRKBool_t* skip) {
  const bool eventRelative = entry->timeKind == IR_EVENT_ENTRY;
  // The END of an event-relative pair is accepted but skipped, because the block of its partner
  // already carries the end. An END with a date, or without a partner, is refused.
  if (def->requestKind == IR_POINTING_END) {
    if (eventRelative && def->partner != nullptr) {
      if (skip != nullptr) *skip = 1;
      return true;
    }
    return false;
  }
  const bool closed = def->partner != nullptr;
  // Without a duration the end can come only from the partner's event, so a request with a date
  // always needs a duration.
  if (def->durationGiven == 0 && !(eventRelative && closed)) return false;
  if (eventRelative && !isCounted(entry->eventEntry)) return false;
  if (eventRelative && closed && def->partnerEvent != nullptr && !isCounted(def->partnerEvent)) return false;
  return true;
}

// `time` counts only when the result is true: a failed search for the end leaves the start in it.
// The end is sought in the order scan duration, duration, partner event, so a start of 1000 with
// scanDuration 300 and duration 60 ends at 1300.
bool requestTime(const IRTimelineEntry_s* entry, const IRPointingDef_t* def, bool atStart, double& time) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    if (entry->eventEntry == nullptr || entry->eventEntry->hasExecutionTime == 0) return false;
    time = entry->eventEntry->executionTime;
  } else {
    if (entry->timeEntry == nullptr) return false;
    time = entry->timeEntry->time;
  }
  if (atStart) return true;
  const int point = OWFDRasterPoint(def);
  if ((point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE) && def->scanDuration >= 0) {
    time += def->scanDuration;
    return true;
  }
  if (def->durationGiven != 0) {
    time += def->duration;
    return true;
  }
  const IREventEntry_t* end = def->partnerEvent;
  if (entry->timeKind != IR_EVENT_ENTRY || end == nullptr || end->hasExecutionTime == 0) return false;
  time = end->executionTime;
  return true;
}

// The raster-point test: a START or SINGLE point needs a valid scan, an
// INTER or END point an open one.
bool rasterPasses(const IRPointingDef_t* def) {
  const int point = OWFDRasterPoint(def);
  if (point == PH_MOSAIC_START || point == PH_MOSAIC_SINGLE) return def->scanDuration >= 0;
  // This is the state of the scan now being written, so the answer holds only for the next point
  // in order.
  if (point == PH_MOSAIC_INTER || point == PH_MOSAIC_END) return OWPTRInsideRasterScan;
  return true;
}

}  // namespace

OWFDFormat_e OWGetFDFormat() {
  // KIB wins when both settings are on.
  if (CRGetYRKBooleanSetting(USE_KIB_PTR_FORMAT) != 0) return OW_FD_KIB;
  return CRGetYRKBooleanSetting(USE_XRB_PTR_FORMAT) != 0 ? OW_FD_XRB : OW_FD_PLAIN;
}

int OWFDRasterPoint(const IRPointingDef_s* def) {
  const PTRRequest_t& r = def->request;
  // A raster point is a KIB request with power-optimised NADIR pointing and no track angles;
  // otherwise mosaicType is ignored and the request is treated as an ordinary one.
  if (OWGetFDFormat() != OW_FD_KIB || r.mode != PTR_MODE_NADIR || r.rollMode != PH_ROLL_POWER_OPTIMISED ||
      r.alongTrackAngle != 0.0 || r.crossTrackAngle != 0.0)
    return PH_MOSAIC_NONE;
  return r.mosaicType;
}

bool OWFDRequestTime(const IRTimelineEntry_s* entry, bool atStart, double& time) {
  return entry != nullptr && entry->pointingDef != nullptr && requestTime(entry, entry->pointingDef, atStart, time);
}

// On a 0 result `skip` is left untouched, so callers set it beforehand. A result of 1 with skip
// set means the entry is in order but gets no block of its own.
YRKBool_t OWPTRCheckVOXAFD(IRTimelineEntry_s* entry, YRKBool_t* skip, YRKBool_t query) {
  if (entry == nullptr || entry->pointingDef == nullptr) return 0;
  const IRPointingDef_t* def = entry->pointingDef;
  if (query == 0) {
    YRKBool_t endSkipped = 0;
    if (!timingPasses(entry, def, &endSkipped)) return 0;
    if (endSkipped != 0) {
      if (skip != nullptr) *skip = 1;
      return 1;
    }
    if (!rasterPasses(def)) return 0;
  }
  if (!Compatibility(def->request, query != 0).passes()) return 0;
  if (skip != nullptr) *skip = 0;
  return 1;
}

YRKBool_t OWPTRIsVOXAFDCompatible(IRTimelineEntry_s* entry) {
  // Entries that are not pointing requests, and null ones, cannot break compatibility and count as
  // compatible, although OWPTRCheckVOXAFD itself answers 0 for null.
  if (entry == nullptr || entry->entryKind != IR_POINTING_ENTRY) return 1;
  return OWPTRCheckVOXAFD(entry, nullptr, 1);
}

// The edges are treated differently: with a window from 100 to 200, a time of 100 returns 1, a
// time of 200 leaves afterEnd at 0 and 201 sets it. When the time is unknown both answers are 0,
// so the request is neither dropped nor clipped.
YRKBool_t OWCheckFDEndTime(IRTimelineEntry_s* entry, IRPointingDef_s* def, YRKBool_t atStart, YRKBool_t* afterEnd) {
  double time = 0;
  const bool known = entry != nullptr && def != nullptr && requestTime(entry, def, atStart != 0, time);
  double start = 0;
  double end = 0;
  const bool startKnown = OWFDWindowStart(start);
  const bool endKnown = OWFDWindowEnd(end);
  if (afterEnd != nullptr) *afterEnd = known && endKnown && time > end ? 1 : 0;
  return known && startKnown && start >= time ? 1 : 0;
}
