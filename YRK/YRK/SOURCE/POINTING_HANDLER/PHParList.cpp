// A pointing definition listed back as (name, value) pairs, so that a writer
// can put the request into a timeline again. What reading sets by itself (an
// implied roll mode) and what expansion made (raster values, mosaic numbers,
// flight-dynamics fields) is left out.
#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHParameters.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Value kinds of the description reader's value record.
enum { kInteger = 4, kReal = 5, kString = 7, kText = 8 };

// Appends pairs to the caller's arrays through PHAddParameter. The helpers differ only in which
// field of the value they fill; the parameter's definition, not the helper, decides how that field
// is written, so the helper must fit the type of the identifier. The arrays stay the caller's.
class Lister {
 public:
  Lister(char names[][PTR_LABEL_SIZE], DRParamValue_t* values, int* count)
      : names_(names), values_(values), count_(count) {}

  void real(int id, double value) {
    PHParamValue_t v = {};
    v.real = value;
    add(id, v);
  }
  void integer(int id, int value) {
    PHParamValue_t v = {};
    v.integer = value;
    add(id, v);
  }
  void text(int id, const char* value) {
    PHParamValue_t v = {};
    YRKSafeStrCopy(v.text, sizeof v.text, value);
    add(id, v);
  }
  void code(int id, int value, YRKBool_t fixed = 0) {
    PHParamValue_t v = {};
    v.enumCode = value;
    v.fixed = fixed;
    add(id, v);
  }
  // The three components must have consecutive identifiers in x, y, z order, since only the first
  // one is passed.
  void vector(int first, const double* v) {
    for (int i = 0; i < 3; ++i) real(first + i, v[i]);
  }
  void realIf(bool condition, int id, double value) {
    if (condition) real(id, value);
  }
  void codeIf(bool condition, int id, int value, YRKBool_t fixed = 0) {
    if (condition) code(id, value, fixed);
  }

 private:
  // Identifiers arrive as int because callers compute some of them by adding offsets; the cast
  // back happens only here.
  void add(int id, const PHParamValue_t& value) {
    PHAddParameter(static_cast<PHParamID_t>(id), &value, names_, values_, count_);
  }

  char (*names_)[PTR_LABEL_SIZE];
  DRParamValue_t* values_;
  int* count_;
};

// Only the fields that belong to the request's mode and target kind are read, so values left in
// fields of another kind do not reach the list.
void listTarget(Lister& list, const PTRRequest_t& r) {
  switch (r.mode) {
    case PTR_MODE_INERT:
      if (r.inertialTargetKind == 0) {
        list.real(PH_RA, r.inertialRa);
        list.real(PH_DEC, r.inertialDec);
      } else if (r.inertialTargetKind == 1) {
        list.vector(PH_INERT_X, r.inertialVector);
      } else {
        list.text(PH_OBJECT, r.inertialObject);
      }
      break;
    case PTR_MODE_NADIR:
      // Offset kind 0 adds nothing, which leaves a plain nadir request without target parameters.
      if (r.nadirOffsetKind == 1) {
        list.real(PH_POSITION_ANGLE, r.positionAngle);
        list.real(PH_OFFSET_ANGLE, r.offsetAngle);
      } else if (r.nadirOffsetKind == 2) {
        list.vector(PH_OFFSET_X, r.offsetVector);
      }
      break;
    case PTR_MODE_TRACK:
      if (r.trackTargetKind == 2) {
        list.text(PH_OBJECT, r.trackObject);
        break;
      }
      list.real(PH_LATITUDE, r.trackLatitude);
      list.real(PH_LONGITUDE, r.trackLongitude);
      // A radius is always listed, even when 0, while a height of 0 is left out. The two are
      // alternatives: the target kind decides which one is used.
      if (r.trackTargetKind == 0) {
        list.real(PH_RADIUS, r.trackRadius);
      } else {
        list.realIf(r.trackHeight != 0.0, PH_HEIGHT, r.trackHeight);
      }
      break;
    case PTR_MODE_LIMB:
      if (r.limbKind == 0 || r.limbKind == 1) {
        if (r.limbKind == 0) {
          list.real(PH_LATITUDE, r.limbLatitude);
        } else {
          list.text(PH_OBJECT, r.limbObject);
        }
        list.codeIf(r.node != 0, PH_NODE, r.node);
      } else if (r.limbKind == 2) {
        // A zero position angle with a limb position was read from the limb position alone.
        if (r.limbPositionAngle == 0.0 && r.limbPosition != 0) {
          // Angle 0 with a position set lists the position only. Angle 30 with the same position
          // lists both, and angle 0 without a position lists the angle alone.
          list.code(PH_LIMB_POSITION, r.limbPosition);
        } else {
          list.real(PH_POSITION_ANGLE, r.limbPositionAngle);
          list.codeIf(r.limbPosition != 0, PH_LIMB_POSITION, r.limbPosition);
        }
      } else {
        list.real(PH_LIMB_ANGLE, r.limbAngle);
        list.code(PH_ANGLE_TYPE, r.angleType);
      }
      list.realIf(r.limbHeight != 0.0, PH_HEIGHT, r.limbHeight);
      break;
    default:
      break;
  }
}

// A roll mode that reading sets by itself is left out: ALIGN_LIMB on a LIMB
// angle, ALIGN_CAMERA on NADIR without offset in the XRB and KIB forms; every
// other mode of such a request is listed, POWER_OPTIMISED included.
void listRoll(Lister& list, const PTRRequest_t& r, bool xrbOrKib) {
  const int roll = r.rollMode;
  if (r.mode == PTR_MODE_LIMB && r.limbKind == 3) {
    list.codeIf(roll != PH_ROLL_ALIGN_LIMB, PH_ROLL_MODE, roll);
  } else if (r.mode == PTR_MODE_NADIR && r.nadirOffsetKind == 0 && xrbOrKib) {
    list.codeIf(roll != PH_ROLL_ALIGN_CAMERA, PH_ROLL_MODE, roll);
  } else {
    list.codeIf(roll != PH_ROLL_POWER_OPTIMISED, PH_ROLL_MODE, roll);
  }
  // The range test relies on the order of the roll mode codes: the modes that take a reference
  // axis or object must lie between these two, ends included. Other modes stop here, even if their
  // reference fields are filled.
  if (roll < PH_ROLL_ALIGN_X_EAST || roll > PH_ROLL_USER_ROLL) return;
  if (r.refAxisGiven != 0) list.vector(PH_REF_AXIS_X, r.refAxis);
  if (r.refObjectGiven != 0) list.text(PH_REF_OBJECT, r.refObject);
  // The axis as right ascension and declination and the axis as a vector have separate flags, so
  // each form is listed only if it was given.
  if (roll == PH_ROLL_USER_ROLL) {
    if (r.rollAxisRaDecGiven != 0) {
      list.real(PH_ROLL_AXIS_RA, r.rollAxisRa);
      list.real(PH_ROLL_AXIS_DEC, r.rollAxisDec);
    }
    if (r.rollAxisGiven != 0) list.vector(PH_ROLL_AXIS_X, r.rollAxis);
  }
  if (roll == PH_ROLL_ALIGN_X_EAST) list.real(PH_ANGLE_X_EAST, r.angleXEast);
}

void listDerived(Lister& list, const PTRRequest_t& r) {
  if (r.derivedPointingGiven == 0) return;
  list.realIf(r.derivedRefTime0Given != 0, PH_DER_TREF_0, r.derivedRefTime0);
  list.realIf(r.derivedRefTime1Given != 0, PH_DER_TREF_1, r.derivedRefTime1);
  // A rotation without angles is skipped but keeps its number: if only the second is given, its
  // values are still listed under the identifiers of the second.
  for (int n = 0; n < 3; ++n) {
    const PTRDerivedRotation_t& rotation = r.derivedRotation[n];
    if (rotation.anglesGiven == 0) continue;
    // Each rotation has a block of PH_DER_PARAMS_PER_ROTATION identifiers laid out alike. For n =
    // 2 the block starts two such steps after PH_DER_AXIS1_X, with the axis first and the angles
    // from PH_DER_ANGLE_OFFSET on.
    const int first = PH_DER_AXIS1_X + PH_DER_PARAMS_PER_ROTATION * n;
    double defaultAxis[3] = {0.0, 0.0, 0.0};
    // The default axis is the unit vector of the rotation's own number: (1, 0, 0) for the first,
    // (0, 1, 0) for the second. An axis is listed only when it differs from that, compared exactly
    // and without tolerance.
    defaultAxis[n] = 1.0;
    if (std::memcmp(rotation.axis, defaultAxis, sizeof defaultAxis) != 0) list.vector(first, rotation.axis);
    const YRKBool_t given[] = {rotation.startAngleGiven, rotation.endAngleGiven, rotation.startRateGiven,
                               rotation.endRateGiven};
    // The order here must match both the flags above and the identifiers: start angle, end angle,
    // start rate, end rate.
    const double angle[] = {rotation.startAngle, rotation.endAngle, rotation.startRate, rotation.endRate};
    for (int k = 0; k < 4; ++k) list.realIf(given[k] != 0, first + PH_DER_ANGLE_OFFSET + k, angle[k]);
  }
}

}  // namespace

// Writes the pair at index *count of both arrays and then advances the count, so name and value
// keep the same index. There is no bound check: the caller must provide room for one more pair in
// each array.
void PHAddParameter(PHParamID_t identifier, const PHParamValue_t* value, char names[][PTR_LABEL_SIZE],
                    DRParamValue_t* values, int* count) {
  const PHParamDef_t& def = PHParamDef[identifier];
  YRKSafeStrCopy(names[*count], PTR_LABEL_SIZE, def.name);
  DRParamValue_t& out = values[*count];
  // Clearing first matters because the cases below set only what they need; hasUnit, isString and
  // the unused number would otherwise keep old contents of the caller's array.
  std::memset(static_cast<void*>(&out), 0, sizeof out);
  switch (def.type) {
    case PH_IDENTIFIER:
      out.valueType = kText;
      YRKSafeStrCopy(out.text, sizeof out.text, value->text);
      break;
    case PH_ENUMERATION: {
      out.valueType = kText;
      // A code without a label gives an empty text rather than a null copy; the pair is still
      // added.
      const char* label = PHEnumLabel(def.enumIndex, value->enumCode);
      YRKSafeStrCopy(out.text, sizeof out.text, label != nullptr ? label : "");
      break;
    }
    case PH_REAL:
    case PH_REAL_WITH_UNIT:
      out.valueType = kReal;
      out.realValue = value->real;
      // Numbers are stored both as a value and as text, so a writer can use either.
      YRKFormatRealValue(out.text, value->real);
      if (def.unit[0] != '\0') {
        out.hasUnit = 1;
        YRKSafeStrCopy(out.unit, sizeof out.unit, def.unit);
      }
      break;
    case PH_STRING:
      out.valueType = kString;
      out.isString = 1;
      YRKSafeStrCopy(out.text, sizeof out.text, value->text);
      break;
    default:
      out.valueType = kInteger;
      out.intValue = value->integer;
      std::snprintf(out.text, sizeof out.text, "%d", value->integer);
      break;
  }
  out.fixed = value->fixed;
  ++*count;
}

// The arrays need room for the longest possible list. Pairs are appended in a fixed order, and
// values equal to their default are mostly left out.
void PointingHandlerGetParList(const IRPointingDef_t* definition, int* count, char names[][PTR_LABEL_SIZE],
                               DRParamValue_t* values) {
  *count = 0;
  // An END gives an empty list, with the count already set to 0.
  if (definition->requestKind == IR_POINTING_END) return;
  const PTRRequest_t& r = definition->request;
  const bool xrbOrKib =
      CRGetYRKBooleanSetting(USE_XRB_PTR_FORMAT) != 0 || CRGetYRKBooleanSetting(USE_KIB_PTR_FORMAT) != 0;
  Lister list(names, values, count);
  list.realIf(definition->durationGiven != 0, PH_DURATION, definition->duration);
  if (r.observationGiven != 0) list.integer(PH_OBSERVATION, r.observation);
  if (r.groupTagGiven != 0) list.text(PH_GROUP_TAG, r.groupTag);
  if (r.scienceCaseGiven != 0) list.integer(PH_SCIENCE_CASE, r.scienceCase);
  // When pitch and yaw were converted, the pointing axis is not listed; the given pitch and yaw
  // are listed further down in its place.
  if (r.pitchYawConverted == 0 && r.pointingAxis != PH_AXIS_Z) {
    list.code(PH_POINTING_AXIS, r.pointingAxis);
    if (r.pointingAxis == PH_AXIS_USER && r.pointingAxisFromRaDec != 0) {
      list.real(PH_POINTING_AXIS_RA, r.pointingAxisRa);
      list.real(PH_POINTING_AXIS_DEC, r.pointingAxisDec);
    } else if (r.pointingAxis == PH_AXIS_USER) {
      list.vector(PH_POINTING_AXIS_X, r.pointingAxisVector);
    }
  }
  if (r.objectToBePointedGiven != 0) list.text(PH_OBJECT_TO_BE_POINTED, r.objectToBePointed);
  if (r.upVectorGiven != 0) list.vector(PH_UP_VECTOR_X, r.upVector);
  if (r.refBodyGiven != 0) list.text(PH_REF_BODY, r.refBody);
  listTarget(list, r);
  // Both angles are listed as soon as one is non-zero, so pitch 0 with yaw 2 gives two pairs. The
  // converted form is looked at only when both are 0.
  if (r.pitch != 0.0 || r.yaw != 0.0) {
    list.real(PH_PITCH, r.pitch);
    list.real(PH_YAW, r.yaw);
  } else if (r.pitchYawConverted != 0) {
    list.real(PH_PITCH, r.givenPitch);
    list.real(PH_YAW, r.givenYaw);
    // The parameter is needed only while PITCH_YAW_POW_OPT is off; with the setting on, the pair
    // stands alone.
    list.codeIf(CRGetYRKBooleanSetting(PITCH_YAW_POW_OPT) == 0, PH_PITCH_YAW_BEFORE_ROLL, PH_TRUE);
  }
  // Row i of the identifiers belongs to row i of the values below, so both tables must be changed
  // together.
  const int pairs[3][2] = {{PH_ALONG_TRACK_ANGLE, PH_CROSS_TRACK_ANGLE},
                           {PH_ALONG_SC_ANGLE, PH_CROSS_SC_ANGLE},
                           {PH_ALONG_TRACK_DISTANCE, PH_CROSS_TRACK_DISTANCE}};
  const double pairValues[3][2] = {{r.alongTrackAngle, r.crossTrackAngle},
                                   {r.alongScAngle, r.crossScAngle},
                                   {r.alongTrackDistance, r.crossTrackDistance}};
  for (int i = 0; i < 3; ++i) {
    // A pair is dropped only if both halves are 0: along 0 with across 5 lists both, along 0 with
    // across 0 lists neither.
    if (pairValues[i][0] == 0.0 && pairValues[i][1] == 0.0) continue;
    list.real(pairs[i][0], pairValues[i][0]);
    list.real(pairs[i][1], pairValues[i][1]);
  }
  if (r.crossTrackLandmark[0] != '\0') list.text(PH_CROSS_TRACK_LM, r.crossTrackLandmark);
  listRoll(list, r, xrbOrKib);
  if (r.gsepVersionGiven != 0) list.integer(PH_GSEP_VERSION, r.gsepVersion);
  list.realIf(r.inertialiseOffsetGiven != 0, PH_INERTIALISE_OFFSET, r.inertialiseOffset);
  if (r.spiralGiven != 0) {
    list.real(PH_SPIRAL_RADIUS, r.spiralRadius);
    list.real(PH_SPIRAL_SPACING, r.spiralSpacing);
    list.real(PH_SPIRAL_SLEW_RATE, r.spiralSlewRate);
    list.codeIf(r.spiralOrientation != 0, PH_SPIRAL_ORIENTATION, r.spiralOrientation);
  }
  // PH_SLEW_BEFORE_NEXT is the policy left unsaid. The codes that follow use 0 for not set, and
  // some also pass on their fixed mark, which ends up in the listed value.
  list.codeIf(r.slewPolicy != PH_SLEW_BEFORE_NEXT, PH_SLEW_POLICY, r.slewPolicy);
  list.realIf(r.slewRateGiven != 0, PH_SLEW_RATE, r.slewRate);
  list.realIf(r.slewAccGiven != 0, PH_SLEW_ACC, r.slewAcc);
  list.codeIf(r.frame != 0, PH_FRAME, r.frame);
  list.codeIf(r.north != 0, PH_NORTH, r.north, r.northFixed);
  list.codeIf(r.flagComms != 0, PH_FLAGCOMMS, r.flagComms, r.flagCommsFixed);
  list.codeIf(r.hga != 0, PH_HGA, r.hga, r.hgaFixed);
  list.codeIf(r.ecliptic != 0, PH_ECLIPTIC, r.ecliptic, r.eclipticFixed);
  list.codeIf(r.yDirection != 0, PH_YDIR, r.yDirection, r.yDirectionFixed);
  list.codeIf(r.slewPath != 0, PH_SLEW_PATH, r.slewPath);
  list.codeIf(r.mosaicType != 0, PH_MOSAIC_TYPE, r.mosaicType);
  if (r.mtlCommandsGiven != 0) list.integer(PH_NR_OF_MTL_COMMANDS, r.nrOfMtlCommands);
  list.codeIf(r.thermalCondition != 0, PH_THERMAL_CONDITION, r.thermalCondition);
  listDerived(list, r);
  list.codeIf(r.rwZeroCrossingAllowed != 0, PH_RW_ZERO_CRS_ALLOWED, r.rwZeroCrossingAllowed);
  list.codeIf(r.rwZeroCrossingException != 0, PH_RW_ZERO_CRS_EXCEPTION, r.rwZeroCrossingException);
}
