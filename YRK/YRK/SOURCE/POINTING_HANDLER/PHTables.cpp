// The parameter table, the enumerations and the label tables of the pointing
// statements and the flight-dynamics blocks.
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHTables.h"

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Holds the constant tables that describe the pointing keywords and the small lookups over them.
// Each parameter row gives its value kind, unit, enumeration and a mask of the mode columns it
// belongs to; PHModeColumn turns a mode into one bit of the same kind, so the two can be combined
// with a bitwise AND. Enumerated parameters refer by index to PHEnumData, where PHEnumLabel finds
// the text of a code. Nearly everything rests on position, so the order of the rows is part of
// their meaning.
const unsigned kInert = PH_COLUMN_INERT;
const unsigned kNadir = PH_COLUMN_NADIR;
const unsigned kTrack = PH_COLUMN_TRACK;
// Sets the CUSTOM bit and every bit below it: if the top bit were 8, (8 << 1) - 1 = 15 would cover
// 1, 2, 4 and 8. This holds only while CUSTOM is the highest column; a column added above it would
// be left out of this mask and of all the masks derived from it.
const unsigned kAll = (PH_COLUMN_CUSTOM << 1) - 1;
const unsigned kNotCustom = kAll & ~PH_COLUMN_CUSTOM;
const unsigned kNotMaint = kAll & ~PH_COLUMN_MAINTENANCE;
// Built from kNotCustom, so it must stay below that line. It serves the raster, spiral and derived
// pointing parameters as well as INERTIALISE_OFFSET.
const unsigned kNotMaintCustom = kNotCustom & ~PH_COLUMN_MAINTENANCE;
// Used by RASTER_PATH alone, which differs from the other raster parameters in leaving out the
// WARMUP column too.
const unsigned kNotWarmupMaintCustom = kNotMaintCustom & ~PH_COLUMN_WARMUP;
const unsigned kNadirTrack = PH_COLUMN_NADIR | PH_COLUMN_TRACK;
const unsigned kNadirLimb = PH_COLUMN_NADIR | PH_COLUMN_LIMB;
const unsigned kTrackLimb = PH_COLUMN_TRACK | PH_COLUMN_LIMB;
// Used for OBJECT, the one keyword that can name the target in three modes; which request field it
// fills therefore depends on the mode.
const unsigned kInertTrackLimb = PH_COLUMN_INERT | PH_COLUMN_TRACK | PH_COLUMN_LIMB;
const unsigned kLimb = PH_COLUMN_LIMB;

// Indexed by mode code, with entry 0 standing for any value outside the range INERT to CUSTOM. A
// new mode needs its label at the matching position, or both the messages and the search by label
// go wrong.
const char* const kModeLabel[14] = {"INVALID", "INERT",   "NADIR",   "TRACK",   "LIMB",    "SPECULAR", "VELOCITY",
                                    "THRUST",  "WARMUP", "MAINT",   "MNT_WOL", "MNT_OCM", "MNT_SA",   "CUSTOM"};

}  // namespace

// Each row holds the identifier, keyword, value kind, enumeration index or -1, unit and mode mask.
// A row's position must equal its identifier. The derived pointing rows are numbered from
// PH_DER_AXIS1_X in three groups of seven: axis x, y, z, then start and end of the angle and of
// its rate. DER_AXIS2_X is thus offset 7 and DER_AXIS3_X offset 14. The raster start and delta
// values take a unit, but their rows list none.
const PHParamDef_t PHParamDef[PH_NR_OF_PARAMETERS] = {
    {PH_DURATION, "DURATION", PH_REAL_WITH_UNIT, -1, "seconds", kAll},
    {PH_OBSERVATION, "OBSERVATION", PH_POSITIVE_INTEGER, -1, "", kAll},
    {PH_GROUP_TAG, "GROUP_TAG", PH_IDENTIFIER, -1, "", kAll},
    {PH_SCIENCE_CASE, "SCIENCE_CASE", PH_INTEGER, -1, "", kAll},
    {PH_POINTING_AXIS, "POINTING_AXIS", PH_ENUMERATION, PH_ENUM_POINTING_AXIS, "", kNotCustom},
    {PH_POINTING_AXIS_X, "POINTING_AXIS_X", PH_REAL, -1, "", kNotCustom},
    {PH_POINTING_AXIS_Y, "POINTING_AXIS_Y", PH_REAL, -1, "", kNotCustom},
    {PH_POINTING_AXIS_Z, "POINTING_AXIS_Z", PH_REAL, -1, "", kNotCustom},
    {PH_POINTING_AXIS_RA, "POINTING_AXIS_RA", PH_REAL_WITH_UNIT, -1, "degrees", kNotCustom},
    {PH_POINTING_AXIS_DEC, "POINTING_AXIS_DEC", PH_REAL_WITH_UNIT, -1, "degrees", kNotCustom},
    {PH_OBJECT_TO_BE_POINTED, "OBJECT_TO_BE_POINTED", PH_IDENTIFIER, -1, "", kNotCustom},
    {PH_UP_VECTOR_X, "UP_VECTOR_X", PH_REAL, -1, "", kNotCustom},
    {PH_UP_VECTOR_Y, "UP_VECTOR_Y", PH_REAL, -1, "", kNotCustom},
    {PH_UP_VECTOR_Z, "UP_VECTOR_Z", PH_REAL, -1, "", kNotCustom},
    {PH_REF_BODY, "REF_BODY", PH_IDENTIFIER, -1, "", kNotCustom},
    {PH_PITCH, "PITCH", PH_REAL_WITH_UNIT, -1, "degrees", kNotCustom},
    {PH_YAW, "YAW", PH_REAL_WITH_UNIT, -1, "degrees", kNotCustom},
    {PH_ALONG_TRACK_ANGLE, "ALONG_TRACK_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kNadirTrack},
    {PH_CROSS_TRACK_ANGLE, "CROSS_TRACK_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kNadirTrack},
    {PH_ALONG_SC_ANGLE, "ALONG_SC_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kNadirTrack},
    {PH_CROSS_SC_ANGLE, "CROSS_SC_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kNadirTrack},
    {PH_ALONG_TRACK_DISTANCE, "ALONG_TRACK_DISTANCE", PH_REAL_WITH_UNIT, -1, "meters", kNadirTrack},
    {PH_CROSS_TRACK_DISTANCE, "CROSS_TRACK_DISTANCE", PH_REAL_WITH_UNIT, -1, "meters", kNadirTrack},
    {PH_CROSS_TRACK_LM, "CROSS_TRACK_LM", PH_IDENTIFIER, -1, "", kNadirTrack},
    {PH_ROLL_MODE, "ROLL_MODE", PH_ENUMERATION, PH_ENUM_ROLL_MODE, "", kNotCustom},
    {PH_REF_AXIS_X, "REF_AXIS_X", PH_REAL, -1, "", kNotCustom},
    {PH_REF_AXIS_Y, "REF_AXIS_Y", PH_REAL, -1, "", kNotCustom},
    {PH_REF_AXIS_Z, "REF_AXIS_Z", PH_REAL, -1, "", kNotCustom},
    {PH_REF_OBJECT, "REF_OBJECT", PH_IDENTIFIER, -1, "", kNotCustom},
    {PH_ROLL_AXIS_RA, "ROLL_AXIS_RA", PH_REAL_WITH_UNIT, -1, "degrees", kNotCustom},
    {PH_ROLL_AXIS_DEC, "ROLL_AXIS_DEC", PH_REAL_WITH_UNIT, -1, "degrees", kNotCustom},
    {PH_ROLL_AXIS_X, "ROLL_AXIS_X", PH_REAL, -1, "", kNotCustom},
    {PH_ROLL_AXIS_Y, "ROLL_AXIS_Y", PH_REAL, -1, "", kNotCustom},
    {PH_ROLL_AXIS_Z, "ROLL_AXIS_Z", PH_REAL, -1, "", kNotCustom},
    {PH_ANGLE_X_EAST, "ANGLE_X_EAST", PH_REAL_WITH_UNIT, -1, "degrees", kTrack},
    {PH_GSEP_VERSION, "GSEP_VERSION", PH_VERSION, -1, "", kInert},
    {PH_INERTIALISE_OFFSET, "INERTIALISE_OFFSET", PH_REAL_WITH_UNIT, -1, "seconds", kNotMaintCustom},
    {PH_SLEW_POLICY, "SLEW_POLICY", PH_ENUMERATION, PH_ENUM_SLEW_POLICY, "", kAll},
    {PH_SLEW_RATE, "SLEW_RATE", PH_REAL_WITH_UNIT, -1, "degs/sec", kAll},
    {PH_SLEW_ACC, "SLEW_ACC", PH_REAL_WITH_UNIT, -1, "degs/sec2", kAll},
    {PH_FRAME, "FRAME", PH_ENUMERATION, PH_ENUM_REFERENCE_FRAME, "", kAll},
    {PH_NORTH, "NORTH", PH_ENUMERATION, PH_ENUM_BOOLEAN, "", kNotCustom},
    {PH_FLAGCOMMS, "FLAGCOMMS", PH_ENUMERATION, PH_ENUM_BOOLEAN, "", kNotCustom},
    {PH_HGA, "HGA", PH_ENUMERATION, PH_ENUM_HGA, "", kNotCustom},
    {PH_ECLIPTIC, "ECLIPTIC", PH_ENUMERATION, PH_ENUM_BOOLEAN, "", kNotCustom},
    {PH_YDIR, "YDIR", PH_ENUMERATION, PH_ENUM_DIRECTION, "", kNotCustom},
    {PH_SLEW_PATH, "SLEW_PATH", PH_ENUMERATION, PH_ENUM_SLEW_PATH, "", kAll},
    {PH_PITCH_YAW_BEFORE_ROLL, "PITCH_YAW_BEFORE_ROLL", PH_ENUMERATION, PH_ENUM_BOOLEAN, "", kNotCustom},
    {PH_MOSAIC_TYPE, "MOSAIC_TYPE", PH_ENUMERATION, PH_ENUM_MOSAIC_TYPE, "", kNotCustom},
    {PH_NR_OF_MTL_COMMANDS, "NR_OF_MTL_COMMANDS", PH_INTEGER, -1, "", kAll},
    {PH_THERMAL_CONDITION, "THERMAL_CONDITION", PH_ENUMERATION, PH_ENUM_THERMAL_CONDITION, "", kAll},
    {PH_RA, "RA", PH_REAL_WITH_UNIT, -1, "degrees", kInert},
    {PH_DEC, "DEC", PH_REAL_WITH_UNIT, -1, "degrees", kInert},
    {PH_INERT_X, "INERT_X", PH_REAL, -1, "", kInert},
    {PH_INERT_Y, "INERT_Y", PH_REAL, -1, "", kInert},
    {PH_INERT_Z, "INERT_Z", PH_REAL, -1, "", kInert},
    {PH_OBJECT, "OBJECT", PH_IDENTIFIER, -1, "", kInertTrackLimb},
    {PH_POSITION_ANGLE, "POSITION_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kNadirLimb},
    {PH_OFFSET_ANGLE, "OFFSET_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kNadir},
    {PH_OFFSET_X, "OFFSET_X", PH_REAL_WITH_UNIT, -1, "meters", kNadir},
    {PH_OFFSET_Y, "OFFSET_Y", PH_REAL_WITH_UNIT, -1, "meters", kNadir},
    {PH_OFFSET_Z, "OFFSET_Z", PH_REAL_WITH_UNIT, -1, "meters", kNadir},
    {PH_LATITUDE, "LATITUDE", PH_REAL_WITH_UNIT, -1, "degrees", kTrackLimb},
    {PH_LONGITUDE, "LONGITUDE", PH_REAL_WITH_UNIT, -1, "degrees", kTrack},
    {PH_RADIUS, "RADIUS", PH_REAL_WITH_UNIT, -1, "meters", kTrack},
    {PH_HEIGHT, "HEIGHT", PH_REAL_WITH_UNIT, -1, "meters", kTrackLimb},
    {PH_NODE, "NODE", PH_ENUMERATION, PH_ENUM_NODE_TYPE, "", kLimb},
    {PH_LIMB_POSITION, "LIMB_POSITION", PH_ENUMERATION, PH_ENUM_LIMB_POSITION, "", kLimb},
    {PH_LIMB_ANGLE, "LIMB_ANGLE", PH_REAL_WITH_UNIT, -1, "degrees", kLimb},
    {PH_ANGLE_TYPE, "ANGLE_TYPE", PH_ENUMERATION, PH_ENUM_ANGLE_TYPE, "", kLimb},
    {PH_RASTER_WIDTH_POINTS, "RASTER_WIDTH_POINTS", PH_POSITIVE_INTEGER, -1, "", kNotMaintCustom},
    {PH_RASTER_HEIGHT_POINTS, "RASTER_HEIGHT_POINTS", PH_POSITIVE_INTEGER, -1, "", kNotMaintCustom},
    {PH_RASTER_WIDTH_START, "RASTER_WIDTH_START", PH_REAL_WITH_UNIT, -1, "", kNotMaintCustom},
    {PH_RASTER_HEIGHT_START, "RASTER_HEIGHT_START", PH_REAL_WITH_UNIT, -1, "", kNotMaintCustom},
    {PH_RASTER_WIDTH_DELTA, "RASTER_WIDTH_DELTA", PH_REAL_WITH_UNIT, -1, "", kNotMaintCustom},
    {PH_RASTER_HEIGHT_DELTA, "RASTER_HEIGHT_DELTA", PH_REAL_WITH_UNIT, -1, "", kNotMaintCustom},
    {PH_RASTER_MODE, "RASTER_MODE", PH_ENUMERATION, PH_ENUM_RASTER_MODE, "", kNotMaintCustom},
    {PH_RASTER_PATH, "RASTER_PATH", PH_ENUMERATION, PH_ENUM_RASTER_PATH, "", kNotWarmupMaintCustom},
    {PH_RASTER_SLEW_TIME, "RASTER_SLEW_TIME", PH_REAL_WITH_UNIT, -1, "seconds", kNotMaintCustom},
    {PH_RASTER_JUMP_TIME, "RASTER_JUMP_TIME", PH_REAL_WITH_UNIT, -1, "seconds", kNotMaintCustom},
    {PH_RASTER_OBSERVATION, "RASTER_OBSERVATION", PH_STRING, -1, "", kNotMaintCustom},
    {PH_SPIRAL_RADIUS, "SPIRAL_RADIUS", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PH_SPIRAL_SPACING, "SPIRAL_SPACING", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PH_SPIRAL_SLEW_RATE, "SPIRAL_SLEW_RATE", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PH_SPIRAL_ORIENTATION, "SPIRAL_ORIENTATION", PH_ENUMERATION, PH_ENUM_ORIENTATION, "", kNotMaintCustom},
    {PH_DER_TREF_0, "DER_TREF_0", PH_REAL_WITH_UNIT, -1, "seconds", kNotMaintCustom},
    {PH_DER_TREF_1, "DER_TREF_1", PH_REAL_WITH_UNIT, -1, "seconds", kNotMaintCustom},
    {PH_DER_AXIS1_X, "DER_AXIS1_X", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 1), "DER_AXIS1_Y", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 2), "DER_AXIS1_Z", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 3), "DER_ANG1_START", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 4), "DER_ANG1_END", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 5), "DER_ANG1D_START", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 6), "DER_ANG1D_END", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 7), "DER_AXIS2_X", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 8), "DER_AXIS2_Y", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 9), "DER_AXIS2_Z", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 10), "DER_ANG2_START", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 11), "DER_ANG2_END", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 12), "DER_ANG2D_START", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 13), "DER_ANG2D_END", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 14), "DER_AXIS3_X", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 15), "DER_AXIS3_Y", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 16), "DER_AXIS3_Z", PH_REAL, -1, "", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 17), "DER_ANG3_START", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 18), "DER_ANG3_END", PH_REAL_WITH_UNIT, -1, "degrees", kNotMaintCustom},
    {PHParamID_t(PH_DER_AXIS1_X + 19), "DER_ANG3D_START", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PH_DER_ANG3D_END, "DER_ANG3D_END", PH_REAL_WITH_UNIT, -1, "degs/sec", kNotMaintCustom},
    {PH_RW_ZERO_CRS_ALLOWED, "RW_ZERO_CRS_ALLOWED", PH_ENUMERATION, PH_ENUM_BOOLEAN, "", kNotMaint},
    {PH_RW_ZERO_CRS_EXCEPTION, "RW_ZERO_CRS_EXCEPTION", PH_ENUMERATION, PH_ENUM_BOOLEAN, "", kNotMaint},
};

// Pins two numbers only: the last derived pointing identifier and the total. Two rows swapped in
// the middle still compile, and a missing row leaves a zero-filled entry at the end, so the order
// has to be checked by hand when a parameter is added.
static_assert(PH_DER_ANG3D_END == 107 && PH_NR_OF_PARAMETERS == 110, "the parameter identifiers are the table positions");

// The row position is the enumeration index and the label position is the code, so reordering
// labels changes what stored codes mean. Rows whose first label is empty keep code 0 free of a
// keyword: for the boolean row FALSE is 1 and TRUE is 2, whereas for the reference frame EME is
// already 0. The count must be raised together with the labels, because PHEnumLabel uses it as its
// limit.
const PHEnumDef_t PHEnumData[PH_NR_OF_ENUMS] = {
    {PH_ENUM_POINTING_AXIS, "pointing axis", 3, {"Z", "X", "USER"}},
    {PH_ENUM_ROLL_MODE,
     "roll mode",
     8,
     {"POWER_OPTIMISED", "ROLL_FIXED", "ALIGN_ORBIT", "ALIGN_CAMERA", "ALIGN_X_EAST", "ALIGN_LIMB", "PERP_OBJ_VEL",
      "USER_ROLL"}},
    {PH_ENUM_SLEW_POLICY, "slew policy", 4, {"IMMEDIATE", "SMOOTH", "BEFORE_NEXT", "NO_SLEW"}},
    {PH_ENUM_REFERENCE_FRAME, "reference frame", 2, {"EME", "RST"}},
    {PH_ENUM_BOOLEAN, "boolean", 3, {"", "FALSE", "TRUE"}},
    {PH_ENUM_HGA, "HGA", 3, {"", "HGA1", "HGA2"}},
    {PH_ENUM_DIRECTION, "direction", 3, {"", "POSITIVE", "NEGATIVE"}},
    {PH_ENUM_SLEW_PATH, "slew path", 4, {"", "MOTION1", "MOTION2", "COMPUTE"}},
    {PH_ENUM_MOSAIC_TYPE, "mosaic type", 5, {"", "START", "INTER", "END", "SINGLE"}},
    {PH_ENUM_NODE_TYPE, "node type", 2, {"ASCENDING", "DESCENDING"}},
    {PH_ENUM_LIMB_POSITION, "limb position", 3, {"NORTH", "BRIGHT_LIMB", "DARK_LIMB"}},
    {PH_ENUM_ANGLE_TYPE, "angle type", 2, {"SUN", "POLE"}},
    {PH_ENUM_RASTER_MODE, "raster mode", 4, {"PITCH_YAW", "OFF_TRACK_ANGLES", "OFF_SC_ANGLES", "OFF_TRACK_DISTANCE"}},
    {PH_ENUM_RASTER_PATH,
     "raster path",
     4,
     {"WIDTH_HEIGHT", "HEIGHT_WIDTH", "WIDTH_JUMP_HEIGHT", "HEIGHT_JUMP_WIDTH"}},
    {PH_ENUM_ORIENTATION, "orientation", 2, {"CLOCKWISE", "COUNTER_CLOCKWISE"}},
    {PH_ENUM_THERMAL_CONDITION, "thermal condition", 4, {"", "HOT", "COOL", "PIL"}},
};

// The labels are stored in fixed-size rows, so a name with its terminator has to fit in
// PTR_LABEL_SIZE; the compiler rejects a longer one.
const char PHSSBodyLabel[PH_NR_OF_SS_BODIES][PTR_LABEL_SIZE] = {
    "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE", "PLUTO", "MOON", "SUN"};
// Pairs with PHMosaicEndLabel by index. SLEW_ stands here twice because the ending tells the two
// apart: index 2 goes with _START and index 3 with _END. Insert or move entries in both arrays
// together.
const char PHMosaicStartLabel[PH_NR_OF_MOSAIC_LABELS][PTR_LABEL_SIZE] = {"ROTY_", "ROTX_", "SLEW_", "SLEW_"};
const char PHMosaicEndLabel[PH_NR_OF_MOSAIC_LABELS][PTR_LABEL_SIZE] = {"", "", "_START", "_END"};
// The closing underscore keeps the prefixes distinct: a keyword beginning with RASTER_ANGD_ does
// not also begin with RASTER_ANG_, so the order of these two does not affect a prefix match.
const char PHLanderStartLabel[PH_NR_OF_LANDER_LABELS][PTR_LABEL_SIZE] = {"DT_SEC_", "ANGLE_", "RASTER_TIME_",
                                                                         "RASTER_ANG_", "RASTER_ANGD_"};

// Gives null for an unknown enumeration or code, including the index -1 that parameters without an
// enumeration carry. For the boolean row, code 2 gives TRUE and code 3 gives null. Callers must
// test the result before printing it. The text belongs to the constant table and must not be
// freed.
const char* PHEnumLabel(int enumIndex, int code) {
  if (enumIndex < 0 || enumIndex >= PH_NR_OF_ENUMS) return nullptr;
  const PHEnumDef_t& enumeration = PHEnumData[enumIndex];
  return code >= 0 && code < enumeration.nrOfValues ? enumeration.label[code] : nullptr;
}

// Never returns null, which lets PHReportRequestInfo append the result to a string without a test.
// Values outside the mode range give INVALID.
const char* PHGetModeLabel(PTRMode_t mode) {
  return mode >= PTR_MODE_INERT && mode <= PTR_MODE_CUSTOM ? kModeLabel[mode] : kModeLabel[0];
}

// Tries the labels in mode order and returns the first match. The search starts at INERT, so the
// word INVALID is not accepted as a mode and gives 0 like any unknown label.
PTRMode_t PHGetModeOfLabel(const char* label) {
  for (int mode = PTR_MODE_INERT; mode <= PTR_MODE_CUSTOM; ++mode)
    if (YRKCompareLabels(label, kModeLabel[mode])) return mode;
  return 0;
}

// Several modes can share a column, so the result cannot be turned back into a mode.
unsigned PHModeColumn(PTRMode_t mode) {
  // The modes from INERT to WARMUP each have their own bit, counted from INERT: INERT gives 1,
  // NADIR 2 and TRACK 4. The PH_COLUMN_ constants have to follow the same order, or the masks in
  // the parameter table would admit keywords for the wrong modes.
  if (mode >= PTR_MODE_INERT && mode <= PTR_MODE_WARMUP) return 1u << (mode - PTR_MODE_INERT);
  // MAINT, MNT_WOL, MNT_OCM and MNT_SA accept the same parameters and are therefore folded into a
  // single column.
  if (mode >= PTR_MODE_MAINT && mode <= PTR_MODE_MNT_SA) return PH_COLUMN_MAINTENANCE;
  // An unknown mode gives 0, which shares no bit with any mask, so no parameter matches it.
  return mode == PTR_MODE_CUSTOM ? PH_COLUMN_CUSTOM : 0;
}
