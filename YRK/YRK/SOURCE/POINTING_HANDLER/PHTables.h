#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"

// The constant tables of the pointing statements: the 110 parameters with
// their value types, units and the modes that allow them, the 16 enumerations,
// the mode labels and the label tables of the flight-dynamics blocks.

// Parameter identifiers: the position in PHParamDef.
typedef enum {
  PH_DURATION = 0,
  PH_OBSERVATION,
  PH_GROUP_TAG,
  PH_SCIENCE_CASE,
  PH_POINTING_AXIS,
  PH_POINTING_AXIS_X,
  PH_POINTING_AXIS_Y,
  PH_POINTING_AXIS_Z,
  PH_POINTING_AXIS_RA,
  PH_POINTING_AXIS_DEC,
  PH_OBJECT_TO_BE_POINTED,
  PH_UP_VECTOR_X,
  PH_UP_VECTOR_Y,
  PH_UP_VECTOR_Z,
  PH_REF_BODY,
  PH_PITCH,
  PH_YAW,
  PH_ALONG_TRACK_ANGLE,
  PH_CROSS_TRACK_ANGLE,
  PH_ALONG_SC_ANGLE,
  PH_CROSS_SC_ANGLE,
  PH_ALONG_TRACK_DISTANCE,
  PH_CROSS_TRACK_DISTANCE,
  PH_CROSS_TRACK_LM,
  PH_ROLL_MODE,
  PH_REF_AXIS_X,
  PH_REF_AXIS_Y,
  PH_REF_AXIS_Z,
  PH_REF_OBJECT,
  PH_ROLL_AXIS_RA,
  PH_ROLL_AXIS_DEC,
  PH_ROLL_AXIS_X,
  PH_ROLL_AXIS_Y,
  PH_ROLL_AXIS_Z,
  PH_ANGLE_X_EAST,
  PH_GSEP_VERSION,
  PH_INERTIALISE_OFFSET,
  PH_SLEW_POLICY,
  PH_SLEW_RATE,
  PH_SLEW_ACC,
  PH_FRAME,
  PH_NORTH,
  PH_FLAGCOMMS,
  PH_HGA,
  PH_ECLIPTIC,
  PH_YDIR,
  PH_SLEW_PATH,
  PH_PITCH_YAW_BEFORE_ROLL,
  PH_MOSAIC_TYPE,
  PH_NR_OF_MTL_COMMANDS,
  PH_THERMAL_CONDITION,
  PH_RA,
  PH_DEC,
  PH_INERT_X,
  PH_INERT_Y,
  PH_INERT_Z,
  PH_OBJECT,
  PH_POSITION_ANGLE,
  PH_OFFSET_ANGLE,
  PH_OFFSET_X,
  PH_OFFSET_Y,
  PH_OFFSET_Z,
  PH_LATITUDE,
  PH_LONGITUDE,
  PH_RADIUS,
  PH_HEIGHT,
  PH_NODE,
  PH_LIMB_POSITION,
  PH_LIMB_ANGLE,
  PH_ANGLE_TYPE,
  PH_RASTER_WIDTH_POINTS,
  PH_RASTER_HEIGHT_POINTS,
  PH_RASTER_WIDTH_START,
  PH_RASTER_HEIGHT_START,
  PH_RASTER_WIDTH_DELTA,
  PH_RASTER_HEIGHT_DELTA,
  PH_RASTER_MODE,
  PH_RASTER_PATH,
  PH_RASTER_SLEW_TIME,
  PH_RASTER_JUMP_TIME,
  PH_RASTER_OBSERVATION,
  PH_SPIRAL_RADIUS,
  PH_SPIRAL_SPACING,
  PH_SPIRAL_SLEW_RATE,
  PH_SPIRAL_ORIENTATION,
  PH_DER_TREF_0,
  PH_DER_TREF_1,
  // Rotation n (1 to 3) takes 7 identifiers from PH_DER_AXIS1_X + 7 (n - 1):
  // axis X, Y, Z, start angle, end angle, start rate, end rate.
  PH_DER_AXIS1_X,
  PH_DER_ANG3D_END = PH_DER_AXIS1_X + 20,
  PH_RW_ZERO_CRS_ALLOWED,
  PH_RW_ZERO_CRS_EXCEPTION,
  PH_NR_OF_PARAMETERS
} PHParamID_t;

enum { PH_DER_PARAMS_PER_ROTATION = 7, PH_DER_ANGLE_OFFSET = 3 };

typedef enum {
  PH_IDENTIFIER = 0,
  PH_ENUMERATION = 1,
  PH_REAL = 2,
  PH_REAL_WITH_UNIT = 3,
  PH_STRING = 4,
  PH_POSITIVE_INTEGER = 5,
  PH_INTEGER = 6,
  PH_VERSION = 7
} PHParamType_t;

// The columns of the applicability flags: one per mode, the four maintenance
// modes sharing one.
enum {
  PH_COLUMN_INERT = 1 << 0,
  PH_COLUMN_NADIR = 1 << 1,
  PH_COLUMN_TRACK = 1 << 2,
  PH_COLUMN_LIMB = 1 << 3,
  PH_COLUMN_SPECULAR = 1 << 4,
  PH_COLUMN_VELOCITY = 1 << 5,
  PH_COLUMN_THRUST = 1 << 6,
  PH_COLUMN_WARMUP = 1 << 7,
  PH_COLUMN_MAINTENANCE = 1 << 8,
  PH_COLUMN_CUSTOM = 1 << 9
};

typedef struct {
  PHParamID_t id;
  const char* name;
  PHParamType_t type;
  int enumIndex;     // the enumeration of an enumeration type, else -1
  const char* unit;  // the definition's unit, "" for none
  unsigned columns;  // PH_COLUMN_* of the modes that allow it
} PHParamDef_t;

extern const PHParamDef_t PHParamDef[PH_NR_OF_PARAMETERS];

// Enumerations: the code of a value is its position; an empty label at code 0
// stands for "not given" and never matches.
enum {
  PH_ENUM_POINTING_AXIS = 0,
  PH_ENUM_ROLL_MODE,
  PH_ENUM_SLEW_POLICY,
  PH_ENUM_REFERENCE_FRAME,
  PH_ENUM_BOOLEAN,
  PH_ENUM_HGA,
  PH_ENUM_DIRECTION,
  PH_ENUM_SLEW_PATH,
  PH_ENUM_MOSAIC_TYPE,
  PH_ENUM_NODE_TYPE,
  PH_ENUM_LIMB_POSITION,
  PH_ENUM_ANGLE_TYPE,
  PH_ENUM_RASTER_MODE,
  PH_ENUM_RASTER_PATH,
  PH_ENUM_ORIENTATION,
  PH_ENUM_THERMAL_CONDITION,
  PH_NR_OF_ENUMS
};
#define PH_MAX_ENUM_VALUES 8

typedef struct {
  int id;
  const char* name;
  int nrOfValues;
  const char* label[PH_MAX_ENUM_VALUES];
} PHEnumDef_t;

extern const PHEnumDef_t PHEnumData[PH_NR_OF_ENUMS];

// Codes used by the rules.
enum { PH_AXIS_Z = 0, PH_AXIS_X = 1, PH_AXIS_USER = 2 };
enum {
  PH_ROLL_POWER_OPTIMISED = 0,
  PH_ROLL_ALIGN_CAMERA = 3,
  PH_ROLL_ALIGN_X_EAST = 4,
  PH_ROLL_ALIGN_LIMB = 5,
  PH_ROLL_PERP_OBJ_VEL = 6,
  PH_ROLL_USER_ROLL = 7
};
enum { PH_SLEW_IMMEDIATE = 0, PH_SLEW_SMOOTH = 1, PH_SLEW_BEFORE_NEXT = 2, PH_SLEW_NO_SLEW = 3 };
enum { PH_FALSE = 1, PH_TRUE = 2 };
enum { PH_MOSAIC_NONE = 0, PH_MOSAIC_START = 1, PH_MOSAIC_INTER = 2, PH_MOSAIC_END = 3, PH_MOSAIC_SINGLE = 4 };
enum { PH_RASTER_PITCH_YAW = 0, PH_RASTER_OFF_TRACK_ANGLES = 1, PH_RASTER_OFF_SC_ANGLES = 2, PH_RASTER_OFF_TRACK_DISTANCE = 3 };
enum { PH_PATH_WIDTH_HEIGHT = 0, PH_PATH_HEIGHT_WIDTH = 1, PH_PATH_WIDTH_JUMP_HEIGHT = 2, PH_PATH_HEIGHT_JUMP_WIDTH = 3 };

// The label of a code, or null outside the enumeration.
const char* PHEnumLabel(int enumIndex, int code);
// The mode's label; "INVALID" for a code outside 1 to 13.
const char* PHGetModeLabel(PTRMode_t mode);
// The mode of a label (case-insensitive), 0 when none.
PTRMode_t PHGetModeOfLabel(const char* label);
// The applicability column of a mode, 0 for an invalid mode.
unsigned PHModeColumn(PTRMode_t mode);

// Flight-dynamics label tables.
#define PH_NR_OF_SS_BODIES 11
extern const char PHSSBodyLabel[PH_NR_OF_SS_BODIES][PTR_LABEL_SIZE];
#define PH_NR_OF_MOSAIC_LABELS 4
extern const char PHMosaicStartLabel[PH_NR_OF_MOSAIC_LABELS][PTR_LABEL_SIZE];
extern const char PHMosaicEndLabel[PH_NR_OF_MOSAIC_LABELS][PTR_LABEL_SIZE];
#define PH_NR_OF_LANDER_LABELS 5
extern const char PHLanderStartLabel[PH_NR_OF_LANDER_LABELS][PTR_LABEL_SIZE];
