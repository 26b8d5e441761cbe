// The rules that tie the parameters of a pointing statement together: targets
// of each mode, offsets, roll options, scans and derived rotations, and the
// vectors that must be complete and not null. The first violation ends the check.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHParameters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKVectorUtils.h"

namespace {

// Limit on width times height, itself allowed: 100 x 100 passes and 101 x 100, which is 10100,
// does not.
const int kMaxRasterPoints = 10000;

// Holds pointers to the caller's arrays for the length of one check. Besides judging the
// parameters it rewrites some of them in values_: vectors are scaled to unit length and raster
// numbers converted to one unit.
class Rules {
 public:
  Rules(const char* requestName, PTRMode_t mode, const YRKBool_t* given, PHParamValue_t* values)
      : name_(requestName), mode_(mode), given_(given), values_(values) {}

  // The chain stops at the first false, so the order decides which error a statement with several
  // faults gets. It also carries preconditions: target() refuses an incomplete INERT_XYZ on INERT
  // pointing before inertialVector() looks at it. Rewrites made before a refusal remain in
  // values_.
  bool check() {
    return pointingAxis() && objectToBePointed() && upVector() && offsets() && rollMode() && rollAxes() &&
           gsepVersion() && spiral() && inertialiseOffset() && slew() && target() && inertialVector() && raster() &&
           derivedPointing() && rwZeroCrossing();
  }

 private:
  bool has(int id) const { return given_[id] != 0; }
  // The range tests of this class rest on the order of the parameter ids. A new id placed inside
  // such a range joins its rules without a change here.
  bool any(int first, int last) const { return PHAnyGiven(given_, first, last); }
  bool all(int first, int last) const { return PHAllGiven(given_, first, last); }
  // Reads the code without asking whether the parameter was given, so callers test has() first or
  // use is().
  int code(int id) const { return values_[id].enumCode; }
  bool is(int id, int enumCode) const { return has(id) && code(id) == enumCode; }
  bool rasterMode(int mode) const { return is(PH_RASTER_MODE, mode); }

  // An error line followed by its explanations.
  template <typename... Notes>
  static bool refuse(const char* error, Notes... notes) {
    IR_ERROR("%s", error);
    for (const char* note : {notes...}) IR_NOTE("%s", note);
    return false;
  }
  // Needed beside the template because a range-for cannot deduce a type from an empty braced list,
  // which is what no notes would produce.
  static bool refuse(const char* error) {
    IR_ERROR("%s", error);
    return false;
  }

  // Three consecutive parameters given all or none.
  bool complete(int first, const char* partialError, const char* partialNote) {
    // None given passes and three given pass; one or two are refused.
    if (!any(first, first + 2) || all(first, first + 2)) return true;
    return refuse(partialError, partialNote);
  }

  // Three consecutive parameters, when all are given, not null and stored back normalised.
  bool normalised(int first, const char* nullError) {
    // An incomplete vector passes here untouched, so completeness has to be checked elsewhere, as
    // vector() does. For a whole one, (3, 0, 4) is stored back as (0.6, 0, 0.8).
    if (!all(first, first + 2)) return true;
    double v[3] = {values_[first].real, values_[first + 1].real, values_[first + 2].real};
    // A null vector has no direction and its length would be a zero divisor, so it is turned away
    // before the normalisation.
    if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) return refuse(nullError);
    YRKNormaliseVector(v);
    for (int i = 0; i < 3; ++i) values_[first + i].real = v[i];
    return true;
  }

  bool vector(int first, const char* partialError, const char* partialNote, const char* nullError) {
    return complete(first, partialError, partialNote) && normalised(first, nullError);
  }

  // Components belong to a USER axis only, and a USER axis needs exactly one whole form: XYZ, or
  // RA and DEC.
  bool pointingAxis() {
    const bool components = any(PH_POINTING_AXIS_X, PH_POINTING_AXIS_Z);
    const bool raDec = any(PH_POINTING_AXIS_RA, PH_POINTING_AXIS_DEC);
    // is() is false for an absent parameter too, so components without any POINTING_AXIS are
    // refused here as well.
    if (!is(PH_POINTING_AXIS, PH_AXIS_USER)) {
      if (components || raDec)
        return refuse("USER pointing axis component(s) not allowed", "USER pointing axis has not been defined");
      return true;
    }
    if (all(PH_POINTING_AXIS_X, PH_POINTING_AXIS_Z)) {
      if (raDec) return refuse("USER axis RA and DEC not allowed with XYZ");
      const double x = values_[PH_POINTING_AXIS_X].real;
      const double y = values_[PH_POINTING_AXIS_Y].real;
      const double z = values_[PH_POINTING_AXIS_Z].real;
      // The null test precedes the Y-axis test, since a null vector also has x and z equal to zero
      // and would get the wrong message.
      if (x == 0.0 && y == 0.0 && z == 0.0) return refuse("USER pointing axis is a null vector");
      if (x == 0.0 && z == 0.0) return refuse("USER pointing axis is aligned with Y-axis");
      // The null case is already gone, so this call only scales the axis to unit length.
      return normalised(PH_POINTING_AXIS_X, "USER pointing axis is a null vector");
    }
    if (all(PH_POINTING_AXIS_RA, PH_POINTING_AXIS_DEC)) {
      // Reached when XYZ is not complete: a single stray component beside RA and DEC is still
      // refused.
      if (components) return refuse("USER axis XYZ not allowed with RA and DEC");
      return true;
    }
    return refuse("USER pointing axis component(s) not defined", "Components mandatory for USER pointing axis");
  }

  bool objectToBePointed() {
    if (has(PH_OBJECT_TO_BE_POINTED) && has(PH_POINTING_AXIS))
      return refuse("OBJECT_TO_BE_POINTED not allowed", "An explicit pointing axis has been defined");
    return true;
  }

  bool upVector() {
    return vector(PH_UP_VECTOR_X, "UP_VECTOR component(s) not all defined", "All components mandatory for UP_VECTOR",
                  "UP_VECTOR is defined as a null vector");
  }

  // Two stages: first the kinds of offset that exclude each other in any mode, then whether the
  // mode takes an offset at all.
  bool offsets() {
    const bool trackAngles = any(PH_ALONG_TRACK_ANGLE, PH_CROSS_TRACK_ANGLE);
    const bool scAngles = any(PH_ALONG_SC_ANGLE, PH_CROSS_SC_ANGLE);
    const bool distances = any(PH_ALONG_TRACK_DISTANCE, PH_CROSS_TRACK_DISTANCE);
    const bool landmark = has(PH_CROSS_TRACK_LM);
    if (has(PH_PITCH) || has(PH_YAW)) {
      if (trackAngles) return refuse("OFF_TRACK_ANGLES not allowed on PITCH|YAW");
      if (scAngles) return refuse("OFF_SC_ANGLES not allowed on PITCH|YAW");
      if (distances) return refuse("OFF_TRACK_DISTANCES not allowed on PITCH|YAW");
      if (landmark) return refuse("CROSS_TRACK_LM not allowed on PITCH|YAW");
    }
    // With PITCH and YAW dealt with, the remaining kinds are compared in pairs, so at most one of
    // track angles, spacecraft angles, distances and landmark is left after these lines.
    if (trackAngles && scAngles) return refuse("OFF_SC_ANGLE not allowed on OFF_TRACK_ANGLE");
    if ((trackAngles || scAngles) && distances) return refuse("OFF_TRACK_DISTANCES not allowed on ANGLES");
    if (landmark && trackAngles) return refuse("OFF_TRACK_ANGLE not allowed on LANDMARK");
    if (landmark && scAngles) return refuse("OFF_SC_ANGLE not allowed on LANDMARK");
    if (landmark && distances) return refuse("OFF_TRACK_DISTANCES not allowed on LANDMARK");
    // A raster mode brings offsets of its own kind with it, so it is treated like explicit ones
    // when the mode is judged.
    const bool angles =
        trackAngles || scAngles || rasterMode(PH_RASTER_OFF_TRACK_ANGLES) || rasterMode(PH_RASTER_OFF_SC_ANGLES);
    const bool presentDistances = distances || rasterMode(PH_RASTER_OFF_TRACK_DISTANCE);
    // TRACK takes every kind of offset. NADIR takes them only while it has no offset of its own,
    // and the other modes take none.
    if (mode_ == PTR_MODE_TRACK || (!angles && !presentDistances && !landmark)) return true;
    const char* what = angles ? "OFF_TRACK/SC_ANGLES" : (presentDistances ? "OFF_TRACK_DISTANCES" : "CROSS_TRACK_LM");
    if (mode_ == PTR_MODE_NADIR) {
      if (!any(PH_POSITION_ANGLE, PH_OFFSET_Z)) return true;
      IR_ERROR("%s not allowed on NADIR", what);
      IR_NOTE("NADIR pointing has an offset defined here");
      return false;
    }
    IR_ERROR("%s not allowed on %s", what, PHGetModeLabel(mode_));
    return false;
  }

  // LIMB_ANGLE on LIMB counts as the roll mode ALIGN_LIMB for the roll rules.
  bool impliedAlignLimb() const { return mode_ == PTR_MODE_LIMB && has(PH_LIMB_ANGLE); }

  // Some roll modes make sense for one kind of pointing only; this is the test of mode against
  // mode, while rollAxes() checks the parameters that go with the roll mode.
  bool rollMode() {
    if (!has(PH_ROLL_MODE)) return true;
    const int roll = code(PH_ROLL_MODE);
    const char* label = PHEnumLabel(PH_ENUM_ROLL_MODE, roll);
    if (roll == PH_ROLL_ALIGN_X_EAST && mode_ != PTR_MODE_TRACK) {
      IR_ERROR("Roll mode %s only allowed on TRACK pointing", label);
      return false;
    }
    if (roll == PH_ROLL_ALIGN_LIMB && mode_ != PTR_MODE_LIMB) {
      IR_ERROR("Roll mode %s only allowed on LIMB pointing", label);
      return false;
    }
    // Plain TRACK on a latitude and longitude is not enough here; the object whose velocity is
    // used must be named.
    if (roll == PH_ROLL_PERP_OBJ_VEL && (mode_ != PTR_MODE_TRACK || !has(PH_OBJECT))) {
      IR_ERROR("Roll mode %s only allowed on TRACK OBJECT", label);
      return false;
    }
    return true;
  }

  // The reference may be an axis or an object, or be left out; only both together, or an
  // incomplete or null axis, are refused.
  bool referenceAxis(const char* nullError) {
    if (!vector(PH_REF_AXIS_X, "Reference axis component(s) not defined", "All reference axis components must be given",
                nullError))
      return false;
    if (any(PH_REF_AXIS_X, PH_REF_AXIS_Z) && has(PH_REF_OBJECT)) return refuse("Both reference axis and object defined");
    return true;
  }

  bool noUserRollAxis() {
    if (any(PH_ROLL_AXIS_RA, PH_ROLL_AXIS_DEC))
      return refuse("USER roll axis RA and DEC not allowed", "USER roll mode has not been defined");
    if (any(PH_ROLL_AXIS_X, PH_ROLL_AXIS_Z))
      return refuse("USER roll axis component(s) not allowed", "USER roll mode has not been defined");
    return true;
  }

  bool userRoll() {
    if (!referenceAxis("USER roll reference axis is a null vector")) return false;
    // RA with DEC and XYZ are two forms of the same axis. Each must be whole if begun, and after
    // the two completeness tests exactly one of them must remain.
    const bool raDec = any(PH_ROLL_AXIS_RA, PH_ROLL_AXIS_DEC);
    if (raDec && !all(PH_ROLL_AXIS_RA, PH_ROLL_AXIS_DEC))
      return refuse("USER roll axis RA or DEC not defined", "All USER roll axis components must be given");
    if (!vector(PH_ROLL_AXIS_X, "USER roll axis component(s) not defined", "All USER roll axis components must be given",
                "USER roll axis is a null vector"))
      return false;
    const bool axis = any(PH_ROLL_AXIS_X, PH_ROLL_AXIS_Z);
    if (raDec && axis) return refuse("Both USER roll RA/DEC and roll axis defined");
    if (!raDec && !axis) return refuse("No USER roll RA/DEC and no roll axis defined");
    return true;
  }

  bool rollAxes() {
    // Parsed codes are table indexes from 0 up, so -1 equals none of them and stands for an absent
    // roll mode.
    const int roll = has(PH_ROLL_MODE) ? code(PH_ROLL_MODE) : -1;
    bool valid = true;
    // USER_ROLL is tested before the implied limb alignment, so an explicit user roll on a
    // LIMB_ANGLE request follows the user rules.
    if (roll == PH_ROLL_USER_ROLL) {
      valid = userRoll();
    } else if (roll == PH_ROLL_ALIGN_X_EAST || roll == PH_ROLL_ALIGN_LIMB || roll == PH_ROLL_PERP_OBJ_VEL ||
               impliedAlignLimb()) {
      // These modes may take a reference axis or object, but they fix the roll axis themselves, so
      // a USER roll axis is refused.
      valid = referenceAxis("Roll reference axis is a null vector") && noUserRollAxis();
    } else if (any(PH_REF_AXIS_X, PH_REF_AXIS_Z)) {
      valid = refuse("USER roll reference axis not allowed", "USER roll mode has not been defined");
    } else if (has(PH_REF_OBJECT)) {
      valid = refuse("USER roll reference object not allowed", "USER roll mode has not been defined");
    } else {
      valid = noUserRollAxis();
    }
    if (!valid) return false;
    // The two tests together tie ANGLE_X_EAST to ALIGN_X_EAST: neither is accepted without the
    // other.
    if (roll == PH_ROLL_ALIGN_X_EAST && !has(PH_ANGLE_X_EAST))
      return refuse("ANGLE_X_EAST parameter not defined", "Parameter required by ALIGN_X_EAST roll mode");
    if (roll != PH_ROLL_ALIGN_X_EAST && has(PH_ANGLE_X_EAST))
      return refuse("ANGLE_X_EAST parameter not allowed", "ALIGN_X_EAST roll mode has not been defined");
    return true;
  }

  bool isEarth() const { return has(PH_OBJECT) && YRKCompareLabels(values_[PH_OBJECT].text, "EARTH"); }

  // Without an OBJECT parameter isEarth() is false, so a version on a request that names no object
  // is refused too.
  bool gsepVersion() {
    if (has(PH_GSEP_VERSION) && !isEarth()) return refuse("GSEP version only allowed on Earth pointing");
    return true;
  }

  bool mandatory(int id, const char* scan) {
    if (has(id)) return true;
    IR_ERROR("Parameter %s mandatory for %s", PHParamDef[id].name, scan);
    return false;
  }

  bool spiral() {
    // The radius marks a spiral scan and brings in spacing and slew rate; the orientation stays
    // optional.
    if (has(PH_SPIRAL_RADIUS)) return mandatory(PH_SPIRAL_SPACING, "spiral scan") && mandatory(PH_SPIRAL_SLEW_RATE, "spiral scan");
    // The radius is known to be missing here, so this call serves to report it.
    if (any(PH_SPIRAL_SPACING, PH_SPIRAL_ORIENTATION)) return mandatory(PH_SPIRAL_RADIUS, "spiral scan");
    return true;
  }

  bool inertialiseOffset() {
    if (!has(PH_INERTIALISE_OFFSET)) return true;
    if (mode_ != PTR_MODE_TRACK || !has(PH_OBJECT)) {
      IR_ERROR("Parameter %s only allowed on object tracking", PHParamDef[PH_INERTIALISE_OFFSET].name);
      return false;
    }
    // A null result means that no event definition is configured for the object, which the offset
    // needs as its reference.
    if (ConfigReaderGetObjectEventDef(values_[PH_OBJECT].text) != nullptr) return true;
    IR_ERROR("Invalid inertialise offset tracking object %s", values_[PH_OBJECT].text);
    IR_NOTE("Object event reference not configured");
    return false;
  }

  // With both rate and acceleration given, a policy is accepted unless it is SMOOTH. With only one
  // of them any policy is refused, and with neither the policy is free.
  bool slew() {
    if (has(PH_SLEW_RATE) && has(PH_SLEW_ACC)) {
      if (is(PH_SLEW_POLICY, PH_SLEW_SMOOTH)) return refuse("Slew policy SMOOTH not allowed for user slew");
    } else if ((has(PH_SLEW_RATE) || has(PH_SLEW_ACC)) && has(PH_SLEW_POLICY)) {
      return refuse("SLEW_POLICY not allowed for user slew", "Allowed only if both RATE and ACC defined");
    }
    return true;
  }

  // Exactly one of the forms is present, and that one whole.
  static bool oneForm(std::initializer_list<std::pair<bool, bool>> forms) {
    int present = 0;
    bool complete = false;
    for (const auto& form : forms) {
      if (!form.first) continue;
      ++present;
      // Holds the state of the last form present, which is enough because the result counts only
      // when there is exactly one.
      complete = form.second;
    }
    return present == 1 && complete;
  }

  // Decides without reporting; target() adds the error and the notes for the mode.
  bool targetValid() const {
    switch (mode_) {
      case PTR_MODE_INERT:
        return oneForm({{any(PH_RA, PH_DEC), all(PH_RA, PH_DEC)},
                        {any(PH_INERT_X, PH_INERT_Z), all(PH_INERT_X, PH_INERT_Z)},
                        {has(PH_OBJECT), true}});
      case PTR_MODE_NADIR: {
        const bool angles = any(PH_POSITION_ANGLE, PH_OFFSET_ANGLE);
        const bool vector = any(PH_OFFSET_X, PH_OFFSET_Z);
        // NADIR needs no target parameters, so the absence of both forms is accepted before
        // oneForm(), which would refuse it.
        return (!angles && !vector) || oneForm({{angles, all(PH_POSITION_ANGLE, PH_OFFSET_ANGLE)},
                                                {vector, all(PH_OFFSET_X, PH_OFFSET_Z)}});
      }
      case PTR_MODE_TRACK: {
        const bool position = any(PH_LATITUDE, PH_HEIGHT);
        const bool object = has(PH_OBJECT);
        // HEIGHT without LATITUDE and LONGITUDE makes the position form present but not whole, so
        // it is refused. LATITUDE, LONGITUDE and HEIGHT pass until RADIUS is added.
        const bool latLon = all(PH_LATITUDE, PH_LONGITUDE) && !(has(PH_RADIUS) && has(PH_HEIGHT));
        return oneForm({{position, latLon}, {object, true}});
      }
      case PTR_MODE_LIMB: {
        const bool latitude = has(PH_LATITUDE);
        const bool object = has(PH_OBJECT);
        const bool angle = has(PH_LIMB_ANGLE);
        // NODE and ANGLE_TYPE only qualify another parameter and are not forms themselves, so they
        // are tested apart from oneForm().
        if (has(PH_NODE) && !latitude && !object) return false;
        if (has(PH_ANGLE_TYPE) && !angle) return false;
        return oneForm({{latitude, true},
                        {object, true},
                        {has(PH_POSITION_ANGLE) || has(PH_LIMB_POSITION), true},
                        {angle, true}});
      }
      default:
        return true;
    }
  }

  bool target() {
    if (targetValid()) return true;
    IR_ERROR("Incorrect parameters for pointing %s", name_);
    switch (mode_) {
      case PTR_MODE_INERT:
        return refuseNotes({"Either RA and DEC, INERT_XYZ components or", "celestial OBJECT shall be defined"});
      case PTR_MODE_NADIR:
        return refuseNotes({"Either no parameters, POSITION_ANGLE and", "OFFSET_ANGLE or OFFSET_XYZ shall be defined"});
      case PTR_MODE_TRACK:
        return refuseNotes({"Either LATITUDE and LONGITUDE or OBJECT shall",
                            "be defined, RADIUS or HEIGHT are optional for",
                            "LATITUDE and LONGITUDE and are exclusive"});
      // Only LIMB gets here, since targetValid() accepts every mode it has no case for.
      default:
        return refuseNotes({"Either LATITUDE, OBJECT, POSITION_ANGLE or", "LIMB_ANGLE shall be defined, NODE is optional",
                            "for both the LATITUDE and OBJECT parameters,",
                            "LIMB_POSITION is optional for POSITION_ANGLE,",
                            "with a zero default value if LIMB_POSITION is",
                            "defined, ANGLE_TYPE is optional for LIMB_ANGLE"});
    }
  }

  // The error line has already been issued by target(), so only notes follow.
  static bool refuseNotes(std::initializer_list<const char*> notes) {
    for (const char* note : notes) IR_NOTE("%s", note);
    return false;
  }

  bool inertialVector() { return normalised(PH_INERT_X, "INERT_XYZ vector is a null vector"); }

  // The item check kept the unit text with each number because the right unit depends on the
  // raster mode: meters for track distances, degrees otherwise. The number is replaced but the
  // text stays, so a second pass would convert it again.
  bool rasterUnits() {
    const char* unit = rasterMode(PH_RASTER_OFF_TRACK_DISTANCE) ? "meters" : "degrees";
    for (int id = PH_RASTER_WIDTH_START; id <= PH_RASTER_HEIGHT_DELTA; ++id) {
      PHParamValue_t& value = values_[id];
      if (YRKConvertValue(value.text, unit, &value.real, value.real)) continue;
      IR_ERROR("Incompatible unit %s for parameter %s", value.text, PHParamDef[id].name);
      IR_NOTE("%s expected for raster START and DELTA", unit);
      return false;
    }
    return true;
  }

  bool raster() {
    // Width and height points require each other, and the further raster parameters require the
    // width. After these tests the width alone tells whether there is a raster.
    if (has(PH_RASTER_WIDTH_POINTS) && !mandatory(PH_RASTER_HEIGHT_POINTS, "raster scan")) return false;
    if (any(PH_RASTER_HEIGHT_POINTS, PH_RASTER_OBSERVATION) && !mandatory(PH_RASTER_WIDTH_POINTS, "raster scan"))
      return false;
    if (!has(PH_RASTER_WIDTH_POINTS)) return true;
    const int width = values_[PH_RASTER_WIDTH_POINTS].integer;
    const int height = values_[PH_RASTER_HEIGHT_POINTS].integer;
    // Taken in 64 bits: 65536 x 65536 must not wrap to 0 and pass.
    if (static_cast<int64_t>(width) * height > kMaxRasterPoints) {
      IR_ERROR("Number of raster points exceeds maximum %d", kMaxRasterPoints);
      IR_NOTE("Raster width %d height %d", width, height);
      return false;
    }
    // rasterUnits() reads these values without asking whether they were given, so all of them must
    // be confirmed first.
    for (int id = PH_RASTER_WIDTH_START; id <= PH_RASTER_HEIGHT_DELTA; ++id)
      if (!mandatory(id, "raster scan")) return false;
    if (!rasterUnits() || !mandatory(PH_RASTER_SLEW_TIME, "raster scan")) return false;
    // Only the two JUMP paths need a jump time; a raster without a path, or with another one,
    // passes without it.
    if ((is(PH_RASTER_PATH, PH_PATH_WIDTH_JUMP_HEIGHT) || is(PH_RASTER_PATH, PH_PATH_HEIGHT_JUMP_WIDTH)) &&
        !mandatory(PH_RASTER_JUMP_TIME, "JUMP raster path"))
      return false;
    // The raster computes the offset of each point, so an explicit offset would compete with it.
    // This holds on TRACK too, where offsets() accepts explicit offsets.
    const char* implicit = "Raster scan defines parameters implicitly";
    if (has(PH_PITCH) || has(PH_YAW)) return refuse("Explicit PITCH|YAW not allowed", implicit);
    if (any(PH_ALONG_TRACK_ANGLE, PH_CROSS_SC_ANGLE)) return refuse("Explicit OFF_TRACK/SC_ANGLES not allowed", implicit);
    if (any(PH_ALONG_TRACK_DISTANCE, PH_CROSS_TRACK_DISTANCE))
      return refuse("Explicit OFF_TRACK_DISTANCES not allowed", implicit);
    if (has(PH_CROSS_TRACK_LM)) return refuse("Explicit CROSS_TRACK_LM not allowed", implicit);
    if (any(PH_SPIRAL_RADIUS, PH_SPIRAL_ORIENTATION)) return refuse("Spiral scan not allowed with raster scan");
    return true;
  }

  // The ids of each rotation form one block of PH_DER_PARAMS_PER_ROTATION entries, with the three
  // axis components first and the angle parameters from PH_DER_ANGLE_OFFSET on. Rotation counts
  // from 0, so rotation 2 is AXIS3 and starts two blocks after PH_DER_AXIS1_X.
  static int derivedId(int rotation, int offset) { return PH_DER_AXIS1_X + PH_DER_PARAMS_PER_ROTATION * rotation + offset; }

  bool anyDerivedAngle() const {
    for (int rotation = 0; rotation < 3; ++rotation)
      if (any(derivedId(rotation, PH_DER_ANGLE_OFFSET), derivedId(rotation, PH_DER_PARAMS_PER_ROTATION - 1))) return true;
    return false;
  }

  // The rule runs one way: an axis needs at least one angle parameter of its own rotation, while a
  // rotation without axis components has nothing to check here.
  bool derivedRotation(int rotation) {
    const int n = rotation + 1;
    const int axis = derivedId(rotation, 0);
    if (!any(axis, axis + 2)) return true;
    if (!all(axis, axis + 2)) {
      IR_ERROR("Derived AXIS%d component(s) not all defined", n);
      IR_NOTE("All derived AXIS%d components shall be defined", n);
      return false;
    }
    double v[3] = {values_[axis].real, values_[axis + 1].real, values_[axis + 2].real};
    if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) {
      IR_ERROR("Derived AXIS%d is a null vector", n);
      return false;
    }
    YRKNormaliseVector(v);
    for (int i = 0; i < 3; ++i) values_[axis + i].real = v[i];
    // Looks at the angles of this rotation only; angles given for another one do not justify the
    // axis.
    if (any(derivedId(rotation, PH_DER_ANGLE_OFFSET), derivedId(rotation, PH_DER_PARAMS_PER_ROTATION - 1))) return true;
    IR_ERROR("Derived AXIS%d not allowed on request", n);
    IR_NOTE("No derived ANG%d rotation parameters found", n);
    return false;
  }

  bool derivedPointing() {
    // The second reference time must be strictly later, so two equal times are refused. The
    // comparison is made only when both are given.
    if (has(PH_DER_TREF_0) && has(PH_DER_TREF_1) && values_[PH_DER_TREF_1].real <= values_[PH_DER_TREF_0].real)
      return refuse("TREF_1 less than or equal to TREF_0");
    // Reference times alone describe no rotation, so at least one angle parameter in any of the
    // three rotations is required.
    if ((has(PH_DER_TREF_0) || has(PH_DER_TREF_1)) && !anyDerivedAngle())
      return refuse("TREF_0 and TREF_1 not allowed on request", "No derived pointing rotation parameters found");
    if (!any(PH_DER_TREF_0, PH_DER_ANG3D_END)) return true;
    for (int rotation = 0; rotation < 3; ++rotation)
      if (!derivedRotation(rotation)) return false;
    // From here on the request does have derived pointing, which is combined with neither raster,
    // mosaic nor spiral.
    if (any(PH_RASTER_WIDTH_POINTS, PH_RASTER_OBSERVATION)) return refuse("Raster scan not allowed with derived pointing");
    if (has(PH_MOSAIC_TYPE)) return refuse("Raster point not allowed with derived pointing");
    if (any(PH_SPIRAL_RADIUS, PH_SPIRAL_ORIENTATION)) return refuse("Spiral scan not allowed with derived pointing");
    return true;
  }

  bool rwZeroCrossing() {
    // Only an explicit TRUE is refused; leaving the parameter out passes, because is() requires it
    // to be given.
    if (mode_ == PTR_MODE_INERT && isEarth() && is(PH_RW_ZERO_CRS_ALLOWED, PH_TRUE))
      return refuse("RW zero crossing not allowed on Earth pointing");
    return true;
  }

  const char* name_;
  PTRMode_t mode_;
  const YRKBool_t* given_;
  // Not const, unlike given_, because normalised vectors and converted raster numbers are written
  // back for the caller.
  PHParamValue_t* values_;
};

}  // namespace

// On a result of 1, complete vectors handled by the rules have unit length and raster START and
// DELTA are in meters or degrees. On 0, values may be partly rewritten and should not be used.
int PHCheckParameterRules(const char* requestName, PTRMode_t mode, const YRKBool_t* given, PHParamValue_t* values) {
  return Rules(requestName, mode, given, values).check() ? 1 : 0;
}
