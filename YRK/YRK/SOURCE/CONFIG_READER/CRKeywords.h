#pragma once

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The configuration file's vocabulary: 57 keywords, 27 enumeration groups, item
// types, and the typed values that settings and resources hold.

typedef enum {
  CR_KW_MISSION,
  CR_KW_COMMAND_LINE,
  CR_KW_DATA_PATH,
  CR_KW_RESOURCE,
  CR_KW_SETTING,
  CR_KW_OUTPUT_FILES,
  CR_KW_OUTPUT_FORMAT,
  CR_KW_OUTPUT_ALIGNMENT,
  CR_KW_COMMAND_NAME_DEF,
  CR_KW_COMMAND_DEFAULT_DURATION,
  CR_KW_EXPAND_CMD_GROUP_REPEATERS,
  CR_KW_SEQUENCE_NAME_DEF,
  CR_KW_OBCP_NAME_DEF,
  CR_KW_TELEMETRY_CHECK,
  CR_KW_RELATED_EVENTS,
  CR_KW_POINTING_EVENT,
  CR_KW_RESOLVE_TO_EVENT,
  CR_KW_DERIVED_EVENT,
  CR_KW_OUTPUT_EVENTS,
  CR_KW_EXCLUDE_ACTIONS,
  CR_KW_PLANNING_PERIODS,
  CR_KW_ORBIT_NUMBERING,
  CR_KW_ORBIT_NUMBER_EVENT,
  CR_KW_FILE_TEMPLATE,
  CR_KW_GENERATE_FORMAT,
  CR_KW_REFERENCE_FILE,
  CR_KW_GENERATE_PROFILE,
  CR_KW_PTR_RESOLVE,
  CR_KW_PTR_MTL_COMMANDS,
  CR_KW_DO_NOT_EXPAND_EXPS,
  CR_KW_PTR_SOURCE_DESTINATION,
  CR_KW_POR_WRITE_SOURCE_FILES,
  CR_KW_LATENCY_EOP_EVENT,
  CR_KW_LATENCY_METHOD,
  CR_KW_SOP_EVENT,
  CR_KW_EOP_EVENT,
  CR_KW_XML_WRITER_CONFIG,
  CR_KW_POR_VALID_AUTHOR,
  CR_KW_POR_VALID_SOURCE,
  CR_KW_POR_VALID_UNIQUEID,
  CR_KW_POR_VALID_DESTINATION,
  CR_KW_POR_VALID_PROFILE,
  CR_KW_POR_WRITE_PROFILE,
  CR_KW_POR_WRITE_ACTION_DEFAULT_PARAMS,
  CR_KW_ITL_WRITE_ACTION_DEFAULT_PARAMS,
  CR_KW_PDOR_VALID_AUTHOR,
  CR_KW_PDOR_VALID_SOURCE,
  CR_KW_PDOR_VALID_UNIQUEID,
  CR_KW_PDOR_VALID_DESTINATION,
  CR_KW_IOR_VALID_SOURCE,
  CR_KW_PORXML_CONFIG_PARAM,
  CR_KW_XML_EVF_WRITER_CONFIG,
  CR_KW_XML_PROFILE_CONFIG,
  CR_KW_PTR_INERTIALISE_EVENT,
  CR_KW_POWER_ALGORITHM,
  CR_KW_POWER_MODEL,
  CR_KW_RESOURCES_REPORT
} CRKeywordID_t;
#define CR_NR_OF_KEYWORDS 57

enum {
  CR_TYPE_IDENTIFIER,
  CR_TYPE_STRING,
  CR_TYPE_INTEGER,
  CR_TYPE_ENUMERATION,
  CR_TYPE_VALUE,
  CR_TYPE_DATE,
  CR_TYPE_TIME,
  CR_TYPE_UNIT,
  CR_TYPE_LIST
};

// Enumeration groups, by position.
enum {
  CR_ENUM_PATH_ITEM,
  CR_ENUM_RESOURCE_NAME,
  CR_ENUM_RESOURCE_ITEM_TYPE,
  CR_ENUM_SETTING_NAME,
  CR_ENUM_OUTPUT_FILE,
  CR_ENUM_OUTPUT_TYPE,
  CR_ENUM_FORMAT_TYPE,
  CR_ENUM_ALIGNMENT_ITEM,
  CR_ENUM_EVENT_RELATION,
  CR_ENUM_EVENT_EXPRESSION,
  CR_ENUM_ORBIT_EVENT,
  CR_ENUM_TEMPLATE_TYPE,
  CR_ENUM_FORMAT_OPTION,
  CR_ENUM_FORMAT_FILE_TYPE,
  CR_ENUM_FILE_ITEM,
  CR_ENUM_GENERATE_OPTION,
  CR_ENUM_GENERATE_PROFILE,
  CR_ENUM_GENERATE_STATE,
  CR_ENUM_PTR_FLAG,
  CR_ENUM_PTR_MTL_COMMANDS,
  CR_ENUM_POR_SOURCE_FILES,
  CR_ENUM_LATENCY_METHOD,
  CR_ENUM_POWER_ALGORITHM,
  CR_ENUM_POWER_MODEL_PARAMETER,
  CR_ENUM_PROFILE_TYPES,
  CR_ENUM_WRITE_DEFAULT_PARAMS,
  CR_ENUM_RESOURCES_REPORT
};
#define CR_NR_OF_ENUMERATIONS 27

typedef struct {
  unsigned type;
  unsigned enumeration;
  int mandatory;
  int maximum;  // 1 single, N up to N consecutive items, -1 no maximum
} CRDataItem_t;

typedef struct {
  char keyword[YRK_LABEL_SIZE];
  int id;
  int multipleAllowed;
  int nrOfItems;
  CRDataItem_t item[7];
} CRDataKeyword_t;

typedef struct {
  const char* name;
  int count;
  const char* const* labels;  // member codes are their positions
} CRDataEnumeration_t;

extern const CRDataKeyword_t CRDataKeyword[CR_NR_OF_KEYWORDS];
extern const char* const CRDataTypeLabel[9];
extern const CRDataEnumeration_t CRDataEnumeration[CR_NR_OF_ENUMERATIONS];
extern int CRKeywordFound[CR_NR_OF_KEYWORDS];

// Typed values.
enum { CR_VALUE_BOOLEAN = 0, CR_VALUE_UNSIGNED = 1, CR_VALUE_INTEGER = 2, CR_VALUE_REAL = 3, CR_VALUE_NONE = 4 };

typedef struct {
  unsigned type;
  char unit[YRK_LABEL_SIZE];
  unsigned allowNegative;
} CRValueDef_t;

typedef struct {
  int type;
  int boolValue;
  unsigned uintValue;
  int intValue;
  double realValue;
} CRValue_t;

void CRProcessKeywordItems(int keyword, int nrOfItems, CRSyntaxItem_t** items);
YRKBool_t CRCheckItem(const CRSyntaxItem_t* item, const CRDataItem_t* definition, YRKBool_t mustMatch);
YRKBool_t CRCheckIfConfigValue(const CRSyntaxItem_t* item, const CRValueDef_t* definition, CRValue_t* value);
// The notes that follow a refused line: what the keyword expects.
void CRReportKeywordExpectation(int keyword);
const char* CRGetEnumerationLabel(int group, int code);
const char* CRGetEnumLabelPriv(int group, int code);
// The code of a label in a group (compared without case), or -1.
int CRGetEnumerationCode(int group, const char* label);
