#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The comparison of one parameter call of the descriptions with its database
// parameter, and the value conversions it rests on.

typedef enum {
  MH_CHECK_SEQ_PARAM = 0,      // a formal parameter of a sequence
  MH_CHECK_NESTED_PARAM = 1,   // a parameter of a run action that is a nested sequence
  MH_CHECK_RUN_CMD_PARAM = 2,  // a parameter of a run action that is a command
  MH_CHECK_CMD_PARAM = 3       // a parameter of an MTL command
} MHCheckParam_t;

typedef enum { MH_CSP_VTYPE_RAW = 0, MH_CSP_VTYPE_ENG = 1 } MH_CSP_VTYPE_t;  // other values: a reference
typedef enum { MH_CSP_RADIX_DEC = 0, MH_CSP_RADIX_HEX = 1, MH_CSP_RADIX_OCT = 2 } MH_CSP_RADIX_t;

// `position` is the call's place in its list; `runAction` and `entry` name the
// sequence element (nested and run-command kinds), `occurrence` the n-th
// database record of the same name (commands; 0 the first); `owner` is the
// action whose parameter list holds the call.
void MHCheckParameter(DRParameterCall_t* call, MHCheckParam_t kind, int position, const char* experiment,
                      const char* name, const char* runAction, unsigned entry, int occurrence, DRAction_s* owner);
int MHConvertValue(const char* text, int valueType, int rawType, int engType, int radix, YRKBool_t radixLiterals,
                   const char* unit, DRParamValue_t* value);
// `text` holds at least 512 characters.
void MHGetValueText(const DRParamValue_t* value, const char* unit, char* text, YRKBool_t kindSuffix);
