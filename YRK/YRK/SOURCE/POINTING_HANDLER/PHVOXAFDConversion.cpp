// A checked flight-dynamics block converted into pointing entries: the block's
// entry with its time reference and request, one entry per mosaic point, the
// END entry of a block whose start and end lie on different time bases, and
// the slew that joins it to the previous request.
#include <cmath>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFD.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

// Requests closer than this to the end of the previous one need no slew.
const double kNoSlewGap = 0.1;

// Compares exactly with zero, so a tiny but nonzero component already makes a vector count as
// present.
bool isNull(const double* v) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

// The fields a block type sets, reading the block's parameters.
class TypeFields {
 public:
  // The form settings are read once here, so one block is converted under one set of rules
  // throughout.
  TypeFields(const IRVOXAFDBlock_t* block, PTRRequest_t* request)
      : b_(block), r_(request), xrb_(PHXRBRules()), kib_(PHKIBRules()) {}

  // Fills in only what the type determines and leaves the other fields as PHInitRequest set them,
  // so it has to run after that call. The checks have already made sure that the parameters read
  // without a has() test are given.
  void set() {
    switch (static_cast<PHFDType_t>(b_->param[PH_FD_TYPE].code)) {
      case PH_FD_NADIR:
        nadir(xrb_ ? PH_ROLL_ALIGN_CAMERA : PH_ROLL_POWER_OPTIMISED);
        north();
        axis();
        yDirection();
        // The conditional selects the field to be written, not a value. Under the XRB rules an
        // offset is an angle to the track, otherwise an angle to the spacecraft; the same choice
        // is made in offTrack().
        if (has(PH_FD_ACROSS_OFFSET)) (xrb_ ? r_->crossTrackAngle : r_->crossScAngle) = value(PH_FD_ACROSS_OFFSET);
        if (has(PH_FD_ALONG_OFFSET)) (xrb_ ? r_->alongTrackAngle : r_->alongScAngle) = value(PH_FD_ALONG_OFFSET);
        break;
      case PH_FD_NADIR_POW:
        nadir(PH_ROLL_POWER_OPTIMISED);
        if (has(PH_FD_LOS)) userAxis(b_->param[PH_FD_LOS].value);
        break;
      case PH_FD_D4PNPO:
      case PH_FD_MOSAIC:
        // For a mosaic this sets only what the points share. Pitch and yaw differ per point and
        // are added by mosaicEntries().
        nadir(PH_ROLL_POWER_OPTIMISED);
        break;
      case PH_FD_PUSH_BROOM:
        nadir(PH_ROLL_ALIGN_CAMERA);
        axis();
        yDirection();
        break;
      case PH_FD_D1PVMC:
        nadir(PH_ROLL_POWER_OPTIMISED);
        objectToBePointed("VMC");
        north();
        break;
      case PH_FD_EARTH:
        earth();
        break;
      case PH_FD_INERTIAL:
        inertial();
        break;
      case PH_FD_ALONG_TRACK:
      case PH_FD_ACROSS_TRACK:
        offTrack(b_->param[PH_FD_TYPE].code == PH_FD_ALONG_TRACK);
        break;
      case PH_FD_NAMED_SPOT:
        refBody(b_->param[PH_FD_TYPE].text);
        spot();
        axis();
        yDirection();
        break;
      case PH_FD_SPOT:
        spot();
        r_->rollMode = PH_ROLL_ALIGN_X_EAST;
        r_->angleXEast = value(PH_FD_ANG_X_EAST);
        axis();
        // The reference axis is SLIT_AXIS when given. Without it, a user AXIS brings in the X axis
        // (1, 0, 0); with neither, no reference axis is set.
        if (has(PH_FD_SLIT_AXIS)) {
          referenceAxis(b_->param[PH_FD_SLIT_AXIS].value);
        } else if (has(PH_FD_AXIS)) {
          const double x[3] = {1.0, 0.0, 0.0};
          referenceAxis(x);
        }
        break;
      case PH_FD_SPOT_POWER:
        spot();
        axis();
        yDirection();
        break;
      case PH_FD_SPECULAR:
        r_->mode = PTR_MODE_SPECULAR;
        axis();
        // An explicit AXIS takes the place of the HGA as the pointed object, and the KIB form
        // never names it here.
        if (!has(PH_FD_AXIS) && !kib_) objectToBePointed("HGA");
        yDirection();
        break;
      case PH_FD_NAMED_LIMB:
        r_->mode = PTR_MODE_LIMB;
        refBody(b_->param[PH_FD_TYPE].text);
        r_->limbKind = 0;
        r_->limbLatitude = value(PH_FD_LAT);
        r_->limbHeight = 0.0;
        r_->node = b_->param[PH_FD_EAST_WEST].code != 0 ? 1 : 0;
        axis();
        yDirection();
        break;
      case PH_FD_LIMB_SUN:
      case PH_FD_LIMB_BODY_POLE:
        // Angle type 0 measures from the Sun and 1 from the body pole; the rest of the two limb
        // types is identical.
        limbAngle(b_->param[PH_FD_TYPE].code == PH_FD_LIMB_SUN ? 0 : 1);
        break;
      case PH_FD_OBJECT_TYPE:
        trackObject(b_->param[PH_FD_OBJECT].text);
        r_->rollMode = PH_ROLL_PERP_OBJ_VEL;
        axis();
        if (has(PH_FD_SECOND_AXIS)) referenceAxis(b_->param[PH_FD_SECOND_AXIS].value);
        if (has(PH_FD_OFFSET_CA)) {
          r_->inertialiseOffsetGiven = 1;
          r_->inertialiseOffset = value(PH_FD_OFFSET_CA);
        }
        break;
      case PH_FD_OBJECT_PWROPT:
        trackObject(b_->param[PH_FD_OBJECT].text);
        axis();
        yDirection();
        break;
      case PH_FD_D2PLND:
        r_->mode = PTR_MODE_TRACK;
        // The target kind tells which fields hold the target: 0 latitude, longitude and radius, 1
        // latitude, longitude and height (see spot()), 2 an object label (see trackObject()).
        r_->trackTargetKind = 0;
        r_->trackLatitude = value(PH_FD_LAT);
        r_->trackLongitude = value(PH_FD_LON);
        // Radius and heights are scaled by 1000 on their way into the request: a RADIUS of 6000 is
        // stored as 6000000.
        r_->trackRadius = value(PH_FD_RADIUS) * 1000.0;
        break;
      case PH_FD_STATION:
        refBody("EARTH");
        trackObject(b_->param[PH_FD_ID].text);
        axis();
        yDirection();
        break;
      case PH_FD_PLANET:
        trackObject(b_->param[PH_FD_BODY].text);
        axis();
        yDirection();
        break;
      case PH_FD_WARMUP:
        r_->mode = PTR_MODE_WARMUP;
        north();
        break;
      case PH_FD_MAINTENANCE:
        r_->mode = PTR_MODE_MAINT;
        break;
      case PH_FD_MAINT_WOL:
        r_->mode = PTR_MODE_MNT_WOL;
        break;
      case PH_FD_MAINT_OCM:
        r_->mode = PTR_MODE_MNT_OCM;
        break;
      case PH_FD_MAINT_SA:
        r_->mode = PTR_MODE_MNT_SA;
        break;
      // Catches every type without a case of its own, so a newly added type becomes CUSTOM until
      // it gets one. SLEW and RADIO_SCIENCE do not get here, as PHCompleteVOXAFDBlock ends them
      // before the conversion.
      default:
        r_->mode = PTR_MODE_CUSTOM;
        break;
    }
  }

 private:
  bool has(int id) const { return b_->param[id].given != 0; }
  double value(int id) const { return b_->param[id].value[0]; }
  // The request's flags follow PH_FALSE and PH_TRUE, where 0 is left for "not given". The block's
  // own codes are 0 and 1 style, so they cannot be copied directly.
  int flagCode(int id) const { return b_->param[id].code != 0 ? 2 : 1; }  // TRUE 2, FALSE 1

  void userAxis(const double* v) {
    r_->pointingAxis = PH_AXIS_USER;
    for (int i = 0; i < 3; ++i) r_->pointingAxisVector[i] = v[i];
  }
  // Without AXIS the earlier choice of pointing axis stays. Callers that set a default first, such
  // as earth(), therefore have to call this afterwards.
  void axis() {
    if (has(PH_FD_AXIS)) userAxis(b_->param[PH_FD_AXIS].value);
  }
  void yDirection() {
    // Runs the opposite way to flagCode(): a nonzero code gives 1 and zero gives 2.
    if (has(PH_FD_YDIR)) r_->yDirection = b_->param[PH_FD_YDIR].code != 0 ? 1 : 2;
  }
  void north() {
    if (has(PH_FD_NORTH)) r_->north = flagCode(PH_FD_NORTH);
  }
  void objectToBePointed(const char* object) {
    r_->objectToBePointedGiven = 1;
    YRKSafeStrCopy(r_->objectToBePointed, PTR_LABEL_SIZE, object);
  }
  void refBody(const char* body) {
    r_->refBodyGiven = 1;
    YRKSafeStrCopy(r_->refBody, PTR_LABEL_SIZE, body);
  }
  void referenceAxis(const double* v) {
    r_->refAxisGiven = 1;
    for (int i = 0; i < 3; ++i) r_->refAxis[i] = v[i];
  }
  // Sets the roll mode unconditionally, so a case that wants another one has to assign it after
  // this call.
  void nadir(int rollMode) {
    r_->mode = PTR_MODE_NADIR;
    r_->nadirOffsetKind = 0;
    r_->rollMode = rollMode;
  }
  void trackObject(const char* object) {
    r_->mode = PTR_MODE_TRACK;
    r_->trackTargetKind = 2;
    YRKSafeStrCopy(r_->trackObject, PTR_LABEL_SIZE, object);
  }
  void spot() {
    r_->mode = PTR_MODE_TRACK;
    r_->trackTargetKind = 1;
    r_->trackLatitude = value(PH_FD_LAT);
    r_->trackLongitude = value(PH_FD_LON);
    // A missing height is stored as 0, a given one is scaled like the radius.
    r_->trackHeight = has(PH_FD_HEI) ? value(PH_FD_HEI) * 1000.0 : 0.0;
  }
  void offTrack(bool along) {
    nadir(xrb_ ? PH_ROLL_ALIGN_CAMERA : PH_ROLL_POWER_OPTIMISED);
    const double angle = value(PH_FD_ANGLE);
    if (along) {
      (xrb_ ? r_->alongTrackAngle : r_->alongScAngle) = angle;
    } else {
      (xrb_ ? r_->crossTrackAngle : r_->crossScAngle) = angle;
    }
    north();
  }
  void limbAngle(int angleType) {
    r_->mode = PTR_MODE_LIMB;
    r_->limbKind = 3;
    r_->limbAngle = value(PH_FD_ANGLE);
    r_->angleType = angleType;
    r_->limbHeight = has(PH_FD_HEI) ? value(PH_FD_HEI) * 1000.0 : 0.0;
    r_->rollMode = PH_ROLL_ALIGN_LIMB;
    axis();
    if (has(PH_FD_AXIS_ALONG_NORMAL)) referenceAxis(b_->param[PH_FD_AXIS_ALONG_NORMAL].value);
  }
  void earth() {
    r_->mode = PTR_MODE_INERT;
    // Kind 2 is a target named by its label. PHConvertVOXAFDBlock recognises Earth pointing by
    // this kind together with the label, so both have to stay in step with the test there.
    r_->inertialTargetKind = 2;
    YRKSafeStrCopy(r_->inertialObject, PTR_LABEL_SIZE, "EARTH");
    if (xrb_) {
      objectToBePointed("HGA");
    } else {
      r_->pointingAxis = PH_AXIS_X;
    }
    north();
    // An explicit FLAGCOMMS wins. Only the XRB form without KIB assumes true when it is absent;
    // elsewhere the initial value remains.
    if (has(PH_FD_FLAGCOMMS)) {
      r_->flagComms = flagCode(PH_FD_FLAGCOMMS);
    } else if (xrb_ && !kib_) {
      r_->flagComms = 2;
    }
    // Comes after the default X axis so that a given AXIS replaces it.
    axis();
    yDirection();
    if (has(PH_FD_HGA)) r_->hga = b_->param[PH_FD_HGA].code;
    if (has(PH_FD_ECLIPTIC)) r_->ecliptic = flagCode(PH_FD_ECLIPTIC);
    // A code of -1 is treated like an absent parameter set: no version is marked as given.
    if (has(PH_FD_PARAMETER_SET) && b_->param[PH_FD_PARAMETER_SET].code != -1) {
      r_->gsepVersionGiven = 1;
      r_->gsepVersion = b_->param[PH_FD_PARAMETER_SET].code;
    }
  }
  void inertial() {
    r_->mode = PTR_MODE_INERT;
    r_->inertialTargetKind = 0;
    // TARGETDIR carries right ascension and declination as its first two values. When it is
    // absent, the checks guarantee that RA and DEC are both there.
    const int direction = has(PH_FD_TARGETDIR) ? PH_FD_TARGETDIR : -1;
    r_->inertialRa = direction >= 0 ? b_->param[direction].value[0] : value(PH_FD_RA);
    r_->inertialDec = direction >= 0 ? b_->param[direction].value[1] : value(PH_FD_DEC);
    if (has(PH_FD_BODYDIR)) {
      double v[3];
      YRKRADECToXYZ(v, b_->param[PH_FD_BODYDIR].value[0], b_->param[PH_FD_BODYDIR].value[1]);
      // An exact match with Z or X is stored as the named axis. Any deviation, however small,
      // makes it a user axis, which still carries the full direction.
      if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 1.0) {
        r_->pointingAxis = PH_AXIS_Z;
      } else if (v[0] == 1.0 && v[1] == 0.0 && v[2] == 0.0) {
        r_->pointingAxis = PH_AXIS_X;
      } else {
        userAxis(v);
      }
    }
    axis();
    double reference[3];
    double roll[3];
    // XAXIS stands for all three axes, since the checks refuse a partial set. They also tried this
    // calculation, so a checked block gets its roll alignment here.
    if (has(PH_FD_XAXIS) && PHFDRollAlignment(b_, reference, roll)) {
      r_->rollMode = PH_ROLL_USER_ROLL;
      referenceAxis(reference);
      r_->rollAxisGiven = 1;
      for (int i = 0; i < 3; ++i) r_->rollAxis[i] = roll[i];
    }
    yDirection();
  }

  const IRVOXAFDBlock_t* b_;
  PTRRequest_t* r_;
  bool xrb_;
  bool kib_;
};

void commonFields(const IRVOXAFDBlock_t* b, PTRRequest_t* r) {
  const PHFDParam_t* p = b->param;
  if (p[PH_FD_SCICASE].given != 0) {
    r->scienceCaseGiven = 1;
    r->scienceCase = p[PH_FD_SCICASE].code;
  }
  // Copied without looking at the given flag, so the request receives whatever code the block's
  // parameter holds.
  r->fdField[PH_FD_FIELD_ESTIMATOR] = p[PH_FD_USED_ESTIMATOR].code;
  if (p[PH_FD_THERMAL_CONDITION].given != 0) r->thermalCondition = p[PH_FD_THERMAL_CONDITION].code;
  // A single item from the range is enough to mark derived pointing; the individual given flags
  // below tell which values really count.
  bool derived = false;
  for (int id = PH_FD_TREF_0; id <= PH_FD_ANG3D_END; ++id) derived = derived || p[id].given != 0;
  if (derived) {
    r->derivedPointingGiven = 1;
    r->derivedRefTime0Given = p[PH_FD_TREF_0].given;
    r->derivedRefTime0 = p[PH_FD_TREF_0].value[0];
    r->derivedRefTime1Given = p[PH_FD_TREF_1].given;
    r->derivedRefTime1 = p[PH_FD_TREF_1].value[0];
    for (int n = 0; n < 3; ++n) {
      PTRDerivedRotation_t& rotation = r->derivedRotation[n];
      if (p[PH_FD_AXIS1 + n].given != 0)
        for (int i = 0; i < 3; ++i) rotation.axis[i] = p[PH_FD_AXIS1 + n].value[i];
      // Rotation 3 (n = 2) starts 8 identifiers after ANG1_START. The two pointer arrays below
      // must list start angle, end angle, start rate and end rate in the order of the identifiers,
      // or values would land in the wrong field.
      const PHFDParam_t* angle = &p[PH_FD_ANG1_START + 4 * n];
      YRKBool_t* given[] = {&rotation.startAngleGiven, &rotation.endAngleGiven, &rotation.startRateGiven,
                            &rotation.endRateGiven};
      double* target[] = {&rotation.startAngle, &rotation.endAngle, &rotation.startRate, &rotation.endRate};
      for (int k = 0; k < 4; ++k) {
        *given[k] = angle[k].given;
        *target[k] = angle[k].value[0];
        // One of the four is enough, so a rotation described only by a rate also counts as having
        // angles.
        if (angle[k].given != 0) rotation.anglesGiven = 1;
      }
    }
  }
  if (p[PH_FD_RW_ZERO_CROSSING_ALLOWED].given != 0)
    r->rwZeroCrossingAllowed = p[PH_FD_RW_ZERO_CROSSING_ALLOWED].code != 0 ? 2 : 1;
}

// Replaces an entry's time part by a time reference at an absolute time, or
// by a counted reference to an event.
bool setTime(IRTimelineEntry_s* entry, const PHFDTime_t& time, const IRFileLevelInfo_t* file) {
  // Both kinds are released because the entry may hold either; an END entry, for instance, arrives
  // as a clone with the time of the block's start. Clearing the pointers keeps the entry freeable
  // if the creation below fails.
  IRFreeTimeEntry(entry->timeEntry);
  IRFreeEventEntry(entry->eventEntry);
  entry->timeEntry = nullptr;
  entry->eventEntry = nullptr;
  if (time.isEvent != 0) {
    entry->timeKind = IR_EVENT_ENTRY;
    entry->eventEntry = PHCountedEvent(time.event, time.count, time.delta, 1);
    return entry->eventEntry != nullptr;
  }
  entry->timeKind = IR_TIME_ENTRY;
  // Time is stored relative to the reference date, shifted by the file's offset: time 1000 with
  // reference date 400 and offset 60 becomes 660.
  entry->timeEntry = IRCreateTimeEntry(IR_UTC, time.time - file->refDate + file->totalOffset);
  return entry->timeEntry != nullptr;
}

// Expects the entry to hold the part that its timeKind names, as setTime leaves it.
void moveEntry(IRTimelineEntry_s* entry, double offset) {
  if (entry->timeKind == IR_EVENT_ENTRY) {
    entry->eventEntry->deltaTime += offset;
    // deltaOf() ignores a delta that is not flagged, so the flag must accompany the change.
    entry->eventEntry->hasDelta = 1;
  } else {
    entry->timeEntry->time += offset;
  }
}

// One entry per mosaic point, moved to the end of the previous point's slew and
// lasting up to its own slew; pitch and yaw folded into the axis.
bool mosaicEntries(IRVOXAFDBlock_t* block) {
  // A block of another type has no points, as the checks ensure, so the loop does nothing and the
  // result is true.
  const int n = block->nrOfMosaicPoints;
  const bool hasDuration = PHFDSameTimeBase(block);
  for (int i = 0; i < n; ++i) {
    PHMosaicPoint_t* point = block->mosaicPoint[i];
    // Slew times count from the block's start. In a block of 900 whose first point slews from 300
    // to 340, the first entry lasts 300, and the second is moved by 340 and lasts 900 - 340 = 560.
    const double offset = i == 0 ? 0.0 : block->mosaicPoint[i - 1]->slewEnd;
    // Each point starts as a copy of the block's finished entry, so only the differences are set
    // below. The copy hangs on the point and is released with the block's points if a later one
    // fails.
    if (PHCloneTimelineEntry(block->entry, &point->entry, 0) == 0) return false;
    IRPointingDef_t* pointing = point->entry->pointingDef;
    PTRRequest_t* request = &pointing->request;
    request->pitch = point->roty;
    request->yaw = point->rotx;
    // Without any rotation the axis chosen by the type is kept untouched.
    if (request->pitch != 0.0 || request->yaw != 0.0) PHConvertPitchYaw(request);
    request->mosaicType = n == 1 ? PH_MOSAIC_SINGLE : (i == 0 ? PH_MOSAIC_START : (i == n - 1 ? PH_MOSAIC_END : PH_MOSAIC_INTER));
    request->mosaicPointNumber = i + 1;
    // Every point but the last slews smoothly to its successor. The last keeps the block's policy,
    // which a following SLEW block or joinPrevious() may still change.
    if (i < n - 1) request->slewPolicy = PH_SLEW_SMOOTH;
    const bool last = i == n - 1;
    // Inner points end at their own slew, so their duration is always known. The last ends with
    // the block and has a duration only if start and end share a time base.
    const bool known = !last || hasDuration;
    const double duration = last ? PHFDDuration(block) - offset : point->slewStart - offset;
    moveEntry(point->entry, offset);
    pointing->durationGiven = known ? 1 : 0;
    pointing->duration = known ? duration : 0.0;
    // Only a block with an absolute start carries times in the request itself, and these have to
    // move together with the entry. For an event start, the entry's delta is enough.
    if (block->start.isEvent == 0) {
      request->startTime += offset;
      request->durationGiven = known ? 1 : 0;
      request->duration = known ? duration : 0.0;
      request->endTime = known ? request->startTime + duration : 0.0;
    }
  }
  return true;
}

// The END of a block whose end lies on another time base than its start.
bool endEntry(IRVOXAFDBlock_t* block, const IRFileLevelInfo_t* file) {
  if (PHCloneTimelineEntry(block->entry, &block->endEntry, 0) == 0) return false;
  // Set before the time is replaced; if that fails, PHCompleteVOXAFDBlock frees the clone and
  // takes the flag back.
  block->endEntryWanted = 1;
  block->endEntry->pointingDef->requestKind = IR_POINTING_END;
  return setTime(block->endEntry, block->end, file);
}

double deltaOf(const IREventEntry_t* event) { return event->hasDelta != 0 ? event->deltaTime : 0.0; }

// A block that starts where the previous request ends needs no slew before it.
void joinPrevious(const IRTimelineEntry_s* entry) {
  // Searches backwards and lets the nearest pointing entry decide. Other kinds of entry in between
  // are passed over, but an END entry counts, unlike in PHApplyVOXAFDSlew.
  for (int i = IRNrOfPointingRequests - 1; i >= 0; --i) {
    IRTimelineEntry_s* previous = IRPointingRequest[i];
    if (previous == nullptr || previous->entryKind != IR_POINTING_ENTRY || previous->pointingDef == nullptr) continue;
    // An event time and an absolute time cannot be subtracted. The search ends here, because an
    // older request would not be the direct predecessor.
    if ((previous->timeKind == IR_EVENT_ENTRY) != (entry->timeKind == IR_EVENT_ENTRY)) return;
    const IRPointingDef_t* pointing = previous->pointingDef;
    // An unknown duration counts as 0, so the comparison then uses the previous entry's own time.
    const double duration = pointing->durationGiven != 0 ? pointing->duration : 0.0;
    double gap = 0.0;
    if (entry->timeKind == IR_EVENT_ENTRY) {
      const IREventEntry_t* a = entry->eventEntry;
      const IREventEntry_t* b = previous->eventEntry;
      // Deltas are comparable only for the same event label and the same count.
      if (a->kind != IR_COUNTED_EVENT || b->kind != IR_COUNTED_EVENT || !YRKCompareLabels(a->eventLabel, b->eventLabel) ||
          a->countFrom != b->countFrom)
        return;
      gap = deltaOf(a) - (deltaOf(b) + duration);
    } else {
      gap = entry->timeEntry->time - (previous->timeEntry->time + duration);
    }
    // A previous request from 1000 lasting 600 and a block at 1600.05 leave a gap of 0.05, so no
    // slew is set; at 1600.5 the policy stays. Small overlaps are treated the same, and a policy
    // set by a SLEW block in between is overwritten.
    if (std::fabs(gap) < kNoSlewGap) previous->pointingDef->request.slewPolicy = PH_SLEW_NO_SLEW;
    return;
  }
}

}  // namespace

IREventEntry_t* PHCountedEvent(const char* label, int count, double delta, YRKBool_t deltaGiven) {
  // The count is passed as both ends of the range, and the upper end is cleared afterwards. The
  // result is null when the creation fails, which setTime turns into a failed conversion.
  IREventEntry_t* event = IRCreateCountedEventEntry(label, count, count, deltaGiven, IR_UTC, 0, delta, 0.0, 0.0);
  if (event != nullptr) event->countTo = 0;  // a single occurrence, as the statements write it
  return event;
}

bool PHFDSameTimeBase(const IRVOXAFDBlock_t* block) {
  const PHFDTime_t& s = block->start;
  const PHFDTime_t& e = block->end;
  if (s.isEvent == 0 && e.isEvent == 0) return true;
  return s.isEvent != 0 && e.isEvent != 0 && YRKCompareLabels(s.event, e.event) && s.count == e.count;
}

// Meaningful only when PHFDSameTimeBase holds; otherwise unrelated numbers are subtracted. Deltas
// of -300 and 600 on one event give 900.
double PHFDDuration(const IRVOXAFDBlock_t* block) {
  if (block->start.isEvent != 0) return block->end.delta - block->start.delta;
  return block->end.time - block->start.time;
}

bool PHFDRollAlignment(const IRVOXAFDBlock_t* block, double* reference, double* roll) {
  const PHFDParam_t* p = block->param;
  // The boresight is BODYDIR if given, else AXIS, else Z. This has to match the choice of pointing
  // axis in TypeFields::inertial, or the roll would refer to another boresight.
  double b[3] = {0.0, 0.0, 1.0};
  if (p[PH_FD_BODYDIR].given != 0) {
    YRKRADECToXYZ(b, p[PH_FD_BODYDIR].value[0], p[PH_FD_BODYDIR].value[1]);
  } else if (p[PH_FD_AXIS].given != 0) {
    for (int i = 0; i < 3; ++i) b[i] = p[PH_FD_AXIS].value[i];
  }
  const double y[3] = {0.0, 1.0, 0.0};
  // For the default boresight (0, 0, 1) the product is (1, 0, 0), so the roll axis is simply
  // XAXIS. For (1, 0, 0) it is (0, 0, -1), and the roll axis becomes ZAXIS reversed.
  YRKComputeCrossProduct(y, b, reference);
  YRKNormaliseVector(reference);
  for (int i = 0; i < 3; ++i)
    roll[i] = reference[0] * p[PH_FD_XAXIS].value[i] + reference[1] * p[PH_FD_YAXIS].value[i] +
              reference[2] * p[PH_FD_ZAXIS].value[i];
  YRKNormaliseVector(roll);
  // Both vectors are written even when the result is false, so callers must look at the result
  // before using them.
  return !isNull(reference) && !isNull(roll);
}

void PHApplyVOXAFDSlew(const IRVOXAFDBlock_t* block) {
  const PHFDParam_t* p = block->param;
  for (int i = IRNrOfPointingRequests - 1; i >= 0; --i) {
    IRTimelineEntry_s* entry = IRPointingRequest[i];
    // An END entry is passed over because the slew belongs to the request that was started.
    // Without a start request in the list the SLEW block has no effect.
    if (entry == nullptr || entry->entryKind != IR_POINTING_ENTRY || entry->pointingDef == nullptr ||
        entry->pointingDef->requestKind == IR_POINTING_END)
      continue;
    PTRRequest_t& request = entry->pointingDef->request;
    if (p[PH_FD_MOTION].given != 0) request.slewPath = p[PH_FD_MOTION].code;
    const bool initial = p[PH_FD_INIT_TIME_FIXED].given != 0 && p[PH_FD_INIT_TIME_FIXED].code != 0;
    const bool final = p[PH_FD_FINAL_TIME_FIXED].given != 0 && p[PH_FD_FINAL_TIME_FIXED].code != 0;
    // Both ends fixed or neither gives a smooth slew. Only the initial time fixed means slewing at
    // once, only the final one means slewing just before the next request.
    if (initial == final) {
      request.slewPolicy = PH_SLEW_SMOOTH;
    } else {
      request.slewPolicy = initial ? PH_SLEW_IMMEDIATE : PH_SLEW_BEFORE_NEXT;
    }
    // The slew's estimator has a field of its own, so the one given for the request itself is
    // preserved.
    if (p[PH_FD_USED_ESTIMATOR].given != 0) request.fdField[PH_FD_FIELD_SLEW_ESTIMATOR] = p[PH_FD_USED_ESTIMATOR].code;
    return;
  }
}

bool PHConvertVOXAFDBlock(IRVOXAFDBlock_t* block, const IRFileLevelInfo_t* file) {
  IRTimelineEntry_s* entry = block->entry;
  const bool sameBase = PHFDSameTimeBase(block);
  if (!setTime(entry, block->start, file)) return false;
  IRPointingDef_t* pointing = entry->pointingDef;
  // The entry may arrive with a pointing definition, which is then reused; a new one is zeroed so
  // that the pointers in it can be freed.
  if (pointing == nullptr) {
    pointing = static_cast<IRPointingDef_t*>(IR_ALLOCATE(sizeof(IRPointingDef_t)));
    if (pointing == nullptr) return false;
    *pointing = IRPointingDef_t{};
    entry->pointingDef = pointing;
  }
  // A converted request belongs to no experiment.
  IRFreeSafeMemory(reinterpret_cast<void**>(&pointing->experiment));
  pointing->experimentGiven = 0;
  entry->entryKind = IR_POINTING_ENTRY;
  pointing->requestKind = IR_POINTING_START;
  // With start and end on different bases no duration exists. It stays 0 and not given, and the
  // separate END entry marks the end instead.
  pointing->durationGiven = sameBase ? 1 : 0;
  pointing->duration = sameBase ? PHFDDuration(block) : 0.0;
  PTRRequest_t* request = &pointing->request;
  // Resets the whole request, so everything below, times included, has to be set after it.
  PHInitRequest(request);
  if (block->start.isEvent == 0) {
    request->startTime = block->start.time;
    // Both times being absolute implies a common base, so the duration computed above is valid
    // here.
    if (block->end.isEvent == 0) {
      request->endTime = block->end.time;
      request->duration = pointing->duration;
      request->durationGiven = 1;
    }
  }
  TypeFields(block, request).set();
  commonFields(block, request);
  if (request->mode == PTR_MODE_INERT && YRKCompareLabels(request->inertialObject, "EARTH") &&
      request->inertialTargetKind == 2 && request->rwZeroCrossingAllowed == 2)
    IR_ERROR("RW zero crossing not allowed on Earth pointing");
  // Points and END entry are clones of the block's entry, so its time, request and duration must
  // be complete by now.
  if (!mosaicEntries(block)) return false;
  if (!sameBase && !endEntry(block, file)) return false;
  // Stands last because it changes a request outside this block: a conversion that fails earlier
  // leaves the predecessor as it was.
  joinPrevious(entry);
  return true;
}
