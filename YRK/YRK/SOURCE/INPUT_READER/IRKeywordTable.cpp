// The keyword table of ITL and PTR headers and the labels of the item classes.
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRKeywords.h"

const char IRDataTypeLabel[IR_NR_OF_ITEM_TYPES][IR_LABEL_SIZE] = {
    "label", "identifier", "action call", "string", "integer",    "[SOC]",      "[PTR]",       "[INCLUDE]",
    "[COMMENT]", "[*]",    "time",        "date",   "delta time", "date",       "real value",  "param value"};

namespace {

const int H = IR_STATE_HEADER;
const int I = IR_STATE_INCLUDES;
const int B = IR_STATE_BODY;

// Mandatory and optional items; "Mbytes" is the default unit of memory values.
constexpr IRDataItem_t m(int type) { return IRDataItem_t{type, "", 1}; }
constexpr IRDataItem_t o(int type) { return IRDataItem_t{type, "", 0}; }
constexpr IRDataItem_t mMbytes() { return IRDataItem_t{IR_ITEM_REAL, "Mbytes", 1}; }
constexpr IRDataItem_t oMbytes() { return IRDataItem_t{IR_ITEM_REAL, "Mbytes", 0}; }

const int ID = IR_ITEM_IDENTIFIER;

}  // namespace

const IRDataKeyword_t IRDataKeyword[IR_NR_OF_KEYWORDS] = {
    {"Version", IR_KW_VERSION, H, 0, 0, 1, 1, 1, 1, {m(IR_ITEM_INTEGER)}},
    {"Custom_file", IR_KW_CUSTOM_FILE, H, 0, 1, 0, 1, 1, 1, {m(IR_ITEM_STRING)}},
    {"GSEP_file", IR_KW_GSEP_FILE, H, 0, 1, 0, 1, 1, 1, {m(IR_ITEM_STRING)}},
    {"Ref_date", IR_KW_REF_DATE, H, 0, 1, 1, 1, 1, 1, {m(IR_ITEM_DATE)}},
    {"Start_time", IR_KW_START_TIME, H, 0, 1, 1, 1, 1, 1, {m(IR_ITEM_TIME)}},
    {"End_time", IR_KW_END_TIME, H, 0, 1, 1, 1, 1, 1, {m(IR_ITEM_TIME)}},
    {"VOXA_FD_start_time", IR_KW_VOXA_FD_START_TIME, H, 0, 1, 0, 1, 1, 2,
     {m(IR_ITEM_LABEL), o(IR_ITEM_DELTA_TIME)}},
    {"VOXA_FD_end_time", IR_KW_VOXA_FD_END_TIME, H, 0, 1, 0, 1, 1, 2, {m(IR_ITEM_LABEL), o(IR_ITEM_DELTA_TIME)}},
    {"Cooling_end_time", IR_KW_COOLING_END_TIME, H, 0, 1, 0, 1, 1, 1, {m(IR_ITEM_TIME)}},
    {"Init_mode", IR_KW_INIT_MODE, H, 1, 0, 0, 1, 1, 2, {m(ID), m(ID)}},
    {"Init_SP", IR_KW_INIT_SP, H, 1, 0, 0, 1, 1, 3, {m(ID), m(IR_ITEM_PARAM_VALUE), o(ID)}},
    {"Init_MS", IR_KW_INIT_MS, H, 1, 0, 0, 1, 1, 3, {m(ID), m(ID), m(ID)}},
    {"Init_memory", IR_KW_INIT_MEMORY, H, 1, 0, 0, 1, 1, 3, {m(ID), mMbytes(), oMbytes()}},
    {"Init_PM", IR_KW_INIT_PM, H, 1, 0, 0, 1, 1, 2, {m(ID), m(IR_ITEM_REAL)}},
    {"Init_data_store", IR_KW_INIT_DATA_STORE, H, 1, 0, 0, 1, 1, 4, {m(ID), m(ID), mMbytes(), oMbytes()}},
    {"Init_ds_priority", IR_KW_INIT_DS_PRIORITY, H, 1, 0, 0, 1, 1, 3, {m(ID), m(ID), o(IR_ITEM_INTEGER)}},
    {"Init_ds_file",
     IR_KW_INIT_DS_FILE,
     H,
     1,
     0,
     0,
     1,
     1,
     10,
     {m(ID), m(ID), m(IR_ITEM_LABEL), mMbytes(), mMbytes(), m(IR_ITEM_DATE), m(IR_ITEM_DATE_OR_DASH),
      m(IR_ITEM_DATE_OR_DASH), m(IR_ITEM_DATE_OR_DASH), m(IR_ITEM_DATE_OR_DASH)}},
    {"Init_ds_paramId", IR_KW_INIT_DS_PARAM_ID, H, 1, 0, 0, 1, 1, 4, {m(ID), m(ID), m(ID), m(IR_ITEM_LABEL)}},
    {"Init_FTS_datavolume", IR_KW_INIT_FTS_DATAVOLUME, H, 1, 0, 0, 1, 1, 2, {m(IR_ITEM_INTEGER), mMbytes()}},
    {"Init_exp_pid", IR_KW_INIT_EXP_PID, H, 1, 0, 0, 1, 1, 2, {m(ID), m(IR_ITEM_INTEGER)}},
    {"Init_module_pid", IR_KW_INIT_MODULE_PID, H, 1, 0, 0, 1, 1, 3, {m(ID), m(ID), m(IR_ITEM_INTEGER)}},
    {"Init_action_pid", IR_KW_INIT_ACTION_PID, H, 1, 0, 0, 1, 1, 3, {m(ID), m(ID), m(IR_ITEM_INTEGER)}},
    {"Init_pid_routing", IR_KW_INIT_PID_ROUTING, H, 1, 0, 0, 1, 1, 4, {m(ID), m(ID), m(ID), m(ID)}},
    {"Plugin_parameter", IR_KW_PLUGIN_PARAMETER, H, 1, 0, 0, 1, 1, 1, {m(IR_ITEM_PARAM_VALUE)}},
    {"PTR_MTL_commands", IR_KW_PTR_MTL_COMMANDS, H, 0, 1, 0, 1, 1, 1, {m(ID)}},
    {"Include_file", IR_KW_INCLUDE_FILE, I, 1, 1, 0, 1, 1, 3, {o(ID), m(IR_ITEM_STRING), o(IR_ITEM_TIME)}},
    {"Include", IR_KW_INCLUDE, I, 1, 1, 0, 1, 1, 3, {o(ID), m(IR_ITEM_STRING), o(IR_ITEM_TIME)}},
    {"Comment", IR_KW_COMMENT, B, 1, 1, 0, 1, 1, 2, {o(IR_ITEM_LABEL), m(IR_ITEM_STRING)}},
    {"Operator_request", IR_KW_OPERATOR_REQUEST, B, 1, 1, 0, 1, 1, 2, {o(IR_ITEM_LABEL), m(IR_ITEM_STRING)}},
    {"Description", IR_KW_DESCRIPTION, B, 1, 1, 0, 1, 1, 2, {o(IR_ITEM_LABEL), m(IR_ITEM_STRING)}},
    {"Source_file", IR_KW_SOURCE_FILE, B, 1, 0, 0, 1, 1, 1, {m(IR_ITEM_STRING)}},
};
