// The keyword lines of the operations-centre request blocks.
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDBlockLines.h"

#include <cmath>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWFDTimes.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWPTRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

const double kDegree = 0.017453292519943295;
const char* const kBodies[11] = {"MERCURY", "VENUS",   "EARTH", "MARS", "JUPITER", "SATURN",
                                 "URANUS",  "NEPTUNE", "PLUTO", "MOON", "SUN"};

struct Vec {
  double v[3] = {0, 0, 0};
};

Vec vec(double x, double y, double z) {
  Vec r;
  r.v[0] = x;
  r.v[1] = y;
  r.v[2] = z;
  return r;
}

Vec vec(const double* p) { return vec(p[0], p[1], p[2]); }

Vec cross(const Vec& a, const Vec& b) {
  Vec r;
  YRKComputeCrossProduct(a.v, b.v, r.v);
  return r;
}

Vec normalised(Vec a) {
  YRKNormaliseVector(a.v);
  return a;
}

bool sameVector(const Vec& a, const Vec& b) { return a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2]; }

// The pointing axis: Z, X or the user vector normalised.
Vec pointingAxis(const PTRRequest_t& r) {
  if (r.pointingAxis == PH_AXIS_X) return vec(1, 0, 0);
  if (r.pointingAxis == PH_AXIS_USER) return normalised(vec(r.pointingAxisVector));
  return vec(0, 0, 1);
}

// The reference vector of a second axis: REF_AXIS before UP_VECTOR, or the other way round.
const double* reference(const PTRRequest_t& r, bool refAxisFirst) {
  const double* first = refAxisFirst ? (r.refAxisGiven != 0 ? r.refAxis : nullptr) : (r.upVectorGiven != 0 ? r.upVector : nullptr);
  if (first != nullptr) return first;
  return refAxisFirst ? (r.upVectorGiven != 0 ? r.upVector : nullptr) : (r.refAxisGiven != 0 ? r.refAxis : nullptr);
}

// The unit vector orthogonal to the axis in the plane of the reference, or
// (0, 1, 0) x axis without one.
Vec secondAxis(const Vec& a, const PTRRequest_t& r, bool refAxisFirst) {
  const double* ref = reference(r, refAxisFirst);
  if (ref == nullptr) return normalised(cross(vec(0, 1, 0), a));
  Vec b;
  YRKComputeOrthoVector(a.v, ref, b.v);
  return normalised(b);
}

// The axis turned by PITCH about the second axis and YAW about the third:
// B Rx(yaw) Ry(pitch) B^T a, B having the columns b, c, a.
Vec turnedAxis(const PTRRequest_t& r) {
  const Vec a = pointingAxis(r);
  if (r.pitch == 0.0 && r.yaw == 0.0) return a;
  const Vec b = secondAxis(a, r, false);
  const Vec c = normalised(cross(a, b));
  const double p = r.pitch * kDegree;
  const double y = r.yaw * kDegree;
  double w[3] = {b.v[0] * a.v[0] + b.v[1] * a.v[1] + b.v[2] * a.v[2], c.v[0] * a.v[0] + c.v[1] * a.v[1] + c.v[2] * a.v[2],
                 a.v[0] * a.v[0] + a.v[1] * a.v[1] + a.v[2] * a.v[2]};
  const double ry[3] = {std::cos(p) * w[0] - std::sin(p) * w[2], w[1], std::sin(p) * w[0] + std::cos(p) * w[2]};
  const double rx[3] = {ry[0], std::cos(y) * ry[1] + std::sin(y) * ry[2], -std::sin(y) * ry[1] + std::cos(y) * ry[2]};
  Vec out;
  for (int k = 0; k < 3; ++k) out.v[k] = b.v[k] * rx[0] + c.v[k] * rx[1] + a.v[k] * rx[2];
  return out;
}

const char* trueFalse(int value) { return value == PH_FALSE ? "FALSE" : "TRUE"; }

bool isBody(const char* object, int* number) {
  for (int i = 0; i < 11; ++i)
    if (YRKCompareLabels(object, kBodies[i]) != 0) {
      if (number != nullptr) *number = i + 1;
      return true;
    }
  return false;
}

std::string upper(const char* text) {
  char copy[PTR_LABEL_SIZE];
  YRKSafeStrCopy(copy, sizeof copy, text);
  YRKChangeCharacterCase(copy, 1);
  return copy;
}

}  // namespace

OWFDBlockLines::OWFDBlockLines(FILE* file)
    : file_(file), format_(OWGetFDFormat()), strict_(CRPTRStricktVOXAOutput != 0) {}

void OWFDBlockLines::separator() {
  if (OWPTRSummaryRequest)
    std::fprintf(file_, "%c%s", OWPTRCommentCharacter, OWPTRNewLine);
  else
    std::fputs(OWPTRNewLine, file_);
}

void OWFDBlockLines::text(const std::string& line) {
  if (OWPTRSummaryRequest) std::fprintf(file_, "%c ", OWPTRCommentCharacter);
  std::fprintf(file_, "%s%s", line.c_str(), OWPTRNewLine);
}

void OWFDBlockLines::text(const char* keyword, const std::string& value) { text(std::string(keyword) + " = " + value); }

void OWFDBlockLines::numbers(const char* keyword, const double* values, int count) {
  std::string line = std::string(keyword) + " =";
  for (int i = 0; i < count; ++i) {
    char number[64];
    std::snprintf(number, sizeof number, strict_ ? " %E" : " %g", values[i]);
    line += number;
  }
  text(line);
}

void OWFDBlockLines::plainNumber(const char* keyword, double value) {
  char line[96];
  std::snprintf(line, sizeof line, "%s = %g", keyword, value);
  text(line);
}

void OWFDBlockLines::blockLabel() {
  if (!xrb() || OWPTRSummaryRequest) return;
  if (OWPTRCurrentOrbit > 0 || strict_) text("CS ORBIT", std::to_string(OWPTRCurrentOrbit));
  if (strict_ || OWPTRMTPNumber > 0) {
    char label[64];
    std::snprintf(label, sizeof label, "ptr_mtp%03d_%05d.req_%04d", OWPTRMTPNumber, OWPTRFileVersion, OWPTRBlockCount);
    text("CS BLOCK_LABEL", label);
    ++OWPTRBlockCount;
  }
}

void OWFDBlockLines::scienceCase(const PTRRequest_t& r, bool zeroWhenMissing) {
  if (r.scienceCaseGiven == 0 && !zeroWhenMissing) return;
  char value[16];
  std::snprintf(value, sizeof value, "%02d", r.scienceCaseGiven != 0 ? r.scienceCase : 0);
  text("SCICASE", value);
}

void OWFDBlockLines::thermalCondition(const PTRRequest_t& r) {
  static const char* const kConditions[4] = {nullptr, "HOT", "COOL", "PIL"};
  if (r.thermalCondition >= 1 && r.thermalCondition <= 3) text("THERMAL_CONDITION", kConditions[r.thermalCondition]);
}

std::string OWFDBlockLines::blockType(const PTRRequest_t& r) const {
  const bool powerOptimised = r.rollMode == PH_ROLL_POWER_OPTIMISED;
  switch (r.mode) {
    case PTR_MODE_INERT:
      return r.inertialTargetKind == 2 ? "EARTH" : "INERTIAL";
    case PTR_MODE_NADIR:
      if (mission() && r.alongTrackAngle != 0.0) return "ALONG_TRACK";
      if (mission() && r.crossTrackAngle != 0.0) return "ACROSS_TRACK";
      if (kib() && powerOptimised) return "NADIR_POW";
      if (xrb() && powerOptimised)
        return r.objectToBePointedGiven != 0 && YRKCompareLabels(r.objectToBePointed, "VMC") != 0 ? "D1PVMC" : "D4PNPO";
      return mission() || powerOptimised ? "NADIR" : "PUSH_BROOM";
    case PTR_MODE_TRACK:
      if (r.trackTargetKind == 0) return "D2PLND";
      if (r.trackTargetKind == 1) {
        if (mission()) return r.rollMode == PH_ROLL_ALIGN_X_EAST ? "SPOT" : (kib() ? "SPOT_POWER" : "D9PSPO");
        return upper(r.refBody) + "_SPOT";
      }
      if (xrb()) return r.rollMode == PH_ROLL_PERP_OBJ_VEL ? "OBJECT" : "OBJECT_PWROPT";
      return isBody(r.trackObject, nullptr) ? "PLANET" : "STATION";
    case PTR_MODE_LIMB:
      if (r.limbKind == 3) {
        if (r.angleType == 1) return xrb() ? "D8PLTP" : "LIMB_BODY_POLE";
        return xrb() ? "D7PLTS" : "LIMB_SUN";
      }
      return upper(r.refBody) + "_LIMB";
    case PTR_MODE_SPECULAR:
      return "SPECULAR";
    case PTR_MODE_WARMUP:
      return "WARMUP";
    case PTR_MODE_MAINT:
      return "MAINTENANCE";
    case PTR_MODE_MNT_WOL:
      return "MAINT_WOL";
    case PTR_MODE_MNT_OCM:
      return xrb() ? "D3POCM" : "MAINT_OCM";
    case PTR_MODE_MNT_SA:
      return "MAINT_SA";
    default:
      return "CUSTOM";
  }
}

void OWFDBlockLines::requestBlock(const IRTimelineEntry_s* entry, const std::string& begin, const std::string& end) {
  const PTRRequest_t& r = entry->pointingDef->request;
  const bool powerOptimised = r.rollMode == PH_ROLL_POWER_OPTIMISED;
  const bool inertialObject = (r.mode == PTR_MODE_INERT) && r.inertialTargetKind == 2;
  const bool maintSA = r.mode == PTR_MODE_MNT_SA;
  const bool pointedVMC = r.objectToBePointedGiven != 0 && YRKCompareLabels(r.objectToBePointed, "VMC") != 0;
  text("BEGIN");
  blockLabel();
  text("TYPE", blockType(r));
  scienceCase(r, kib() && strict_);
  const bool flagCommsForced = xrb() && strict_;
  if (flagCommsForced && (r.flagComms != 0 || inertialObject || CRGetYRKBooleanSetting(WRITE_XRB_FLAGCOMMS) != 0))
    text("FLAGCOMMS", r.flagComms != 0 ? trueFalse(r.flagComms) : (inertialObject ? "TRUE" : "FALSE"));
  text(mission() ? "TBEGIN" : "TBEG", begin);
  text("TEND", end);
  thermalCondition(r);
  const bool nadir = r.mode == PTR_MODE_NADIR;
  const bool northForced = mission() && strict_ &&
                           (r.mode == PTR_MODE_WARMUP || inertialObject || (nadir && !powerOptimised) ||
                            (!kib() && nadir && powerOptimised && pointedVMC));
  if (!maintSA && (r.north != 0 || northForced)) text("NORTH", trueFalse(r.north));
  if (!flagCommsForced && r.flagComms != 0) text("FLAGCOMMS", trueFalse(r.flagComms));
  const bool hgaForced = kib() && strict_ && inertialObject;
  if (!maintSA && (r.hga != 0 || hgaForced)) text("HGA", r.hga == 2 ? "2" : "1");
  if (!maintSA && (r.ecliptic != 0 || hgaForced)) text("ECLIPTIC", trueFalse(r.ecliptic));
  if (!maintSA && (r.gsepVersionGiven != 0 || hgaForced)) {
    char value[16];
    std::snprintf(value, sizeof value, "%05d", r.gsepVersion);
    text("PARAMETER_SET", r.gsepVersionGiven != 0 ? std::string(value) : "DEFAULT");
  }
  const bool axisWritten = axisLine(r);
  const bool track = r.mode == PTR_MODE_TRACK;
  bool yDirection = r.yDirection != 0 && !(xrb() && strict_ && track && r.trackTargetKind == 0 && powerOptimised);
  if (r.yDirection == 0 && strict_) {
    if (!mission()) yDirection = true;
    if (kib()) yDirection = r.mode == PTR_MODE_SPECULAR || (track && r.rollMode != PH_ROLL_ALIGN_X_EAST);
    if (xrb()) yDirection = track && (r.trackTargetKind == 1 || r.trackTargetKind == 2) && powerOptimised;
  }
  if (yDirection) text("YDIR", r.yDirection == 2 ? (mission() ? "FALSE" : "-1") : (mission() ? "TRUE" : "+1"));
  targetLines(r, axisWritten);
  derivedProfile(r);
  if (r.rwZeroCrossingAllowed != 0) text("RW_ZERO_CROSSING_ALLOWED", r.rwZeroCrossingAllowed == PH_TRUE ? "TRUE" : "FALSE");
  if (mission()) text("USED_ESTIMATOR", r.fdField[2] == 1 ? "GYROLESS" : "GYROSTELLAR");
  text("END");
}

bool OWFDBlockLines::axisLine(const PTRRequest_t& r) {
  const bool powerOptimised = r.rollMode == PH_ROLL_POWER_OPTIMISED;
  const bool strictOrTurned = strict_ || r.pointingAxis != PH_AXIS_Z;
  const bool pitchYaw = r.pitch != 0.0 || r.yaw != 0.0;
  bool written = false;
  switch (format_) {
    case OW_FD_PLAIN:
      if (r.mode == PTR_MODE_INERT && r.inertialTargetKind == 2)
        written = strict_ || r.pointingAxis != PH_AXIS_X || pitchYaw;
      else if (r.mode == PTR_MODE_INERT || r.mode == PTR_MODE_TRACK || r.mode == PTR_MODE_LIMB)
        written = true;
      else if (r.mode == PTR_MODE_NADIR)
        written = strict_ || r.pointingAxis != PH_AXIS_Z || pitchYaw;
      break;
    case OW_FD_KIB:
      written = strictOrTurned && ((r.mode == PTR_MODE_NADIR && powerOptimised) || r.mode == PTR_MODE_TRACK ||
                                   r.mode == PTR_MODE_LIMB || r.mode == PTR_MODE_SPECULAR);
      break;
    case OW_FD_XRB:
      written = strictOrTurned && (r.mode == PTR_MODE_LIMB || (r.mode == PTR_MODE_TRACK && r.trackTargetKind == 2) ||
                                   (r.mode == PTR_MODE_TRACK && r.trackTargetKind == 1 && powerOptimised));
      break;
  }
  if (!written) return false;
  const char* keyword = !mission() ? "AXIS" : (r.mode == PTR_MODE_NADIR && powerOptimised ? "LOS" : "POINTING_AXIS");
  numbers(keyword, turnedAxis(r).v, 3);
  return true;
}

void OWFDBlockLines::targetLines(const PTRRequest_t& r, bool axisWritten) {
  const Vec axis = pointingAxis(r);
  switch (r.mode) {
    case PTR_MODE_INERT: {
      if (r.inertialTargetKind == 2) return;
      double ra = r.inertialRa;
      double dec = r.inertialDec;
      if (r.inertialTargetKind == 1) {
        Vec target = vec(r.inertialVector);
        YRKXYZToRADEC(target.v, &ra, &dec);
      }
      if (!mission()) {
        number("RA", ra);
        number("DEC", dec);
        return;
      }
      const double target[2] = {ra, dec};
      numbers("TARGETDIR", target, 2);
      Vec body = axis;
      double body2[2] = {0, 0};
      YRKXYZToRADEC(body.v, &body2[0], &body2[1]);
      numbers("BODYDIR", body2, 2);
      if (r.rollMode != PH_ROLL_USER_ROLL) return;
      Vec t;
      YRKRADECToXYZ(t.v, ra, dec);
      Vec roll = vec(r.rollAxis);
      if (r.rollAxisRaDecGiven != 0) YRKRADECToXYZ(roll.v, r.rollAxisRa, r.rollAxisDec);
      Vec s;
      YRKComputeOrthoVector(t.v, roll.v, s.v);
      const Vec u = normalised(cross(t, s));
      const Vec b = secondAxis(axis, r, true);
      const Vec c = normalised(cross(axis, b));
      const char* const names[3] = {"XAXIS", "YAXIS", "ZAXIS"};
      for (int k = 0; k < 3; ++k) {
        double inertial[3];
        for (int i = 0; i < 3; ++i) inertial[i] = axis.v[k] * t.v[i] + b.v[k] * s.v[i] + c.v[k] * u.v[i];
        numbers(names[k], inertial, 3);
      }
      return;
    }
    case PTR_MODE_NADIR:
      if (mission()) {
        if (r.crossTrackAngle != 0.0 || r.crossScAngle != 0.0) number("ANGLE", r.crossTrackAngle);
        if (r.alongTrackAngle != 0.0 || r.alongScAngle != 0.0) number("ANGLE", r.alongTrackAngle);
      } else {
        if (r.crossTrackAngle != 0.0 || r.crossScAngle != 0.0 || strict_) number("ACROSS_OFFSET", r.crossScAngle);
        if (r.alongTrackAngle != 0.0 || r.alongScAngle != 0.0 || strict_) number("ALONG_OFFSET", r.alongScAngle);
      }
      return;
    case PTR_MODE_TRACK:
      if (r.trackTargetKind == 0) {
        number("LONGITUDE", r.trackLongitude);
        number("LATITUDE", r.trackLatitude);
        number("RADIUS", r.trackRadius / 1000.0);
      } else if (r.trackTargetKind == 1) {
        number(mission() ? "LONGITUDE" : "LON", r.trackLongitude);
        number(mission() ? "LATITUDE" : "LAT", r.trackLatitude);
        number(mission() ? "HEIGHT" : "HEI", r.trackHeight / 1000.0);
        if (r.rollMode == PH_ROLL_ALIGN_X_EAST) {
          if (kib()) {
            const double* ref = reference(r, true);
            const Vec slit = ref != nullptr ? normalised(vec(ref)) : normalised(cross(vec(0, 1, 0), axis));
            if (!sameVector(slit, vec(1, 0, 0))) numbers("SLIT_AXIS", slit.v, 3);
          }
          number("ANG_X_EAST", r.angleXEast);
        }
      } else if (xrb()) {
        text("OBJECT", r.trackObject);
        if (r.rollMode == PH_ROLL_PERP_OBJ_VEL && (r.refAxisGiven != 0 || r.upVectorGiven != 0 || axisWritten))
          numbers("SECOND_AXIS", secondAxis(axis, r, true).v, 3);
        if (r.inertialiseOffsetGiven != 0) number("OFFSET_CA", r.inertialiseOffset);
      } else {
        int body = 0;
        if (isBody(r.trackObject, &body))
          text("BODY", std::to_string(body));
        else
          text("ID", r.trackObject);
      }
      return;
    case PTR_MODE_LIMB:
      if (r.limbKind == 3) {
        numbers("AXIS_ALONG_NORMAL", secondAxis(axis, r, true).v, 3);
        number("ANGLE", r.limbAngle);
        if (r.limbHeight != 0.0) number("HEIGHT", r.limbHeight / 1000.0);
      } else {
        number("LAT", r.limbLatitude);
        const bool east = r.node != 0;
        text("EAST_WEST", strict_ ? (east ? "'E'" : "'W'") : (east ? "E" : "W"));
      }
      return;
    default:
      return;
  }
}

void OWFDBlockLines::derivedProfile(const PTRRequest_t& r) {
  if (r.derivedPointingGiven == 0) return;
  const auto referenceTime = [&](const char* keyword, YRKBool_t given, double seconds) {
    if (given == 0) return;
    text(keyword, kib() ? OWFDRelativeText(seconds) : OWFDDateText(r.startTime + seconds));
  };
  referenceTime("TREF_0", r.derivedRefTime0Given, r.derivedRefTime0);
  referenceTime("TREF_1", r.derivedRefTime1Given, r.derivedRefTime1);
  for (int n = 0; n < 3; ++n) {
    const PTRDerivedRotation_t& rotation = r.derivedRotation[n];
    if (rotation.anglesGiven == 0) continue;
    const std::string d = std::to_string(n + 1);
    numbers(("AXIS" + d).c_str(), rotation.axis, 3);
    const YRKBool_t given[4] = {rotation.startAngleGiven, rotation.endAngleGiven, rotation.startRateGiven,
                                rotation.endRateGiven};
    const double value[4] = {rotation.startAngle, rotation.endAngle, rotation.startRate, rotation.endRate};
    const std::string names[4] = {"ANG" + d + "_START", "ANG" + d + "_END", "ANG" + d + "D_START", "ANG" + d + "D_END"};
    for (int k = 0; k < 4; ++k)
      if (given[k] != 0) number(names[k].c_str(), value[k]);
  }
}
