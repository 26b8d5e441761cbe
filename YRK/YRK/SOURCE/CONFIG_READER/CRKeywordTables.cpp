// Constant vocabulary of the configuration file.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"

namespace {

#define LABELS(name, ...) const char* const name[] = {__VA_ARGS__}
LABELS(kPathItem, "EDF_DATA", "ITL_DATA", "EVF_DATA");
LABELS(kResourceName, "TOTAL_POWER", "DOWNLINK_RATE", "ACQUISITION_RATE", "SSMM_DUMP_RATE", "MAX_MTL_SIZE",
       "MAX_MTL_RATE", "MAX_OBCP_EXEC", "PM_SA_CELL_COUNT", "PM_SA_CELL_EFFICIENCY", "PM_BATTERY_CAPACITY");
LABELS(kResourceItemType, "", "EXP", "MODE", "MS", "ACTION");
LABELS(kSettingName, "CHECK_GLOBAL_ACTION", "CHECK_GLOBAL_PARAM", "CHECK_GLOBAL_UNIT", "CHECK_GLOBAL_LIST",
       "IGNORE_SAME_PARAM", "OUTFILES_IN_SUBDIR", "MTL_CMD_IS_GLOBAL", "WRITE_FILE_DIRS", "WRITE_FILES_HEADERS",
       "IGNORE_DIRECT_SEQS", "IGNORE_DEF_CDF_VAL", "USE_MDB_REFERENCES", "USE_CMD_IN_REF_SEQ", "SEQ_RUN_TYPE_REL",
       "ACTION_RUN_TYPE_MDB", "ACTION_RUN_TYPE_REL", "GEN_COMMAND_ALIAS", "GEN_CMD_PAR_ALIAS", "GEN_SEQUENCE_ALIAS",
       "GEN_SEQ_PAR_ALIAS", "USE_ALIAS_IN_PARS", "WRITE_PAR_COMMENT", "USE_ALIAS_IN_SEQS", "WRITE_SEQ_COMMENT",
       "VERSIONS_MAY_DIFFER", "SEQS_MAY_OVERLAP", "CMDS_MAY_OVERLAP", "MDB_LONG_CCF_DESCR", "MDB_CCF_SUBSCH_DEF",
       "PTR_IN_ITL_IGNORED", "CHECK_PAR_ENUM_VALS", "USE_XRB_PTR_FORMAT", "GET_EVENT_EXEC_TIME", "CORRECT_CPC_UNITS",
       "USE_KIB_PTR_FORMAT", "ALLOW_CMD_SEQ_UNIT", "MTP_ITL_PTR_SUMMARY", "CUSTOM_FILE_WARNING", "ALWAYS_USE_CSF_PLAN",
       "CHECK_RAW_PAR_VALUE", "WARN_INVALID_OCTAL", "CHECK_SEQ_UNIT_CONV", "CMD_LVL_NEEDS_VALUE", "SEQ_LVL_NEEDS_VALUE",
       "PITCH_YAW_POW_OPT", "GEN_COPY_INIT_VALS", "GSEP_FILE_WARNING", "ALLOW_XRB_FLAGCOMMS", "FORCE_POR_EVENT_DT",
       "ALLOW_MULTIPLE_SEQS", "ALLOW_MULTIPLE_CMDS", "MATCH_SEQ_CMD_VALS", "ALLOW_SEQ_FIXED_CMD", "CHECK_CMD_EDIT_PARS",
       "CHECK_SEQ_PAR_ORDER", "CHECK_SEQ_PARS_USED", "FORCE_PAR_RAW_TYPE", "ALLOW_RAW_VAL_UNITS", "CHECK_STRICT_RADIX",
       "ERROR_INVALID_OCTAL", "WARN_OCTAL_VALUES", "ERROR_OCTAL_VALUES", "SEQ_CMD_EXACT_UNITS", "STRICT_POR_FORMAT",
       "DELETE_USED_PARTIAL", "SEQUENCE_IS_GLOBAL", "GEN_SPLIT_MODELLING", "WRITE_ZERO_EVENT_DT", "PROF_ALLOW_NEG_TIME",
       "WRITE_FD_SLEW_FLAGS", "WRITE_XRB_FLAGCOMMS", "ALLOW_Z_RECORD_DAYS", "ORBIT_KEEP_ACTIVITY",
       "PTR_WRITE_SRC_FILES", "EXTRACT_NESTED_SEQS", "CHECK_CMD_PAR_ORDER", "CHECK_UNITS_DEFINED",
       "CHECK_PAR_VAL_RADIX", "ROUND_PROFILE_VALS", "PTR_C_CHAR_COMMENT", "NESTED_SEQ_EXEC_MDB", "POR_HEADER_USE_HTA",
       "POR_HEADER_USE_HTR", "REPORT_NO_HTR_ERROR", "MDB_USE_MIB_ICD_V69", "MDB_MIB_ICD_MAJOR_VER",
       "MDB_MIB_ICD_MINOR_VER", "MDB_USE_ZJ_CCS_HACK", "MDB_WRITE_LONG_PARAM_AS_STRING", "MDB_WRITE_OCTET_FIXED_LENGTH",
       "MTL_USES_REDUNDANCY", "OBS_ID_USE_ABS_TIME", "COMPUTE_DS_LATENCY", "COMPUTE_PASSES", "LATENCY_WRITE_MINUS",
       "WRITE_FILE_VERSION", "RESOLVE_REPEAT_SEQS", "POR_LITE_PER_PERIOD", "CP_FILES_IN_SUBDIR", "CHECK_MODE_IN_SIM",
       "OVERRIDE_UNIQUE_ID", "NUMBER_OF_DAY_DIGITS", "SEQ_NR_INC_PER_EXP", "DUMP_ENTIRE_PACKETS", "OUTPUT_CSV_FORMAT",
       "OUTPUT_JSON_PRETTY_FORMAT", "SINGLE_SHOT_FTS", "WRITE_ITL_SOURCE_FILES", "WRITE_FULL_JULIAN",
       "FIRST_PROFILE_VALUE_NEW_LINE", "OUTPUT_AVAIL_RESOURCES", "TO_SSMM_NO_DEF_FLOW", "IGNORE_XML_POR_SRC",
       "IGNORE_XML_PDOR_SRC", "IGNORE_XML_IOR_SRC", "PRE_SLEW_GS", "POST_SLEW_GS", "PRE_POINTING_GS",
       "POST_POINTING_GS", "SET_MAINTENANCE_GS", "SET_OCM_GS", "DIRECT_COMMANDS_EXTRACT",
       "REPORT_CONFLICTS_ON_SELECTIVE_DS", "STOP_ON_FILES_LAYER_ERROR");
LABELS(kOutputFile, "MODE_CHANGES", "MS_CHANGES", "ACTION_CHANGES", "SP_CHANGES", "MODE_MS_CHANGES", "POWER_AVG",
       "POWER_PEAK", "POWER_LOW", "POWER_AVG_MODULES", "DATA_RATE_AVG", "DATA_RATE_PEAK", "DATA_RATE_LOW", "DATA_FLOWS",
       "CONFLICTS", "MODES", "MODULE_STATES", "ACTIONS", "STATE_PARAMS", "TIMELINE", "VERSIONS", "MTL_RESOURCES",
       "FINAL_STATES", "OBS_SUMMARY", "OBS_DETAILS", "PTR_SUMMARY", "PTR_DETAILS", "BUS_TRAFFIC", "DS_TRANSFERS",
       "DS_LATENCY", "PASSES", "OVERFLOWS", "POWER_REPORT", "DS_FILLRATE", "DATA_RATE_AGE", "DATA_RATE_PID",
       "CYCLIC_DS_LATENCY", "DATA_RATE_PID_OPT", "NONE", "ALL");
LABELS(kOutputType, "POWER", "DATA_RATE", "MEMORY", "BUS_RATE", "DS_FILLRATE");
LABELS(kFormatType, "FP", "EXP", "EXP_CAP", "AUTO", "AUTO_CAP");
LABELS(kAlignmentItem, "ITL", "OUT");
LABELS(kEventRelation, "IS", "NOT");
LABELS(kEventExpression, "AND", "OR");
LABELS(kOrbitEvent, "APO_BEFORE", "PERI", "APO_AFTER");
LABELS(kTemplateType, "MTP_EXP_ITL", "MTP_EXP_ITL2", "MTP_PL_ITL", "MTP_PL_PTR", "CP_SUB_DIR", "CP_EXP_MOD",
       "CP_EXP_MOD2", "CP_EXP_ITL", "CP_EXP_ITL2", "CP_EXP_POR", "CP_EXP_POR2", "CP_EXP_XML", "CP_EXP_XML2",
       "CP_EXP_RBF", "CP_EXP_EVF", "CP_EXP_EVF2", "CP_PL_EVF", "CP_PL_ITL", "TLIS_PL_ITL", "TLIS_PL_EVF", "ORB_ITL",
       "ORB_ITL2", "ORB_POR", "ORB_POR2", "ORB_XML", "ORB_XML2");
LABELS(kFormatOption, "PIOR", "PORG");
LABELS(kFormatFileType, "", "ITL", "POR", "XML", "JSON");
LABELS(kFileItem, "ORBIT", "EVENT", "TMSS");
LABELS(kGenerateOption, "PIOR", "PORG", "PORL", "EXEC", "EXE2");
LABELS(kGenerateProfile, "POWER", "DATA_RATE", "MODES");
LABELS(kGenerateState, "KEEP", "OFF", "COMPUTE", "ON", "PARTIAL", "RECOMPUTE", "CORRECT", "CHECK", "REMOVE", "PID");
LABELS(kPTRFlag, "NORTH", "NORTH_EARTH", "NORTH_NADIR", "COMMS", "HGA", "ECLIPTIC", "YAXIS");
LABELS(kPTRMTLCommands, "MANDATORY", "OPTIONAL", "IGNORE", "NEVER");
LABELS(kPORSourceFiles, "ZL_REC", "YRK_SF", "COMMENT", "NONE");
LABELS(kLatencyMethod, "FIRST_DATA", "LAST_DATA", "ALL_DATA", "USE_AVERAGE");
LABELS(kPowerAlgorithm, "DEFAULT", "VOXA_MODEL", "ZORIX_SIMPLIFIED_MODEL");
LABELS(kPowerModelParameter, "BATTERY_CAPACITY", "BATTERY_DOD_SOFT_LIMIT", "BATTERY_DOD_HARD_LIMIT",
       "BATTERY_CHARGE_EFF", "BATTERY_CHARGE_AUXLOSSES", "BATTERY_DISCHARGE_EFF", "BATTERY_DISCHARGE_AUXLOSSES",
       "BATTERY_MAX_CHARGE_POWER", "BATTERY_MAX_DISCHARGE_POWER", "BATTERY_PW_OVERDRAW_CONFLICT_LEVEL",
       "BATTERY_SOC_MAX", "PCDU_EX_LIMIT", "SA_AREA", "SA_CELL_AREA", "SA_EFFICIENCY", "SA_AUXLOSSES", "SA_MAXPOWER");
LABELS(kProfileTypes, "POWER", "DATARATE", "DATAVOLUME");
LABELS(kWriteDefaultParams, "NONE", "PARAM_ONLY", "PARAM_AND_VALUE");
LABELS(kResourcesReport, "POWER_AVAILABLE", "POWER_TOTAL", "POWER_TOTAL_INT", "POWER_AVAILABLE_INT");
#undef LABELS

#define GROUP(name, labels) \
  { name, static_cast<int>(sizeof(labels) / sizeof(labels[0])), labels }

// Item definitions: type, group, mandatory, maximum.
#define ID \
  { CR_TYPE_IDENTIFIER, 0, 1, 1 }
#define OPT_ID \
  { CR_TYPE_IDENTIFIER, 0, 0, 1 }
#define IDS \
  { CR_TYPE_IDENTIFIER, 0, 1, -1 }
#define OPT_IDS \
  { CR_TYPE_IDENTIFIER, 0, 0, -1 }
#define STR \
  { CR_TYPE_STRING, 0, 1, 1 }
#define OPT_STR \
  { CR_TYPE_STRING, 0, 0, 1 }
#define INT \
  { CR_TYPE_INTEGER, 0, 1, 1 }
#define OPT_INT \
  { CR_TYPE_INTEGER, 0, 0, 1 }
#define VALUE \
  { CR_TYPE_VALUE, 0, 1, 1 }
#define OPT_VALUE \
  { CR_TYPE_VALUE, 0, 0, 1 }
#define UNIT \
  { CR_TYPE_UNIT, 0, 1, 1 }
#define ENUM(group) \
  { CR_TYPE_ENUMERATION, group, 1, 1 }
#define OPT_ENUM(group) \
  { CR_TYPE_ENUMERATION, group, 0, 1 }

}  // namespace

const char* const CRDataTypeLabel[9] = {"identifier", "string", "integer", "enumeration", "value",
                                        "date",       "time",   "unit",    "list"};

const CRDataEnumeration_t CRDataEnumeration[CR_NR_OF_ENUMERATIONS] = {
    GROUP("path item", kPathItem),
    GROUP("resource name", kResourceName),
    GROUP("resource item type", kResourceItemType),
    GROUP("setting name", kSettingName),
    GROUP("output file", kOutputFile),
    GROUP("output type", kOutputType),
    GROUP("format type", kFormatType),
    GROUP("alignment item", kAlignmentItem),
    GROUP("event relation", kEventRelation),
    GROUP("event expression", kEventExpression),
    GROUP("orbit event", kOrbitEvent),
    GROUP("template type", kTemplateType),
    GROUP("format option", kFormatOption),
    GROUP("format file type", kFormatFileType),
    GROUP("file item", kFileItem),
    GROUP("generate option", kGenerateOption),
    GROUP("generate profile", kGenerateProfile),
    GROUP("generate state", kGenerateState),
    GROUP("PTR flag", kPTRFlag),
    GROUP("PTR MTL commands", kPTRMTLCommands),
    GROUP("POR source files", kPORSourceFiles),
    GROUP("Latency method", kLatencyMethod),
    GROUP("Power algorithm", kPowerAlgorithm),
    GROUP("Power model parameter", kPowerModelParameter),
    GROUP("Profile Types", kProfileTypes),
    GROUP("Write Default Params Types", kWriteDefaultParams),
    GROUP("Resources Report Parameters", kResourcesReport),
};

const CRDataKeyword_t CRDataKeyword[CR_NR_OF_KEYWORDS] = {
    {"Mission", 0, 0, 2, {ID, OPT_ID}},
    {"Command_line", 1, 0, 1, {STR}},
    {"Data_path", 2, 1, 2, {ENUM(CR_ENUM_PATH_ITEM), STR}},
    {"Resource",
     3,
     1,
     7,
     {ENUM(CR_ENUM_RESOURCE_NAME),
      OPT_ENUM(CR_ENUM_RESOURCE_ITEM_TYPE),
      {CR_TYPE_IDENTIFIER, 0, 0, 3},
      OPT_VALUE,
      OPT_STR,
      OPT_INT,
      {CR_TYPE_IDENTIFIER, 0, 0, 2}}},
    {"Setting", 4, 1, 2, {ENUM(CR_ENUM_SETTING_NAME), VALUE}},
    {"Output_files", 5, 0, 1, {{CR_TYPE_ENUMERATION, CR_ENUM_OUTPUT_FILE, 1, 37}}},
    {"Output_format",
     6,
     1,
     5,
     {ENUM(CR_ENUM_OUTPUT_TYPE), ID, UNIT, OPT_ENUM(CR_ENUM_FORMAT_TYPE), {CR_TYPE_INTEGER, 0, 0, 2}}},
    {"Output_alignment", 7, 1, 4, {ENUM(CR_ENUM_ALIGNMENT_ITEM), INT, INT, INT}},
    {"Command_name_def", 8, 1, 4, {ID, ID, OPT_INT, OPT_IDS}},
    {"Command_default_duration", 9, 1, 2, {ID, VALUE}},
    {"Expand_cmd_group_repeaters", 10, 1, 2, {ID, ID}},
    {"Sequence_name_def", 11, 1, 4, {ID, ID, OPT_INT, OPT_IDS}},
    {"OBCP_name_def", 12, 1, 3, {ID, OPT_INT, OPT_IDS}},
    {"Telemetry_check", 13, 0, 2, {ID, OPT_INT}},
    {"Related_events", 14, 1, 2, {ID, IDS}},
    {"Pointing_event", 15, 0, 1, {ID}},
    {"Resolve_to_event", 16, 0, 1, {ID}},
    {"Derived_event",
     17,
     1,
     7,
     {ID, OPT_ENUM(CR_ENUM_EVENT_RELATION), ID, ENUM(CR_ENUM_EVENT_EXPRESSION), ID, OPT_INT, OPT_INT}},
    {"Output_events", 18, 0, 1, {IDS}},
    {"Exclude_actions", 19, 1, 2, {ID, IDS}},
    {"Planning_periods", 20, 0, 4, {{CR_TYPE_DATE, 0, 1, 1}, {CR_TYPE_TIME, 0, 1, 1}, INT, OPT_STR}},
    {"Orbit_numbering", 21, 0, 3, {ID, ID, {CR_TYPE_TIME, 0, 0, 1}}},
    {"Orbit_number_event", 22, 0, 2, {ENUM(CR_ENUM_ORBIT_EVENT), OPT_INT}},
    {"File_template", 23, 1, 2, {ENUM(CR_ENUM_TEMPLATE_TYPE), STR}},
    {"Generate_format", 24, 1, 3, {ENUM(CR_ENUM_FORMAT_OPTION), ID, ENUM(CR_ENUM_FORMAT_FILE_TYPE)}},
    {"Reference_file", 25, 1, 2, {ENUM(CR_ENUM_FILE_ITEM), STR}},
    {"Generate_profile",
     26,
     1,
     4,
     {ENUM(CR_ENUM_GENERATE_OPTION), ENUM(CR_ENUM_GENERATE_PROFILE), ID, ENUM(CR_ENUM_GENERATE_STATE)}},
    {"PTR_resolve", 27, 1, 3, {ENUM(CR_ENUM_PTR_FLAG), ID, ID}},
    {"PTR_MTL_commands", 28, 0, 1, {ENUM(CR_ENUM_PTR_MTL_COMMANDS)}},
    {"Do_not_expand_exps", 29, 0, 1, {IDS}},
    {"PTR_source_destination", 30, 0, 1, {ID}},
    {"POR_write_source_files", 31, 0, 1, {ENUM(CR_ENUM_POR_SOURCE_FILES)}},
    {"Latency_EoP_event", 32, 0, 1, {ID}},
    {"Latency_method", 33, 0, 1, {ENUM(CR_ENUM_LATENCY_METHOD)}},
    {"SoP_event", 34, 0, 1, {ID}},
    {"EoP_event", 35, 0, 1, {ID}},
    {"XML_writer_config", 36, 0, 4, {STR, STR, ID, ID}},
    {"POR_valid_author", 37, 1, 1, {STR}},
    {"POR_valid_source", 38, 1, 1, {ID}},
    {"POR_valid_uniqueID", 39, 1, 1, {ID}},
    {"POR_valid_destination", 40, 1, 1, {ID}},
    {"POR_valid_profile", 41, 1, 3, {ID, ENUM(CR_ENUM_PROFILE_TYPES), UNIT}},
    {"POR_write_profile", 42, 1, 4, {ID, ID, ENUM(CR_ENUM_PROFILE_TYPES), UNIT}},
    {"POR_write_action_default_params", 43, 1, 1, {ID}},
    {"ITL_write_action_default_params", 44, 1, 1, {ID}},
    {"PDOR_valid_author", 45, 1, 1, {STR}},
    {"PDOR_valid_source", 46, 1, 1, {ID}},
    {"PDOR_valid_uniqueID", 47, 1, 1, {ID}},
    {"PDOR_valid_destination", 48, 1, 1, {ID}},
    {"IOR_valid_source", 49, 1, 1, {ID}},
    {"PORXML_config_param", 50, 1, 3, {STR, OPT_STR, OPT_INT}},
    {"XML_EVF_writer_config", 51, 0, 3, {STR, STR, STR}},
    {"XML_profile_config", 52, 0, 6, {ID, UNIT, ID, UNIT, ID, UNIT}},
    {"PTR_inertialise_event", 53, 1, 3, {ID, ID, OPT_VALUE}},
    {"Power_algorithm", 54, 0, 1, {ENUM(CR_ENUM_POWER_ALGORITHM)}},
    {"Power_model", 55, 1, 2, {ENUM(CR_ENUM_POWER_MODEL_PARAMETER), OPT_VALUE}},
    {"Resources_report", 56, 1, 3, {ENUM(CR_ENUM_RESOURCES_REPORT), STR, {CR_TYPE_LIST, 0, 1, 1}}},
};

const char* CRGetEnumLabelPriv(int group, int code) {
  if (group < 0 || group >= CR_NR_OF_ENUMERATIONS) return "UNDEFINED";
  const CRDataEnumeration_t& enumeration = CRDataEnumeration[group];
  if (code < 0 || code >= enumeration.count) return "UNKNOWN";
  return enumeration.labels[code][0] == '\0' ? "NONE" : enumeration.labels[code];
}

const char* CRGetEnumerationLabel(int group, int code) { return CRGetEnumLabelPriv(group, code); }

// This file's table macros end with it (the unity build compiles the next file after it).
#undef GROUP
#undef ID
#undef OPT_ID
#undef IDS
#undef OPT_IDS
#undef STR
#undef OPT_STR
#undef INT
#undef OPT_INT
#undef VALUE
#undef OPT_VALUE
#undef UNIT
#undef ENUM
#undef OPT_ENUM
