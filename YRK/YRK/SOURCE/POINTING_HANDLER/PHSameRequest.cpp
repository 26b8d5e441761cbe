// Whether two requests describe the same pointing, and the info line that
// names a request in the sequence messages.
#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHSequence.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Decides whether two pointing requests are the same and words the sequence errors.
// PHCheckIfSameRequest settles mode, END and mosaic cases first, then joins the group comparisons
// with &&, so the first group that differs ends the work. Values are compared exactly, without a
// tolerance. PHReportSequenceFault picks its texts by fault code and has PHReportRequestInfo print
// one line for each request involved.
bool vectorsEqual(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// When neither label is given the texts are not looked at, so leftovers in an unused field cannot
// make two requests differ.
bool labelsEqual(YRKBool_t givenA, const char* a, YRKBool_t givenB, const char* b) {
  return givenA == givenB && (givenA == 0 || YRKCompareLabels(a, b));
}

bool optionalVectorsEqual(YRKBool_t givenA, const double* a, YRKBool_t givenB, const double* b) {
  return givenA == givenB && (givenA == 0 || vectorsEqual(a, b));
}

// Two absent values match whatever is stored, so 5 and 7 are equal when neither is given, while a
// given 5 differs from an absent 5.
bool optionalRealsEqual(YRKBool_t givenA, double a, YRKBool_t givenB, double b) {
  return givenA == givenB && (givenA == 0 || a == b);
}

// The axis vector counts only for the USER axis. The science case has no such guard: its value is
// compared even when neither request gives one, so both must then hold the same default.
bool generalEqual(const PTRRequest_t& a, const PTRRequest_t& b) {
  return labelsEqual(a.groupTagGiven, a.groupTag, b.groupTagGiven, b.groupTag) &&
         a.scienceCaseGiven == b.scienceCaseGiven && a.scienceCase == b.scienceCase &&
         a.pointingAxis == b.pointingAxis &&
         (a.pointingAxis != PH_AXIS_USER || vectorsEqual(a.pointingAxisVector, b.pointingAxisVector)) &&
         labelsEqual(a.objectToBePointedGiven, a.objectToBePointed, b.objectToBePointedGiven, b.objectToBePointed) &&
         optionalVectorsEqual(a.upVectorGiven, a.upVector, b.upVectorGiven, b.upVector) &&
         labelsEqual(a.refBodyGiven, a.refBody, b.refBodyGiven, b.refBody);
}

// Looks only at the mode of a, so the caller must already have found both modes equal. Each case
// then checks the target kind before reading the fields that belong to that kind.
bool targetEqual(const PTRRequest_t& a, const PTRRequest_t& b) {
  switch (a.mode) {
    case PTR_MODE_INERT:
      if (a.inertialTargetKind != b.inertialTargetKind) return false;
      if (a.inertialTargetKind == 0) return a.inertialRa == b.inertialRa && a.inertialDec == b.inertialDec;
      if (a.inertialTargetKind == 1) return vectorsEqual(a.inertialVector, b.inertialVector);
      return YRKCompareLabels(a.inertialObject, b.inertialObject);
    case PTR_MODE_NADIR:
      if (a.nadirOffsetKind != b.nadirOffsetKind) return false;
      if (a.nadirOffsetKind == 1) return a.positionAngle == b.positionAngle && a.offsetAngle == b.offsetAngle;
      // Kind 2 compares the offset vector; with a kind other than 1 or 2 there is nothing more to
      // compare and the targets match.
      return a.nadirOffsetKind != 2 || vectorsEqual(a.offsetVector, b.offsetVector);
    case PTR_MODE_TRACK:
      if (a.trackTargetKind != b.trackTargetKind) return false;
      if (a.trackTargetKind == 2) return YRKCompareLabels(a.trackObject, b.trackObject);
      // Kind 0 places the point by radius and the remaining kind by height, so only the one in use
      // is compared.
      return a.trackLatitude == b.trackLatitude && a.trackLongitude == b.trackLongitude &&
             (a.trackTargetKind == 0 ? a.trackRadius == b.trackRadius : a.trackHeight == b.trackHeight);
    case PTR_MODE_LIMB:
      // The height applies to every limb kind and is therefore tested before the split by kind.
      if (a.limbKind != b.limbKind || a.limbHeight != b.limbHeight) return false;
      switch (a.limbKind) {
        case 0:
          return a.limbLatitude == b.limbLatitude && a.node == b.node;
        case 1:
          return YRKCompareLabels(a.limbObject, b.limbObject) && a.node == b.node;
        case 2:
          return a.limbPositionAngle == b.limbPositionAngle && a.limbPosition == b.limbPosition;
        default:
          return a.limbAngle == b.limbAngle && a.angleType == b.angleType;
      }
    // The other modes have no target fields to compare here, so the remaining groups decide.
    default:
      return true;
  }
}

// These fields have no given flags, so values left at their defaults take part in the comparison
// too.
bool offsetsEqual(const PTRRequest_t& a, const PTRRequest_t& b) {
  return a.pitch == b.pitch && a.yaw == b.yaw && a.alongTrackAngle == b.alongTrackAngle &&
         a.crossTrackAngle == b.crossTrackAngle && a.alongScAngle == b.alongScAngle &&
         a.crossScAngle == b.crossScAngle && a.alongTrackDistance == b.alongTrackDistance &&
         a.crossTrackDistance == b.crossTrackDistance && YRKCompareLabels(a.crossTrackLandmark, b.crossTrackLandmark);
}

bool rollEqual(const PTRRequest_t& a, const PTRRequest_t& b) {
  if (a.rollMode != b.rollMode) return false;
  if (a.rollMode == PH_ROLL_ALIGN_X_EAST) return a.angleXEast == b.angleXEast;
  // Apart from ALIGN_X_EAST, handled above, only USER_ROLL has parameters; for the others an equal
  // roll mode is enough.
  if (a.rollMode != PH_ROLL_USER_ROLL) return true;
  return optionalVectorsEqual(a.refAxisGiven, a.refAxis, b.refAxisGiven, b.refAxis) &&
         labelsEqual(a.refObjectGiven, a.refObject, b.refObjectGiven, b.refObject) &&
         a.rollAxisRaDecGiven == b.rollAxisRaDecGiven &&
         (a.rollAxisRaDecGiven == 0 || (a.rollAxisRa == b.rollAxisRa && a.rollAxisDec == b.rollAxisDec)) &&
         optionalVectorsEqual(a.rollAxisGiven, a.rollAxis, b.rollAxisGiven, b.rollAxis);
}

bool optionsEqual(const PTRRequest_t& a, const PTRRequest_t& b) {
  // The four spiral values count only when both requests have a spiral.
  const bool spiral = a.spiralGiven == b.spiralGiven &&
                      (a.spiralGiven == 0 || (a.spiralRadius == b.spiralRadius && a.spiralSpacing == b.spiralSpacing &&
                                              a.spiralSlewRate == b.spiralSlewRate &&
                                              a.spiralOrientation == b.spiralOrientation));
  return a.gsepVersionGiven == b.gsepVersionGiven && (a.gsepVersionGiven == 0 || a.gsepVersion == b.gsepVersion) &&
         spiral &&
         optionalRealsEqual(a.inertialiseOffsetGiven, a.inertialiseOffset, b.inertialiseOffsetGiven,
                            b.inertialiseOffset) &&
         a.slewPolicy == b.slewPolicy && optionalRealsEqual(a.slewRateGiven, a.slewRate, b.slewRateGiven, b.slewRate) &&
         optionalRealsEqual(a.slewAccGiven, a.slewAcc, b.slewAccGiven, b.slewAcc) && a.frame == b.frame &&
         a.north == b.north && a.flagComms == b.flagComms && a.hga == b.hga && a.ecliptic == b.ecliptic &&
         a.yDirection == b.yDirection && a.slewPath == b.slewPath;
}

bool flightDynamicsEqual(const PTRRequest_t& a, const PTRRequest_t& b) {
  // Reduced to allowed or not allowed, so an unset value and an explicit FALSE are treated as
  // equal.
  const bool zeroCrossing = (a.rwZeroCrossingAllowed == PH_TRUE) == (b.rwZeroCrossingAllowed == PH_TRUE);
  bool fields = true;
  // Compares elements 1 to 4; element 0 takes no part.
  for (int i = 1; i < 5; ++i) fields = fields && a.fdField[i] == b.fdField[i];
  return a.thermalCondition == b.thermalCondition && zeroCrossing && fields;
}

}  // namespace

// Returns 1 for the same pointing and 0 otherwise. Both pointers are read at once and must not be
// null.
int PHCheckIfSameRequest(const PTRRequest_t* a, IRPointingType_t kindA, const PTRRequest_t* b,
                         IRPointingType_t kindB) {
  if (a->mode != b->mode) return 0;
  // An END matches on its mode alone, whatever its other parameters. This stands before the mosaic
  // test, so an END can also match a mosaic or derived request of the same mode.
  if (kindA == IR_POINTING_END || kindB == IR_POINTING_END) return 1;
  // Mosaic points and derived pointings are never folded with another request.
  if (a->mosaicType != 0 || b->mosaicType != 0 || a->derivedPointingGiven != 0 || b->derivedPointingGiven != 0)
    return 0;
  const bool same = generalEqual(*a, *b) && targetEqual(*a, *b) && offsetsEqual(*a, *b) && rollEqual(*a, *b) &&
                    optionsEqual(*a, *b) && flightDynamicsEqual(*a, *b);
  return same ? 1 : 0;
}

// The entry needs both its time entry and its pointing definition, since both are read without a
// test.
void PHReportRequestInfo(const char* what, const IRTimelineEntry_s* entry) {
  char time[88];
  YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 0, 1, time, entry->timeEntry->time);
  const IRPointingDef_t* pointing = entry->pointingDef;
  std::string line = std::string(what) + ": " + PHGetModeLabel(pointing->request.mode) + " at " + time;
  if (pointing->durationGiven != 0) {
    char duration[64];
    // %g keeps six significant digits: 3600 prints as 3600, but 1234567 as 1.23457e+06.
    std::snprintf(duration, sizeof duration, " (duration %g [seconds])", pointing->duration);
    line += duration;
  }
  IR_NOTE("%s", line.c_str());
}

// A request without an experiment equals one that names the centre's label explicitly, and two
// requests without one match each other.
bool PHSameExperiment(const IRPointingDef_t* a, const IRPointingDef_t* b) {
  const char* soc = CRGetSOCLabel();
  return YRKCompareLabels(a->experimentGiven != 0 ? a->experiment : soc, b->experimentGiven != 0 ? b->experiment : soc);
}

double PHEntryTime(const IRTimelineEntry_s* entry) { return entry->timeEntry->time; }

// previous may be null only for the faults that report START and END lines, and not for
// PH_EXPERIMENTS_DIFFER, which reads its pointing.
void PHReportSequenceFault(PHSequenceFault_t fault, int trace, const IRTimelineEntry_s* previous,
                           const IRTimelineEntry_s* entry) {
  struct Texts {
    const char* error;
    const char* notes[2];
    bool startFirst;  // the lines name the START and END requests, else the current and previous ones
  };
  // Indexed by the fault code, so the rows must keep the order of PHSequenceFault_t: PH_SAME_START
  // is 4 and takes the fifth row.
  static const Texts kTexts[] = {
      {"Pointing END not allowed at start of file", {"First pointing of file must be START request", nullptr}, true},
      {"Pointing END incompatible with pointing START", {"START of request has different pointing mode", nullptr}, true},
      {"Explicit pointing END not allowed here",
       {"Previous request has DURATION already defined", "or an explicit pointing request END specified"},
       true},
      {"Pointing START/END experiments incompatible", {nullptr, nullptr}, true},
      {"Invalid pointing start time",
       {"Start time of current pointing request same", "as start time of previous pointing request"},
       false},
      {"Invalid pointing start time",
       {"Start time of current pointing request inside", "execution window of previous pointing request"},
       false}};
  const Texts& texts = kTexts[fault];
  IRReportErrorString(YRK_SEVERITY_ERROR, trace, "%s", texts.error);
  for (const char* note : texts.notes)
    if (note != nullptr) IR_NOTE("%s", note);
  // The notes of this row are null because the text needs the two experiment names, which are
  // filled in here.
  if (fault == PH_EXPERIMENTS_DIFFER) {
    const char* soc = CRGetSOCLabel();
    const IRPointingDef_t* start = previous->pointingDef;
    const IRPointingDef_t* end = entry->pointingDef;
    IR_NOTE("START experiment %s END experiment %s", start->experimentGiven != 0 ? start->experiment : soc,
            end->experimentGiven != 0 ? end->experiment : soc);
  }
  if (!texts.startFirst) {
    PHReportRequestInfo("Current request", entry);
    PHReportRequestInfo("Previous request", previous);
    return;
  }
  // An END with no request before it has no START to show, so only the END line is printed.
  if (previous != nullptr) PHReportRequestInfo("START request", previous);
  PHReportRequestInfo("END request", entry);
}
