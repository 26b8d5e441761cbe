// The flight-dynamics block types and the parameters of each.
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHVOXAFDTypes.h"

#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Each constant is a mask with one bit per parameter, so sets join with "|" and one "&" tests
// membership. The set type is 64 bits wide, so a parameter number used in PH_FD_BIT must stay
// below 64.
const PHFDParamSet_t kNorth = PH_FD_BIT(PH_FD_NORTH);
const PHFDParamSet_t kAxis = PH_FD_BIT(PH_FD_AXIS);
const PHFDParamSet_t kYDirParam = PH_FD_BIT(PH_FD_YDIR);
const PHFDParamSet_t kHeight = PH_FD_BIT(PH_FD_HEI);
const PHFDParamSet_t kLatLon = PH_FD_BIT(PH_FD_LAT) | PH_FD_BIT(PH_FD_LON);
const PHFDParamSet_t kAngle = PH_FD_BIT(PH_FD_ANGLE);
// Shared by LIMB_SUN and LIMB_BODY_POLE, as is kLimbText. The two belong together: a parameter
// added here must be added to the text as well, or messages would no longer list what is allowed.
// The named limb has its own narrower set.
const PHFDParamSet_t kLimbParams = kAxis | PH_FD_BIT(PH_FD_AXIS_ALONG_NORMAL) | kHeight;
const char* const kNone = "<none>";
const char* const kLimbText = "[POINTING_AXIS] ANGLE [AXIS_ALONG_NORMAL] [HEIGHT]";

}  // namespace

// The rows stand in the order of PHFDType_t, so a type also serves as the index of its row; a new
// type needs its enumerator and its row at the same position. In each row the allowed set holds
// the optional parameters and leaves out the required ones, so the full set is the union of both.
// The masks can't say that parameters go together: RA and DEC are two separate bits, and just the
// text "[RA DEC]" shows them as a pair.
const PHFDTypeDef_t PHFDTypeDef[PH_FD_NR_OF_TYPES] = {
    {PH_FD_NADIR, "NADIR", nullptr, "NADIR",
     kNorth | kAxis | kYDirParam | PH_FD_BIT(PH_FD_ACROSS_OFFSET) | PH_FD_BIT(PH_FD_ALONG_OFFSET), 0,
     "[NORTH] [AXIS] [YDIR] [ACROSS_OFFSET] [ALONG_OFFSET]", 0, nullptr},
    {PH_FD_NADIR_POW, "NADIR_POW", nullptr, "NADIR_POW", PH_FD_BIT(PH_FD_LOS), 0, "[LOS]", 0, nullptr},
    {PH_FD_D4PNPO, "D4PNPO", nullptr, "D4PNPO", 0, 0, kNone, 0, nullptr},
    {PH_FD_PUSH_BROOM, "PUSH_BROOM", nullptr, "PUSH_BROOM", kAxis | kYDirParam, 0, "[AXIS] [YDIR]", 0, nullptr},
    {PH_FD_D1PVMC, "D1PVMC", nullptr, "D1PVMC", kNorth, 0, "[NORTH]", 0, nullptr},
    {PH_FD_EARTH, "EARTH", nullptr, "EARTH",
     kNorth | PH_FD_BIT(PH_FD_FLAGCOMMS) | kAxis | kYDirParam | PH_FD_BIT(PH_FD_HGA) | PH_FD_BIT(PH_FD_ECLIPTIC) |
         PH_FD_BIT(PH_FD_PARAMETER_SET),
     0, "[NORTH] [FLAGCOMMS] [AXIS] [YDIR] [HGA] [ECLIPTIC] [PARAMETER_SET]", 0, nullptr},
    {PH_FD_INERTIAL, "INERTIAL", nullptr, "INERTIAL",
     PH_FD_BIT(PH_FD_TARGETDIR) | PH_FD_BIT(PH_FD_RA) | PH_FD_BIT(PH_FD_DEC) | PH_FD_BIT(PH_FD_BODYDIR) | kAxis |
         PH_FD_BIT(PH_FD_XAXIS) | PH_FD_BIT(PH_FD_YAXIS) | PH_FD_BIT(PH_FD_ZAXIS) | kYDirParam,
     0, "[TARGETDIR] [RA DEC] [BODYDIR] [AXIS] [XAXIS YAXIS ZAXIS] [YDIR]", 0, nullptr},
    {PH_FD_ALONG_TRACK, "ALONG_TRACK", nullptr, "ALONG_TRACK", kNorth, kAngle, "[NORTH] ANGLE", 0, nullptr},
    {PH_FD_ACROSS_TRACK, "ACROSS_TRACK", nullptr, "ACROSS_TRACK", kNorth, kAngle, "[NORTH] ANGLE", 0, nullptr},
    {PH_FD_SPOT, "SPOT", nullptr, "SPOT", kHeight, PH_FD_BIT(PH_FD_ANG_X_EAST) | kLatLon,
     "ANG_X_EAST LONGITUDE LATITUDE [HEIGHT]", kAxis | PH_FD_BIT(PH_FD_SLIT_AXIS),
     "[POINTING_AXIS] ANG_X_EAST [SLIT_AXIS] LONGITUDE LATITUDE [HEIGHT]"},
    {PH_FD_SPOT_POWER, "SPOT_POWER", "D9PSPO", "SPOT_POWER", kAxis | kYDirParam | kHeight, kLatLon,
     "[POINTING_AXIS] [YDIR] LONGITUDE LATITUDE [HEIGHT]", 0, nullptr},
    {PH_FD_NAMED_SPOT, nullptr, nullptr, "SPOT", kAxis | kYDirParam | kHeight, kLatLon, "[AXIS] [YDIR] LON LAT [HEI]",
     0, nullptr},
    {PH_FD_SPECULAR, "SPECULAR", nullptr, "SPECULAR", 0, 0, kNone, kAxis | kYDirParam, "[POINTING_AXIS] [YDIR]"},
    {PH_FD_LIMB_SUN, "LIMB_SUN", "D7PLTS", "LIMB_SUN", kLimbParams, kAngle, kLimbText, 0, nullptr},
    {PH_FD_LIMB_BODY_POLE, "LIMB_BODY_POLE", "D8PLTP", "LIMB_BODY_POLE", kLimbParams, kAngle, kLimbText, 0, nullptr},
    {PH_FD_NAMED_LIMB, nullptr, nullptr, "LIMB", kAxis | kYDirParam, PH_FD_BIT(PH_FD_LAT) | PH_FD_BIT(PH_FD_EAST_WEST),
     "[AXIS] [YDIR] LAT EAST_WEST", 0, nullptr},
    {PH_FD_OBJECT_TYPE, "OBJECT", nullptr, "OBJECT", kAxis | PH_FD_BIT(PH_FD_SECOND_AXIS) | PH_FD_BIT(PH_FD_OFFSET_CA),
     PH_FD_BIT(PH_FD_OBJECT), "[POINTING_AXIS] OBJECT [SECOND_AXIS] [OFFSET_CA]", 0, nullptr},
    {PH_FD_OBJECT_PWROPT, "OBJECT_PWROPT", nullptr, "OBJECT_PWROPT", kAxis | kYDirParam, PH_FD_BIT(PH_FD_OBJECT),
     "[POINTING_AXIS] OBJECT [YDIR]", 0, nullptr},
    {PH_FD_D2PLND, "D2PLND", nullptr, "D2PLND", kNorth | kHeight, PH_FD_BIT(PH_FD_RADIUS) | kLatLon,
     "(NORTH) LONGITUDE LATITUDE RADIUS (...)", 0, nullptr},
    {PH_FD_STATION, "STATION", nullptr, "STATION", kAxis | kYDirParam, PH_FD_BIT(PH_FD_ID), "[AXIS] [YDIR] ID", 0,
     nullptr},
    {PH_FD_PLANET, "PLANET", nullptr, "PLANET", kAxis | kYDirParam, PH_FD_BIT(PH_FD_BODY),
     "[POINTING_AXIS] [YDIR] BODY", 0, nullptr},
    {PH_FD_WARMUP, "WARMUP", nullptr, "WARMUP", kNorth, 0, "[NORTH]", 0, nullptr},
    {PH_FD_SLEW, "SLEW", nullptr, "SLEW",
     PH_FD_BIT(PH_FD_INIT_TIME_FIXED) | PH_FD_BIT(PH_FD_FINAL_TIME_FIXED) | PH_FD_BIT(PH_FD_MOTION), 0,
     "[INIT_TIME_FIXED FINAL_TIME_FIXED] [MOTION]", 0, nullptr},
    {PH_FD_MAINTENANCE, "MAINTENANCE", nullptr, "MAINTENANCE", 0, 0, kNone, 0, nullptr},
    {PH_FD_MAINT_WOL, "MAINT_WOL", nullptr, "MAINT_WOL", 0, 0, kNone, 0, nullptr},
    {PH_FD_MAINT_OCM, "MAINT_OCM", "D3POCM", "MAINT_OCM", 0, 0, kNone, 0, nullptr},
    {PH_FD_MAINT_SA, "MAINT_SA", nullptr, "MAINT_SA", 0, 0, kNone, 0, nullptr},
    {PH_FD_RADIO_SCIENCE, "RADIO_SCIENCE", nullptr, "RADIO_SCIENCE", 0, 0, kNone, 0, nullptr},
    {PH_FD_CUSTOM, "CUSTOM", nullptr, "CUSTOM", 0, 0, kNone, 0, nullptr},
    {PH_FD_MOSAIC, "MOSAIC", nullptr, "MOSAIC", 0, 0, "ROTY_1 ROTX_1 [SLEW_1_START SLEW_1_END ROTY_2 ROTX_2...]", 0,
     nullptr},
};

// Walks the table from the top and stops at the first row that fits, by keyword, by alias or by
// the ending of a named type. `value` must be a string and `name` must have room for at least one
// character, because it is emptied before the search. On false, `type` is left unwritten and
// `name` stays empty.
bool PHFindFDType(const char* value, PHFDType_t* type, char* name, size_t size) {
  name[0] = '\0';
  const char* separator = std::strchr(value, '_');
  // A named type needs exactly one "_": "ABC_SPOT" qualifies, "A_B_SPOT" does not, and plain
  // "SPOT" has none and can match just the keyword row.
  const bool oneSeparator = separator != nullptr && std::strchr(separator + 1, '_') == nullptr;
  for (const PHFDTypeDef_t& def : PHFDTypeDef) {
    bool match = false;
    // A null keyword is what marks the two named types. A table row left out would be filled with
    // zeros, and would therefore land in the other branch and be compared as a limb.
    if (def.keyword != nullptr) {
      // YRKCompareLabels gives non-zero for equal labels, unlike strcmp. With the alias, both
      // "LIMB_SUN" and "D7PLTS" lead to PH_FD_LIMB_SUN.
      match = YRKCompareLabels(value, def.keyword) || (def.alias != nullptr && YRKCompareLabels(value, def.alias));
    } else if (oneSeparator) {
      // "<name>_SPOT" or "<body>_LIMB": the part before the "_" is kept.
      match = YRKCompareLabels(separator + 1, def.type == PH_FD_NAMED_SPOT ? "SPOT" : "LIMB");
      if (match) {
        const size_t length = static_cast<size_t>(separator - value);
        // The limit counts the terminator: for "ABC_SPOT" the length is 3 and the limit 4, enough
        // for "ABC". When `name` is smaller than that, its own size is the limit and the name is
        // cut.
        YRKSafeStrCopy(name, length + 1 < size ? length + 1 : size, value);
      }
    }
    if (match) {
      *type = def.type;
      return true;
    }
  }
  return false;
}
