#pragma once

#include <cstddef>
#include <cstdint>

#include "YRK/YRK/SOURCE/INPUT_READER/IRVOXAFDBlock.h"

// The 30 types of a flight-dynamics block: the TYPE values that name them,
// the name their messages use, and the parameters each allows and requires.

typedef enum {
  PH_FD_NADIR = 0,
  PH_FD_NADIR_POW,
  PH_FD_D4PNPO,
  PH_FD_PUSH_BROOM,
  PH_FD_D1PVMC,
  PH_FD_EARTH,
  PH_FD_INERTIAL,
  PH_FD_ALONG_TRACK,
  PH_FD_ACROSS_TRACK,
  PH_FD_SPOT,
  PH_FD_SPOT_POWER,
  PH_FD_NAMED_SPOT,
  PH_FD_SPECULAR,
  PH_FD_LIMB_SUN,
  PH_FD_LIMB_BODY_POLE,
  PH_FD_NAMED_LIMB,
  PH_FD_OBJECT_TYPE,
  PH_FD_OBJECT_PWROPT,
  PH_FD_D2PLND,
  PH_FD_STATION,
  PH_FD_PLANET,
  PH_FD_WARMUP,
  PH_FD_SLEW,
  PH_FD_MAINTENANCE,
  PH_FD_MAINT_WOL,
  PH_FD_MAINT_OCM,
  PH_FD_MAINT_SA,
  PH_FD_RADIO_SCIENCE,
  PH_FD_CUSTOM,
  PH_FD_MOSAIC,
  PH_FD_NR_OF_TYPES
} PHFDType_t;

typedef uint64_t PHFDParamSet_t;
#define PH_FD_BIT(id) (PHFDParamSet_t(1) << (id))

typedef struct {
  PHFDType_t type;
  const char* keyword;      // the TYPE value; null for the named spot and limb
  const char* alias;        // a second TYPE value, or null
  const char* messageName;  // the type's name in messages
  PHFDParamSet_t allowed;
  PHFDParamSet_t required;
  const char* expected;  // the expected-parameters text
  // Under the KIB rules: parameters allowed besides, and the text then expected
  // (null: the same text).
  PHFDParamSet_t kibAllowed;
  const char* kibExpected;
} PHFDTypeDef_t;

extern const PHFDTypeDef_t PHFDTypeDef[PH_FD_NR_OF_TYPES];

// The type a TYPE value names (case-insensitive), with the spot name or limb
// body of a named type in `name`; false when it names none.
bool PHFindFDType(const char* value, PHFDType_t* type, char* name, size_t size);
