// A pointing statement read into the pointing definition of its entry: mode
// and kind from the keyword, checked parameters applied, fields of view named
// as objects resolved, the mode's target filled, pitch and yaw folded into the
// axis, and a raster handed to the expansion.
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHRequest.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

bool keywordError(const IRSyntaxItem_t* keyword, const char* format) {
  IRSetExplicitLineNumber(keyword->lineNumber);
  IR_ERROR(format, keyword->text);
  return false;
}

bool keywordValid(const IRSyntaxItem_t* keyword) {
  if (keyword->isLabel == 0) return keywordError(keyword, "Invalid (non-label) item %s");
  if (!YRKCheckIfID(keyword->text)) return keywordError(keyword, "Invalid identifier %s");
  if (keyword->hasValue != 0) return keywordError(keyword, "No value allowed for item %s");
  if (keyword->hasUnit != 0) return keywordError(keyword, "No unit allowed for item %s");
  if (keyword->rawEng != IR_RAW_ENG_NONE) return keywordError(keyword, "RAW|ENG not allowed for item %s");
  if (keyword->isFixed != 0) return keywordError(keyword, "FIXED not allowed for item %s");
  return true;
}

bool endsWith(const char* text, size_t length, const char* suffix) {
  const size_t suffixLength = std::strlen(suffix);
  return length >= suffixLength && YRKCompareLabels(text + length - suffixLength, suffix);
}

// The mode and kind of a keyword: "_START" cut, else "_END" cut for an END.
PTRMode_t parseKeyword(const char* keyword, IRPointingType_t* kind) {
  char mode[IR_TEXT_SIZE];
  YRKSafeStrCopy(mode, sizeof mode, keyword);
  const size_t length = std::strlen(mode);
  *kind = IR_POINTING_START;
  if (endsWith(mode, length, "_START")) {
    mode[length - std::strlen("_START")] = '\0';
  } else if (endsWith(mode, length, "_END")) {
    mode[length - std::strlen("_END")] = '\0';
    *kind = IR_POINTING_END;
  }
  const PTRMode_t found = PHGetModeOfLabel(mode);
  if (found == 0) IR_ERROR("Invalid pointing mode %s", mode);
  return found;
}

class Reader {
 public:
  Reader(PTRRequest_t* request, const YRKBool_t* given, const PHParamValue_t* values)
      : r_(request), given_(given), values_(values) {}

  bool has(int id) const { return given_[id] != 0; }
  double real(int id) const { return values_[id].real; }
  int code(int id) const { return values_[id].enumCode; }
  int code(int id, int absent) const { return has(id) ? code(id) : absent; }

  void vector(int first, double* target) const {
    for (int i = 0; i < 3; ++i) target[i] = real(first + i);
  }
  void text(int id, char* target) const { YRKSafeStrCopy(target, PTR_LABEL_SIZE, values_[id].text); }
  void flag(int id, YRKBool_t* given, char* target) const {
    *given = has(id) ? 1 : 0;
    if (has(id)) text(id, target);
  }
  void flagged(int id, int* target, YRKBool_t* fixed) const {
    if (!has(id)) return;
    *target = code(id);
    *fixed = values_[id].fixed;
  }

  // The parameters 1 to 50, each into its field.
  void general(const IRFileLevelInfo_t* level) {
    r_->observationGiven = has(PH_OBSERVATION) ? 1 : 0;
    r_->observation = values_[PH_OBSERVATION].integer;
    flag(PH_GROUP_TAG, &r_->groupTagGiven, r_->groupTag);
    r_->scienceCaseGiven = has(PH_SCIENCE_CASE) ? 1 : 0;
    r_->scienceCase = values_[PH_SCIENCE_CASE].integer;
    r_->pointingAxis = code(PH_POINTING_AXIS, PH_AXIS_Z);
    if (has(PH_POINTING_AXIS_X)) vector(PH_POINTING_AXIS_X, r_->pointingAxisVector);
    r_->pointingAxisRa = real(PH_POINTING_AXIS_RA);
    r_->pointingAxisDec = real(PH_POINTING_AXIS_DEC);
    flag(PH_OBJECT_TO_BE_POINTED, &r_->objectToBePointedGiven, r_->objectToBePointed);
    r_->upVectorGiven = has(PH_UP_VECTOR_X) ? 1 : 0;
    if (has(PH_UP_VECTOR_X)) vector(PH_UP_VECTOR_X, r_->upVector);
    flag(PH_REF_BODY, &r_->refBodyGiven, r_->refBody);
    if (has(PH_PITCH)) r_->pitch = real(PH_PITCH);
    if (has(PH_YAW)) r_->yaw = real(PH_YAW);
    const int offTrack[] = {PH_ALONG_TRACK_ANGLE, PH_CROSS_TRACK_ANGLE,    PH_ALONG_SC_ANGLE,
                            PH_CROSS_SC_ANGLE,    PH_ALONG_TRACK_DISTANCE, PH_CROSS_TRACK_DISTANCE};
    double* offTrackField[] = {&r_->alongTrackAngle, &r_->crossTrackAngle,    &r_->alongScAngle,
                               &r_->crossScAngle,    &r_->alongTrackDistance, &r_->crossTrackDistance};
    for (int i = 0; i < 6; ++i)
      if (has(offTrack[i])) *offTrackField[i] = real(offTrack[i]);
    if (has(PH_CROSS_TRACK_LM)) text(PH_CROSS_TRACK_LM, r_->crossTrackLandmark);
    r_->rollMode = code(PH_ROLL_MODE, PH_ROLL_POWER_OPTIMISED);
    r_->refAxisGiven = has(PH_REF_AXIS_X) ? 1 : 0;
    if (has(PH_REF_AXIS_X)) vector(PH_REF_AXIS_X, r_->refAxis);
    flag(PH_REF_OBJECT, &r_->refObjectGiven, r_->refObject);
    r_->rollAxisRaDecGiven = has(PH_ROLL_AXIS_RA) ? 1 : 0;
    r_->rollAxisRa = real(PH_ROLL_AXIS_RA);
    r_->rollAxisDec = real(PH_ROLL_AXIS_DEC);
    r_->rollAxisGiven = has(PH_ROLL_AXIS_X) ? 1 : 0;
    if (has(PH_ROLL_AXIS_X)) vector(PH_ROLL_AXIS_X, r_->rollAxis);
    r_->angleXEast = real(PH_ANGLE_X_EAST);
    // "DEFAULT" leaves the version not given.
    if (has(PH_GSEP_VERSION) && values_[PH_GSEP_VERSION].integer != -1) {
      r_->gsepVersionGiven = 1;
      r_->gsepVersion = values_[PH_GSEP_VERSION].integer;
    }
    r_->inertialiseOffsetGiven = has(PH_INERTIALISE_OFFSET) ? 1 : 0;
    r_->inertialiseOffset = real(PH_INERTIALISE_OFFSET);
    r_->slewPolicy = code(PH_SLEW_POLICY, PH_SLEW_BEFORE_NEXT);
    r_->slewRateGiven = has(PH_SLEW_RATE) ? 1 : 0;
    r_->slewRate = real(PH_SLEW_RATE);
    r_->slewAccGiven = has(PH_SLEW_ACC) ? 1 : 0;
    r_->slewAcc = real(PH_SLEW_ACC);
    r_->frame = code(PH_FRAME, 0);
    flagged(PH_NORTH, &r_->north, &r_->northFixed);
    flagged(PH_FLAGCOMMS, &r_->flagComms, &r_->flagCommsFixed);
    flagged(PH_HGA, &r_->hga, &r_->hgaFixed);
    flagged(PH_ECLIPTIC, &r_->ecliptic, &r_->eclipticFixed);
    flagged(PH_YDIR, &r_->yDirection, &r_->yDirectionFixed);
    r_->slewPath = code(PH_SLEW_PATH, 0);
    if (has(PH_MOSAIC_TYPE)) {
      r_->mosaicType = level->mosaicState;
      r_->mosaicPointNumber = level->mosaicPointCounter;
      r_->thermalCondition = level->mosaicThermalCondition;
    }
    r_->mtlCommandsGiven = has(PH_NR_OF_MTL_COMMANDS) ? 1 : 0;
    r_->nrOfMtlCommands = values_[PH_NR_OF_MTL_COMMANDS].integer;
    if (has(PH_THERMAL_CONDITION) && level->mosaicState == PH_MOSAIC_NONE)
      r_->thermalCondition = code(PH_THERMAL_CONDITION);
    if (has(PH_POINTING_AXIS_RA) && has(PH_POINTING_AXIS_DEC)) {
      r_->pointingAxisFromRaDec = 1;
      YRKRADECToXYZ(r_->pointingAxisVector, r_->pointingAxisRa, r_->pointingAxisDec);
    }
  }

  // Fields of view named as the object to be pointed or the reference object.
  void fieldsOfView(const IRPointingDef_t* definition) {
    const YRKBool_t hasExperiment = definition->experimentGiven;
    const char* experiment = definition->experiment;
    if (r_->objectToBePointedGiven != 0) {
      const DRFOV_t* fov = PHGetFOV(hasExperiment, experiment, r_->objectToBePointed);
      if (fov != nullptr && !nullVector(fov->lookAt)) {
        r_->pointingAxis = PH_AXIS_USER;
        for (int i = 0; i < 3; ++i) r_->pointingAxisVector[i] = fov->lookAt[i];
        r_->objectToBePointedGiven = 0;
      }
    }
    if (r_->refObjectGiven != 0) {
      const DRFOV_t* fov = PHGetFOV(hasExperiment, experiment, r_->refObject);
      if (fov != nullptr && !nullVector(fov->upVector)) {
        for (int i = 0; i < 3; ++i) r_->refAxis[i] = fov->upVector[i];
        r_->refAxisGiven = 1;
        r_->refObjectGiven = 0;
      }
    }
  }

  void target(bool xrbOrKib) {
    switch (r_->mode) {
      case PTR_MODE_INERT:
        if (has(PH_RA) && has(PH_DEC)) {
          r_->inertialTargetKind = 0;
          r_->inertialRa = real(PH_RA);
          r_->inertialDec = real(PH_DEC);
        } else if (has(PH_INERT_X)) {
          r_->inertialTargetKind = 1;
          vector(PH_INERT_X, r_->inertialVector);
        } else {
          r_->inertialTargetKind = 2;
          text(PH_OBJECT, r_->inertialObject);
        }
        break;
      case PTR_MODE_NADIR:
        nadir(xrbOrKib);
        break;
      case PTR_MODE_TRACK:
        if (has(PH_LATITUDE) && has(PH_LONGITUDE)) {
          r_->trackTargetKind = has(PH_RADIUS) ? 0 : 1;
          r_->trackLatitude = real(PH_LATITUDE);
          r_->trackLongitude = real(PH_LONGITUDE);
          r_->trackRadius = real(PH_RADIUS);
          r_->trackHeight = has(PH_HEIGHT) ? real(PH_HEIGHT) : 0.0;
        } else {
          r_->trackTargetKind = 2;
          text(PH_OBJECT, r_->trackObject);
        }
        break;
      case PTR_MODE_LIMB:
        limb();
        break;
      default:
        break;
    }
  }

  void nadir(bool xrbOrKib) {
    if (has(PH_POSITION_ANGLE) && has(PH_OFFSET_ANGLE)) {
      r_->nadirOffsetKind = 1;
      r_->positionAngle = real(PH_POSITION_ANGLE);
      r_->offsetAngle = real(PH_OFFSET_ANGLE);
    } else if (has(PH_OFFSET_X)) {
      r_->nadirOffsetKind = 2;
      vector(PH_OFFSET_X, r_->offsetVector);
    } else {
      r_->nadirOffsetKind = 0;
    }
    if (!PHAnyGiven(given_, PH_POSITION_ANGLE, PH_OFFSET_Z) && !has(PH_ROLL_MODE) && xrbOrKib)
      r_->rollMode = PH_ROLL_ALIGN_CAMERA;
  }

  void limb() {
    if (has(PH_LATITUDE)) {
      r_->limbKind = 0;
      r_->limbLatitude = real(PH_LATITUDE);
    } else if (has(PH_OBJECT)) {
      r_->limbKind = 1;
      text(PH_OBJECT, r_->limbObject);
    } else if (has(PH_POSITION_ANGLE)) {
      r_->limbKind = 2;
      r_->limbPositionAngle = real(PH_POSITION_ANGLE);
      r_->limbPosition = code(PH_LIMB_POSITION, 0);
    } else if (has(PH_LIMB_POSITION)) {
      r_->limbKind = 2;
      r_->limbPositionAngle = 0.0;
      r_->limbPosition = code(PH_LIMB_POSITION);
    } else {
      r_->limbKind = 3;
      r_->limbAngle = real(PH_LIMB_ANGLE);
      r_->angleType = code(PH_ANGLE_TYPE, 0);
      if (!has(PH_ROLL_MODE)) r_->rollMode = PH_ROLL_ALIGN_LIMB;
    }
    r_->node = code(PH_NODE, 0);
    r_->limbHeight = has(PH_HEIGHT) ? real(PH_HEIGHT) : 0.0;
  }

  // Spiral, derived pointing and reaction-wheel zero crossing.
  void scans() {
    r_->spiralGiven = PHAnyGiven(given_, PH_SPIRAL_RADIUS, PH_SPIRAL_ORIENTATION) ? 1 : 0;
    if (has(PH_SPIRAL_RADIUS)) r_->spiralRadius = real(PH_SPIRAL_RADIUS);
    if (has(PH_SPIRAL_SPACING)) r_->spiralSpacing = real(PH_SPIRAL_SPACING);
    if (has(PH_SPIRAL_SLEW_RATE)) r_->spiralSlewRate = real(PH_SPIRAL_SLEW_RATE);
    r_->spiralOrientation = code(PH_SPIRAL_ORIENTATION, 0);
    r_->derivedPointingGiven = PHAnyGiven(given_, PH_DER_TREF_0, PH_DER_ANG3D_END) ? 1 : 0;
    r_->derivedRefTime0Given = has(PH_DER_TREF_0) ? 1 : 0;
    r_->derivedRefTime0 = real(PH_DER_TREF_0);
    r_->derivedRefTime1Given = has(PH_DER_TREF_1) ? 1 : 0;
    r_->derivedRefTime1 = real(PH_DER_TREF_1);
    for (int n = 0; n < 3; ++n) {
      const int first = PH_DER_AXIS1_X + PH_DER_PARAMS_PER_ROTATION * n;
      PTRDerivedRotation_t& rotation = r_->derivedRotation[n];
      if (has(first)) vector(first, rotation.axis);
      YRKBool_t* angleGiven[] = {&rotation.startAngleGiven, &rotation.endAngleGiven, &rotation.startRateGiven,
                                 &rotation.endRateGiven};
      double* angle[] = {&rotation.startAngle, &rotation.endAngle, &rotation.startRate, &rotation.endRate};
      for (int k = 0; k < 4; ++k) {
        const int id = first + PH_DER_ANGLE_OFFSET + k;
        *angleGiven[k] = has(id) ? 1 : 0;
        if (has(id)) {
          *angle[k] = real(id);
          rotation.anglesGiven = 1;
        }
      }
    }
    r_->rwZeroCrossingAllowed = code(PH_RW_ZERO_CRS_ALLOWED, 0);
    r_->rwZeroCrossingException = code(PH_RW_ZERO_CRS_EXCEPTION, 0);
  }

  bool raster(PHRaster_t* raster) const {
    if (!PHAnyGiven(given_, PH_RASTER_WIDTH_POINTS, PH_RASTER_OBSERVATION)) return false;
    raster->widthPoints = values_[PH_RASTER_WIDTH_POINTS].integer;
    raster->heightPoints = values_[PH_RASTER_HEIGHT_POINTS].integer;
    raster->widthStart = real(PH_RASTER_WIDTH_START);
    raster->heightStart = real(PH_RASTER_HEIGHT_START);
    raster->widthDelta = real(PH_RASTER_WIDTH_DELTA);
    raster->heightDelta = real(PH_RASTER_HEIGHT_DELTA);
    raster->mode = code(PH_RASTER_MODE, PH_RASTER_PITCH_YAW);
    raster->path = code(PH_RASTER_PATH, PH_PATH_WIDTH_HEIGHT);
    raster->slewTime = real(PH_RASTER_SLEW_TIME);
    raster->jumpTime = has(PH_RASTER_JUMP_TIME) ? real(PH_RASTER_JUMP_TIME) : raster->slewTime;
    YRKSafeStrCopy(raster->observationFile, sizeof raster->observationFile,
                   has(PH_RASTER_OBSERVATION) ? values_[PH_RASTER_OBSERVATION].text : "");
    return true;
  }

  // Pitch and yaw are folded into the axis when PITCH_YAW_BEFORE_ROLL is TRUE,
  // or when the power-optimised setting is on and the statement does not say.
  bool conversionWanted() const {
    if (has(PH_PITCH_YAW_BEFORE_ROLL)) return code(PH_PITCH_YAW_BEFORE_ROLL) == PH_TRUE;
    return CRGetYRKBooleanSetting(PITCH_YAW_POW_OPT) != 0;
  }

 private:
  static bool nullVector(const double* v) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

  PTRRequest_t* r_;
  const YRKBool_t* given_;
  const PHParamValue_t* values_;
};

// A tilt that cannot be built around the pointing axis is refused rather than
// delivered as a null or untilted axis.
int refuseTilt(const char* keyword) {
  char name[IR_TEXT_SIZE];
  PHRequestName(keyword, name, sizeof name);
  IR_ERROR("PITCH|YAW not possible for pointing %s", name);
  IR_NOTE("No UP_VECTOR or reference axis across the pointing axis");
  return 0;
}

}  // namespace

void PHInitRequest(PTRRequest_t* request) {
  std::memset(static_cast<void*>(request), 0, sizeof *request);
  request->slewPolicy = PH_SLEW_BEFORE_NEXT;
  for (int n = 0; n < 3; ++n) request->derivedRotation[n].axis[n] = 1.0;
  request->fdField[PH_FD_FIELD_ESTIMATOR] = 1;
  request->fdField[PH_FD_FIELD_SLEW_ESTIMATOR] = 1;
}

DRFOV_t* PHGetFOV(YRKBool_t experimentGiven, const char* experiment, const char* label) {
  if (experimentGiven != 0) return DRGetFOVL(experiment, label);
  DRFOV_t* found = nullptr;
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    const DRExperiment_t* description = DRGetExperiment(e);
    for (int f = 0; f < DRGetNrOfFOVs(description); ++f) {
      DRFOV_t* fov = DRGetFOV(description, f);
      if (!YRKCompareLabels(fov->label, label)) continue;
      if (found != nullptr) return nullptr;
      found = fov;
    }
  }
  return found;
}

int PointingHandlerGetRequest(int index, IRSyntaxItem_t** items, IRTimelineEntry_s* entry, int* expanded) {
  *expanded = 0;
  IRPointingDef_t* definition = entry->pointingDef;
  PTRRequest_t* request = &definition->request;
  PHInitRequest(request);
  const IRSyntaxItem_t* keyword = items[index];
  if (!keywordValid(keyword)) return 0;
  IRPointingType_t kind = IR_POINTING_START;
  const PTRMode_t mode = parseKeyword(keyword->text, &kind);
  if (mode == 0) return 0;
  definition->requestKind = kind;
  request->mode = mode;
  YRKBool_t given[PH_NR_OF_PARAMETERS];
  PHParamValue_t values[PH_NR_OF_PARAMETERS] = {};
  if (PHCheckParameters(index, items, mode, kind, given, values, entry) == 0) return 0;
  if (kind == IR_POINTING_END) return 1;
  const bool xrbOrKib =
      CRGetYRKBooleanSetting(USE_XRB_PTR_FORMAT) != 0 || CRGetYRKBooleanSetting(USE_KIB_PTR_FORMAT) != 0;
  Reader reader(request, given, values);
  reader.general(IRGetCurrentFileLevel());
  reader.fieldsOfView(definition);
  reader.target(xrbOrKib);
  PHRaster_t raster = {};
  const bool hasRaster = reader.raster(&raster);
  reader.scans();
  const bool convert = reader.conversionWanted();
  if (!hasRaster) {
    if (convert && (request->pitch != 0.0 || request->yaw != 0.0) && PHConvertPitchYaw(request) == 0)
      return refuseTilt(keyword->text);
    return 1;
  }
  if (convert && raster.mode == PH_RASTER_PITCH_YAW && PHCanConvertPitchYaw(request) == 0)
    return refuseTilt(keyword->text);
  PHExpandRaster(entry, &raster, convert ? 1 : 0);
  *expanded = 1;
  return 1;
}

int PointingHandlerGetMaxNrOfPars() { return PH_NR_OF_PARAMETERS; }
