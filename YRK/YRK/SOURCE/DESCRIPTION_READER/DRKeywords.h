#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The vocabulary of the EDF: the keyword table (which keyword may stand in
// which section, how often and with which items), the sections, the item types
// with their checks and the enumeration groups. The dispatch of a statement
// keeps the stack of open sections and the status of every keyword.

#define DR_NR_OF_KEYWORDS 174
#define DR_NR_OF_ENUMERATIONS 33
#define DR_MAX_ENUMERATION_ENTRIES 60
#define DR_MAX_DATASET_ITEMS 7
#define DR_NR_OF_SECTIONS 27

typedef enum {
  DR_KW_MDB_VERSION = 0,
  DR_KW_NR_OF_DATA_BUSES,
  DR_KW_DATA_BUS,
  DR_KW_DATA_BUS_RATE_WARNING,
  DR_KW_DATA_BUS_RATE_LIMIT,
  DR_KW_NR_OF_EXPERIMENTS,
  DR_KW_EXPERIMENT,
  DR_KW_LOADLIBRARY,
  DR_KW_LOCAL_MEMORY,
  DR_KW_DATAFLOW,
  DR_KW_DATAFLOW_PID,
  DR_KW_DATAFLOW_AUX_PID,
  DR_KW_PARAM_DATAFLOW,
  DR_KW_MODULE_PARAM_DATAFLOW,
  DR_KW_DATA_VOLUME_DATA_RATE,
  DR_KW_HK_DATA_VOLUME,
  DR_KW_TM_FRAME_OVERHEAD,
  DR_KW_NR_OF_VIRTUAL_CHANNELS,
  DR_KW_VIRTUAL_CHANNEL,
  DR_KW_NR_OF_VC_DATA_STORES,
  DR_KW_VC_DATA_STORE,
  DR_KW_NR_OF_VC_FILE_STORES,
  DR_KW_VC_FILE_STORE,
  DR_KW_POWER_PROFILE_CHECK,
  DR_KW_DATA_RATE_PROFILE_CHECK,
  DR_KW_EXCLUSIVE_SUBSYSTEMS,
  DR_KW_NR_OF_DATA_STORES,
  DR_KW_DATA_STORE,
  DR_KW_NR_OF_DATAFLOW_DEFS,
  DR_KW_DATAFLOW_DEFINITION,
  DR_KW_NR_OF_PIDS,
  DR_KW_PID,
  DR_KW_NR_OF_FTSS,
  DR_KW_FTS,
  DR_KW_GLOBAL_ACTIONS,
  DR_KW_VSTP_START_ACTIONS,
  DR_KW_VSTP_END_ACTIONS,
  DR_KW_GLOBAL_CONSTRAINTS,
  DR_KW_OUTPUT_EVENTS,
  DR_KW_NR_OF_FOVS,
  DR_KW_FOV,
  DR_KW_FOV_LOOKAT,
  DR_KW_FOV_UPVECTOR,
  DR_KW_FOV_TYPE,
  DR_KW_FOV_ALGORITHM,
  DR_KW_FOV_GEOMETRIC_ANGLES,
  DR_KW_FOV_GEOMETRIC_PIXELS,
  DR_KW_FOV_SUB_VIEW,
  DR_KW_FOV_STRAYLIGHT_ANGLES,
  DR_KW_FOV_STRAYLIGHT_DURATION,
  DR_KW_FOV_ACTIVE,
  DR_KW_FOV_IMAGE_TIMING,
  DR_KW_FOV_IMAGING,
  DR_KW_FOV_PITCH,
  DR_KW_FOV_YAW,
  DR_KW_FOV_ROLL,
  DR_KW_NR_OF_AREAS,
  DR_KW_AREA,
  DR_KW_AREA_ORIENTATION,
  DR_KW_AREA_LIGHTING_ANGLE,
  DR_KW_AREA_LIGHTING_DURATION,
  DR_KW_NR_OF_MODULES,
  DR_KW_MODULE,
  DR_KW_MODULE_LEVEL,
  DR_KW_MODULE_DATAFLOW,
  DR_KW_MODULE_PID,
  DR_KW_MODULE_AUX_PID,
  DR_KW_SUB_MODULES,
  DR_KW_NR_OF_MODULE_STATES,
  DR_KW_MODULE_STATE,
  DR_KW_MS_PID,
  DR_KW_MS_AUX_PID,
  DR_KW_MS_POWER,
  DR_KW_MS_POWER_PARAMETER,
  DR_KW_NR_OF_MS_DATA_RATES,
  DR_KW_MS_DATA_RATE,
  DR_KW_NR_OF_MS_DATA_RATE_PARS,
  DR_KW_MS_DATA_RATE_PARAMETER,
  DR_KW_MS_AUX_DATA_RATE,
  DR_KW_MS_CONSTRAINTS,
  DR_KW_REPEAT_ACTION,
  DR_KW_MS_PITCH,
  DR_KW_MS_YAW,
  DR_KW_MS_ROLL,
  DR_KW_NR_OF_MODES,
  DR_KW_MODE,
  DR_KW_MODE_CLASS,
  DR_KW_MODULE_STATES,
  DR_KW_INTERNAL_CLOCK,
  DR_KW_PID_ENABLE_FLAGS,
  DR_KW_NOMINAL_POWER,
  DR_KW_POWER_PARAMETER,
  DR_KW_NR_OF_NOM_DATA_RATES,
  DR_KW_NOMINAL_DATA_RATE,
  DR_KW_NR_OF_DATA_RATE_PARAMS,
  DR_KW_DATA_RATE_PARAMETER,
  DR_KW_MODE_AUX_DATA_RATE,
  DR_KW_EQUIVALENT_POWER,
  DR_KW_NR_OF_EQUIV_DATA_RATES,
  DR_KW_EQUIVALENT_DATA_RATE,
  DR_KW_MODE_TRANSITIONS,
  DR_KW_MODE_ACTIONS,
  DR_KW_MODE_CONSTRAINTS,
  DR_KW_NR_OF_PARAMETERS,
  DR_KW_PARAMETER,
  DR_KW_PARAMETER_ALIAS,
  DR_KW_STATE_PARAMETER,
  DR_KW_PARAMETER_ACTION,
  DR_KW_RAW_TYPE,
  DR_KW_ENG_TYPE,
  DR_KW_DEFAULT_VALUE,
  DR_KW_UNIT,
  DR_KW_RAW_LIMITS,
  DR_KW_ENG_LIMITS,
  DR_KW_RESOURCE,
  DR_KW_VALUE_ALIAS,
  DR_KW_NR_OF_PARAMETER_VALUES,
  DR_KW_PARAMETER_VALUE,
  DR_KW_PARAMETER_UAS,
  DR_KW_PARAMETER_UWR,
  DR_KW_PARAMETER_RUN,
  DR_KW_NR_OF_ACTIONS,
  DR_KW_ACTION,
  DR_KW_ACTION_ALIAS,
  DR_KW_ACTION_LEVEL,
  DR_KW_ACTION_TYPE,
  DR_KW_ACTION_SUBSYSTEM,
  DR_KW_ACTION_PARAMETERS,
  DR_KW_INTERNAL_VARIABLES,
  DR_KW_COMPUTED_PARAMETERS,
  DR_KW_DURATION,
  DR_KW_MINIMUM_DURATION,
  DR_KW_COMPRESSION,
  DR_KW_SEPARATION,
  DR_KW_ACTION_DATAFLOW,
  DR_KW_ACTION_PID,
  DR_KW_POWER_INCREASE,
  DR_KW_NR_OF_DATA_RATE_INCS,
  DR_KW_DATA_RATE_INCREASE,
  DR_KW_NR_OF_DATA_VOLUMES,
  DR_KW_DATA_VOLUME,
  DR_KW_POWER_PROFILE,
  DR_KW_DATA_RATE_PROFILE,
  DR_KW_WRITE_TO_Z_RECORD,
  DR_KW_ACTION_POWER_CHECK,
  DR_KW_ACTION_DATA_RATE_CHECK,
  DR_KW_OBS_ID,
  DR_KW_UPDATE_AT_START,
  DR_KW_UPDATE_WHEN_READY,
  DR_KW_SAVE_STATE_AT_START,
  DR_KW_SAVE_STATE_WHEN_READY,
  DR_KW_LOAD_STATE_AT_START,
  DR_KW_LOAD_STATE_WHEN_READY,
  DR_KW_ACTION_CONSTRAINTS,
  DR_KW_RUN_TYPE,
  DR_KW_RUN_START_TIME,
  DR_KW_RUN_ACTIONS,
  DR_KW_NR_OF_CONSTRAINTS,
  DR_KW_CONSTRAINT,
  DR_KW_CONSTRAINT_TYPE,
  DR_KW_SEVERITY,
  DR_KW_CONSTRAINT_GROUP,
  DR_KW_CONDITION,
  DR_KW_CONDITION_EXPERIMENT,
  DR_KW_EXPRESSION,
  DR_KW_RESOURCE_CONSTRAINT,
  DR_KW_RESOURCE_MASS_MEMORY,
  DR_KW_RESOURCE_DATA_STORE,
  DR_KW_PARAMETER_CONSTRAINT,
  DR_KW_LINK_SECTION,
  DR_KW_EXP_POWER_FACTOR,
  DR_KW_EXP_POWER_FACTOR_PARAM,
  DR_KW_EXP_DATARATE_FACTOR,
  DR_KW_EXP_DATARATE_FACTOR_PARAM
} DRKeywordID_t;

enum { DR_KIND_COUNTER = 0, DR_KIND_INSTANCE = 1, DR_KIND_PLAIN = 2, DR_KIND_LINK = 3 };

enum {
  DR_SECTION_ANY = 0,
  DR_SECTION_TOPLEVEL = 1,
  DR_SECTION_DATA_BUS = 2,
  DR_SECTION_EXPERIMENT = 3,
  DR_SECTION_VIRTUAL_CHANNEL = 4,
  DR_SECTION_VC_DATA_STORE = 5,
  DR_SECTION_VC_FILE_STORE = 6,
  DR_SECTION_DATA_STORE = 7,
  DR_SECTION_FLOW_DEFINITION = 8,
  DR_SECTION_PID = 9,
  DR_SECTION_FTS = 10,
  DR_SECTION_FOV = 11,
  DR_SECTION_AREA = 12,
  DR_SECTION_MODULE = 13,
  DR_SECTION_MODULE_STATE = 14,
  DR_SECTION_MS_DATA_RATE = 15,
  DR_SECTION_MS_DR_PARAMETER = 16,
  DR_SECTION_MODE = 17,
  DR_SECTION_NOMINAL_DATA_RATE = 18,
  DR_SECTION_NOMINAL_DR_PARAM = 19,
  DR_SECTION_EQUIVALENT_DR = 20,
  DR_SECTION_PARAMETER = 21,
  DR_SECTION_PARAMETER_VALUE = 22,
  DR_SECTION_ACTION = 23,
  DR_SECTION_ACTION_DATA_RATE = 24,
  DR_SECTION_ACTION_DV = 25,
  DR_SECTION_CONSTRAINT = 26
};

// Item types; DRDataTypeLabel names them in messages.
enum {
  DR_ITEM_IDENTIFIER = 0,
  DR_ITEM_PARAMETER = 1,
  DR_ITEM_VARIABLE = 2,
  DR_ITEM_ACTION_CALL = 3,
  DR_ITEM_TEXT_VALUE = 4,
  DR_ITEM_STORE_IDENTIFIER = 5,
  DR_ITEM_LABEL = 6,
  DR_ITEM_STRING = 7,
  DR_ITEM_INTEGER = 8,
  DR_ITEM_SIGNED_INTEGER = 9,
  DR_ITEM_ENUMERATION = 10,
  DR_ITEM_REAL = 11,
  DR_ITEM_VALUE = 12,
  DR_ITEM_RAW_VALUE = 13,
  DR_ITEM_ENG_VALUE = 14,
  DR_ITEM_CONSTRAINT_VALUE = 15,
  DR_ITEM_RESOURCE_VALUE = 16,
  DR_ITEM_UNIT_TEXT = 17,
  DR_ITEM_DELTA_TIME = 18,
  DR_ITEM_UPDATE_IDENTIFIER = 19
};

// Enumeration groups.
enum {
  DR_ENUM_FLOW_TYPE = 0,
  DR_ENUM_FLOW_DEFINITION = 1,
  DR_ENUM_FOV_TYPE = 2,
  DR_ENUM_FOV_EDGE_TYPE = 3,
  DR_ENUM_FOV_STATE = 4,
  DR_ENUM_FOV_TIMING = 5,
  DR_ENUM_FOV_ANGLE_TYPE = 6,
  DR_ENUM_DATA_RATE_FLOW = 7,
  DR_ENUM_DATAFLOW_TYPE = 8,
  DR_ENUM_MODULE_LEVEL = 9,
  DR_ENUM_MODE_CLASS = 10,
  DR_ENUM_CLOCK_STATE = 11,
  DR_ENUM_PID_STATE = 12,
  DR_ENUM_FTS_STATE = 13,
  DR_ENUM_STATE_PARAM = 14,
  DR_ENUM_RAW_TYPE = 15,
  DR_ENUM_ENG_TYPE = 16,
  DR_ENUM_RESOURCE = 17,
  DR_ENUM_POWER_MODEL_PARAM = 18,
  DR_ENUM_ACTION_LEVEL = 19,
  DR_ENUM_ACTION_TYPE = 20,
  DR_ENUM_OPERATOR = 21,
  DR_ENUM_UPDATE_TYPE = 22,
  DR_ENUM_RUN_TYPE = 23,
  DR_ENUM_CONSTRAINT_TYPE = 24,
  DR_ENUM_SEVERITY = 25,
  DR_ENUM_CONDITION_TYPE = 26,
  DR_ENUM_RELATION = 27,
  DR_ENUM_EXPRESSION = 28,
  DR_ENUM_RESOURCE_TYPE = 29,
  DR_ENUM_MATH_RELATION = 30,
  DR_ENUM_SECTION = 31,
  DR_ENUM_PROFILE_CHECK = 32
};

typedef struct {
  int itemType;
  int enumGroup;
  const char* defaultUnit;  // unit in which a real value is stored, empty for none
  int mandatory;
} DRDataItem_t;

typedef struct {
  const char* label;
  int kind;
  int id;
  int section;     // where the keyword may stand; 0 any section
  int ownSection;  // counters and instances: the section they open; plain: a second section
  int minCount;
  int maxCount;  // -1 unlimited
  int nrOfItems;
  DRDataItem_t item[DR_MAX_DATASET_ITEMS];
} DRDataKeyword_t;

typedef struct {
  const char* label;
  int code;
} DREnumerationEntry_t;

typedef struct {
  const char* label;
  int count;
  DREnumerationEntry_t entry[DR_MAX_ENUMERATION_ENTRIES];
} DREnumeration_t;

enum { DR_STATUS_NOT_ALLOWED = 0, DR_STATUS_ALLOWED = 1, DR_STATUS_GIVEN = 2, DR_STATUS_UNCOUNTED = 3 };

typedef struct {
  int section;
  int counted;   // opened by a counter: instances are counted
  int expected;  // announced by the counter
  int found;
  int skip;      // contents ignored (refused or surplus instance, unknown link)
  int excluded;  // contents belong to an experiment or action the configuration excludes
  // Where the counter was read ("in file NAME at line N"), and the experiment
  // whose section it counts (empty at top level): a count found short once the
  // section closes names them.
  char position[DR_POSITION_SIZE];
  char experiment[DR_LABEL_SIZE];
} DRSectionItem_t;

extern const DRDataKeyword_t DRDataKeyword[DR_NR_OF_KEYWORDS];
extern const DREnumeration_t DRDataEnumeration[DR_NR_OF_ENUMERATIONS];
extern const char* const DRSectionLabel[DR_NR_OF_SECTIONS];
extern const char* const DRDataTypeLabel[20];
extern int DRKeywordStatus[DR_NR_OF_KEYWORDS];
extern DRSectionItem_t** DRSection;
extern int DRSectionLevel;  // index of the innermost open level; -1 without stack

// Empties the records, creates the section stack with its top level and allows
// the keywords of the top level.
void DRInitialiseSyntaxData();
void DRProcessSyntaxData(DRSyntaxData_t* syntaxData);
// Closes every level above `level` (reporting missing instances); at -1 the
// whole stack is closed and freed.
void DRCloseSections(int level);
DRSectionItem_t* DRTopSection();
// Frees the stack without reporting (a new load, or cleanup).
void DRFreeSectionStack();

// Item checks.
YRKBool_t DRCheckKeywordItems(int keyword, int nrOfItems, DRSyntaxItem_t** items);

// The Error for an item of "Run_actions" meant as a time that is none (a
// number of seconds, "2:00", "00:02:60"); %s is the item. A literal, so that
// the formats that take it are checked.
#define DR_RUN_LIST_TIME_ERROR \
  "Invalid time %s in Run_actions: a time is expected before each action, written as 00:02:00"

YRKBool_t DRCheckEnumeration(const char* label, int group, int* code);
const char* DRGetEnumLabelPriv(int group, int code);
void DRGetPIDStateLabelPriv(int state, char* destination);
YRKBool_t DRCheckIfLabelItem(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfStringItem(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfIdentifier(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfHasValue(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfNoValue(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfHasUnit(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfHasRawEng(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfIsFixed(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfHasList(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfParamText(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfInteger(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfUIntInt(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfEnumeration(const DRSyntaxItem_t* item, int group, int report);
YRKBool_t DRCheckIfReal(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfUnitValid(const DRSyntaxItem_t* item, const char* unit, int report);
YRKBool_t DRCheckIfUnitText(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfDeltaTime(const DRSyntaxItem_t* item, int report);
YRKBool_t DRCheckIfValueList(const DRSyntaxItem_t* item, int report);

// Conversions of items into records.
// Fills the call from the item at `position` and its parameter items.
YRKBool_t DRGetActionCall(DRSyntaxItem_t** items, int position, DRActionCall_t* call);
// Fills a value from the text after an item's "=", with its unit and qualifiers.
void DRGetValueFromValue(const DRSyntaxItem_t* item, DRParamValue_t* value);
// Fills a value from the item's own text.
void DRGetValueFromItem(const DRSyntaxItem_t* item, DRParamValue_t* value);
