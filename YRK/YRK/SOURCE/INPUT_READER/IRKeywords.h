#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The header keywords of ITL and PTR files: the keyword table, the item
// classes of the timeline grammar and the generic check of a keyword's items.

typedef enum {
  IR_KW_VERSION,
  IR_KW_CUSTOM_FILE,
  IR_KW_GSEP_FILE,
  IR_KW_REF_DATE,
  IR_KW_START_TIME,
  IR_KW_END_TIME,
  IR_KW_VOXA_FD_START_TIME,
  IR_KW_VOXA_FD_END_TIME,
  IR_KW_COOLING_END_TIME,
  IR_KW_INIT_MODE,
  IR_KW_INIT_SP,
  IR_KW_INIT_MS,
  IR_KW_INIT_MEMORY,
  IR_KW_INIT_PM,
  IR_KW_INIT_DATA_STORE,
  IR_KW_INIT_DS_PRIORITY,
  IR_KW_INIT_DS_FILE,
  IR_KW_INIT_DS_PARAM_ID,
  IR_KW_INIT_FTS_DATAVOLUME,
  IR_KW_INIT_EXP_PID,
  IR_KW_INIT_MODULE_PID,
  IR_KW_INIT_ACTION_PID,
  IR_KW_INIT_PID_ROUTING,
  IR_KW_PLUGIN_PARAMETER,
  IR_KW_PTR_MTL_COMMANDS,
  IR_KW_INCLUDE_FILE,
  IR_KW_INCLUDE,
  IR_KW_COMMENT,
  IR_KW_OPERATOR_REQUEST,
  IR_KW_DESCRIPTION,
  IR_KW_SOURCE_FILE
} IRKeywordID_t;
#define IR_NR_OF_KEYWORDS 31

// Item classes: what a token must look like.
enum {
  IR_ITEM_LABEL = 0,
  IR_ITEM_IDENTIFIER = 1,
  IR_ITEM_ACTION_CALL = 2,
  IR_ITEM_STRING = 3,
  IR_ITEM_INTEGER = 4,
  IR_ITEM_SOC = 5,
  IR_ITEM_PTR = 6,
  IR_ITEM_INCLUDE = 7,
  IR_ITEM_COMMENT = 8,
  IR_ITEM_WILDCARD = 9,
  IR_ITEM_TIME = 10,
  IR_ITEM_DATE = 11,
  IR_ITEM_DELTA_TIME = 12,
  IR_ITEM_DATE_OR_DASH = 13,
  IR_ITEM_REAL = 14,
  IR_ITEM_PARAM_VALUE = 15
};
#define IR_NR_OF_ITEM_TYPES 16
#define IR_MAX_KEYWORD_ITEMS 10

typedef struct {
  int type;
  char defaultUnit[IR_LABEL_SIZE];
  int mandatory;
} IRDataItem_t;

typedef struct {
  char label[IR_LABEL_SIZE];
  int id;
  int fileState;
  int allowedInPOR;
  int allowedInFDPTR;
  int headerCritical;  // a syntax error puts the whole file in error
  int minDatasets;
  int maxDatasets;
  int nrOfItems;
  IRDataItem_t item[IR_MAX_KEYWORD_ITEMS];
} IRDataKeyword_t;

extern const IRDataKeyword_t IRDataKeyword[IR_NR_OF_KEYWORDS];
extern const char IRDataTypeLabel[IR_NR_OF_ITEM_TYPES][IR_LABEL_SIZE];

// 1 when the item at `index` matches the expected class; a mismatch is reported
// (Error at the item's line) only when the item is mandatory.
int IRCheckItem(int index, IRSyntaxItem_t** items, const IRDataItem_t* expected);
// 1 when the item's text is a relative time; else, when reporting, an Error.
YRKBool_t IRCheckIfRelTime(const IRSyntaxItem_t* item, YRKBool_t report);
// The generic check of a keyword's items against its row, with the
// diagnostics of a failure; 1 when the items fit.
int IRCheckKeywordItems(const IRDataKeyword_t* keyword, int nrOfItems, IRSyntaxItem_t** items);
// Applies a keyword whose items passed the generic check.
void IRProcessKeywordItems(IRKeywordID_t id, int nrOfItems, IRSyntaxItem_t** items);
// The include keywords ("Include_file", "Include").
void IRProcessIncludeKeyword(int nrOfItems, IRSyntaxItem_t** items);
// A quoted file name that the tokeniser cut at 99 characters names another
// file: it is refused (Error) instead of being read. True when refused.
bool IRRefuseCutFileName(const IRSyntaxItem_t* item);
// Reads a custom (or GSEP) attitude file at once as a nested pointing file
// that takes over the pending comments; a custom file is kept as the run's one.
void IRReadAttitudeFile(const char* name, bool custom);
