#pragma once

#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The consistency check of a loaded description: the walk over data buses and
// experiments and the checks it calls. Every finding is an Error (or Warning)
// of the reader's buffer followed by Info lines that give its context; the
// checks go on after a finding, drop what they refuse and fill the derived
// fields later stages read.

// Runs before the consistency check: value aliases become the texts of the
// parameter values they name.
void DRCheckParamValueAliases();
void DRCheckDataConsistency();

// Parameter resources (group "resource").
enum {
  DR_RES_DURATION = 1,
  DR_RES_MIN_DURATION = 2,
  DR_RES_COMPRESSION = 3,
  DR_RES_DATA_STORE_PACKET_SIZE = 4,
  DR_RES_REPEAT = 5,
  DR_RES_SEPARATION = 6,
  DR_RES_DATA_STORE = 7,
  DR_RES_PRIORITY = 8,
  DR_RES_AVG_POWER_INCREASE = 9,
  DR_RES_ALL_POWER_INCREASE = 12,
  DR_RES_AVG_DATA_RATE_INCREASE = 13,
  DR_RES_ALL_DATA_RATE_INCREASE = 16,
  DR_RES_AVG_DATA_VOLUME = 17,
  DR_RES_ALL_DATA_VOLUME = 20,
  DR_RES_PID_NUMBER = 21,
  DR_RES_PID_MODULE = 22,
  DR_RES_PID_ACTION = 23,
  DR_RES_PID_DEF = 24,
  DR_RES_PID_ENABLE_FLAG = 25,
  DR_RES_PID_DATA_STORE = 26,
  DR_RES_FTS_DATA_STORE = 27,
  DR_RES_FTS_INDEX = 28,
  DR_RES_FTS_UPDATE_FLAG = 29,
  DR_RES_FTS_ENABLE_FLAG = 30,
  DR_RES_FTS_DATA_VOLUME = 31,
  DR_RES_SOURCE_STORE = 32,
  DR_RES_TARGET_STORE = 33,
  DR_RES_DELETE_DATA_STORE = 34,
  DR_RES_START_TIME = 35,
  DR_RES_END_TIME = 36,
  DR_RES_DELTA_TIME = 37,
  DR_RES_TRANSFER_VOLUME = 38,
  DR_RES_TRANSFER_FILE = 39,
  DR_RES_FILE_STORE = 40,
  DR_RES_FILE_NAME = 41,
  DR_RES_OPEN_FILE_ELAPSED_TIME = 42,
  DR_RES_OPEN_FILE_SIZE = 43,
  DR_RES_OPEN_FILE = 44,
  DR_RES_CLOSE_FILE = 45,
  DR_RES_MOVE_FILE = 46,
  DR_RES_DELETE_FILE = 47,
  DR_RES_DELETE_VOLUME = 48,
  DR_RES_VIRTUAL_CHANNEL_ID = 49,
  DR_RES_VC_PRIORITY = 50,
  DR_RES_VC_ENABLE_FLAG = 51,
  DR_RES_VC_STORE_ID = 52,
  DR_RES_VC_STORE_PRIORITY = 53,
  DR_RES_VC_DATA_VOLUME = 54,
  DR_RES_VC_ENTRY_UPDATE_FLAG = 55,
  DR_NR_OF_RESOURCES = 56
};

// Lists whose repeated labels are reported; the type selects the messages.
typedef enum {
  DR_LIST_DATA_BUS = 0,
  DR_LIST_EXPERIMENT = 1,
  DR_LIST_FOV = 2,
  DR_LIST_AREA = 3,
  DR_LIST_MODULE = 4,
  DR_LIST_MODULE_STATE = 5,
  DR_LIST_MODE = 6,
  DR_LIST_ACTION_PARAMETER = 7,
  DR_LIST_PARAMETER = 8,
  DR_LIST_ACTION = 9,
  DR_LIST_CONSTRAINT = 10,
  DR_LIST_MODE_MODULE = 11,
  DR_LIST_MODULE_PATH = 12,
  DR_LIST_RAW_VALUE = 13,
  DR_LIST_ENG_VALUE = 14,
  DR_LIST_CALL_PATH = 15,
  DR_LIST_CALL_PARAMETER = 16,
  DR_LIST_PARAMETERS_OF_ACTION = 17,
  DR_LIST_VARIABLE = 18,
  DR_LIST_UPDATE_FIELD = 19,
  DR_LIST_GLOBAL_PARAMETER = 20,
  DR_LIST_GLOBAL_ACTION = 21,
  DR_LIST_VIRTUAL_CHANNEL = 22,
  DR_LIST_VC_DATA_STORE = 23,
  DR_LIST_VC_FILE_STORE = 24,
  DR_LIST_DATA_STORE = 25,
  DR_LIST_DATAFLOW_DEF = 26
} DRLabelListType_t;

// An entry of a label list; `second` is the owning action of a parameter
// (list 7) or the experiment of a global parameter (list 20).
typedef struct {
  char label[DR_LABEL_SIZE];
  char second[DR_LABEL_SIZE];
} DRLabelEntry_t;
typedef std::vector<DRLabelEntry_t> DRLabelList_t;

void DRAddToLabelList(DRLabelList_t& list, const char* label, const char* second = "");
// Sorts the list (except path and global-parameter lists) and reports every
// repeated entry; `label1` is usually the experiment and `label2` the owner.
// Returns 1 when a repetition was found, reported or not.
int DRCheckLabelReoccurance(DRLabelList_t& labels, int listType, const char* label1, const char* label2);
int DRLabelCompareFunction(const void* a, const void* b);
// Sets `label` at position `depth` of a path of labels (module or action
// call path, list type 12 or 15), dropping what lay below it. The labels
// above were checked when they were added, so only the new one can repeat
// one of them: a repetition is reported as the duplicate-label check of the
// list type reports it, and the result is 1.
int DRExtendPath(DRLabelList_t& path, size_t depth, const char* label, int listType, const char* label1,
                 const char* label2);

// What a checked value is (the context lines of its findings depend on it).
typedef enum {
  DR_CHECK_REPEAT_ACTION_VALUE = 0,
  DR_CHECK_DEFAULT_VALUE = 1,
  DR_CHECK_RAW_LIMIT = 2,
  DR_CHECK_ENG_LIMIT = 3,
  DR_CHECK_PARAMETER_RUN_VALUE = 4,
  DR_CHECK_ACTION_PARAMETER_VALUE = 5,
  DR_CHECK_RUN_ACTION_VALUE = 6,
  DR_CHECK_STATE_ASSIGNMENT = 7,
  DR_CHECK_STATE_VALUE = 8,
  DR_CHECK_CONSTRAINT_VALUE = 9
} DRCheckParam_t;

// Checks a value against its parameter and classifies it; 1 when valid.
int DRCheckParamValue(DRParamValue_t* value, DRParameter_s* parameter, int kind, int checkLimits,
                      const char* parLabel, const char* expLabel, const char* owner, const char* context1,
                      const char* context2);
int DRCheckIfSameValue(const DRParamValue_t* a, const DRParamValue_t* b, const char* expA, const char* expB);
// The radix an unsigned literal is written in: octal, hexadecimal or decimal.
int DRRadixOfText(const char* text);
// Checked values against the parameter's "Parameter_value" list (1 when the
// list names the value, or names no raw or text value at all) and limits (1
// when within one pair, bounds included; OCTET and STRING values never are).
int DRRawValueListed(const DRParameter_s* parameter, const DRParamValue_t* value);
int DRTextValueListed(const DRParameter_s* parameter, const char* text);
int DRInsideRawLimits(const DRParameter_s* parameter, const DRParamValue_t* value);
int DRInsideEngLimits(const DRParameter_s* parameter, const DRParamValue_t* value);
// The text of a checked value, in a static buffer overwritten by each call.
const char* DRFormatParamValue(const DRParamValue_t* value);
void DRCheckFactorParameter(const DRExperiment_t* experiment, const char* parLabel, const char* factorName);
// May `source` give its value to `target`? Records the unit factor in the value.
int DRCheckParamAssignment(DRParamValue_t* value, const DRParameter_s* target, const DRParameter_s* source,
                           const DRAction_s* action, int kind, const char* expLabel, int strictUnits);

// Where an action is referenced.
typedef enum {
  DR_ACTION_GLOBAL = 0,
  DR_ACTION_REPEAT = 1,
  DR_ACTION_MODE = 2,
  DR_ACTION_PARAMETER_RUN = 3,
  DR_ACTION_RUN = 4
} DRCheckAction_t;
typedef enum { DR_MODE_NOT_TRANSITION = 0, DR_MODE_TRANSITION = 1, DR_MODE_ANY = 2 } DRActionMode_t;

void DRCheckAction(const char* label, int kind, int mode, const char* expLabel, const char* owner,
                   const char* msLabel);
void DRCheckActionCall(DRActionCall_t* call, int kind, const char* expLabel, const char* owner, const char* msLabel);
// The Info line that names the owner of a call: the parameter (kind 3), the
// module (kind 1) or the action (other kinds), in its experiment.
void DRReportCallOwner(int kind, const char* expLabel, const char* owner);
int DRBlockCallsMTLCommands(const DRAction_s* action, const char* expLabel, int depth);
int DRCheckIfZeroDuration(const char* expLabel, const char* actionLabel, int depth);
int DRActionParamHasChildren(const char* expLabel, const DRAction_s* action, const DRParameter_s* parameter);
int DRIsRecursiveConstraint(const char* expLabel, const char* target, const char* constraintLabel);
int DRIsModeTransition(const char* expLabel, const DRAction_s* action);
// Marks the action global and its resolved parameters global.
void DRMarkGlobal(const char* expLabel, DRAction_s* action);

// The tree of run actions below a call.
typedef struct DRParamData_s {
  DRParameter_s* parameter;
  int hasValue;
  int isComputed;
  int isUsed;
  int isOperand;
  int valueFromTop;
  int isFixed;
  int reportMissing;
  int fromCallingAction;
  int passedDown;
  int setByTopLevel;
  int isMulti;
  DRParameter_s* topLevelParameter;
} DRParamData_t;

// How an action uses a parameter of its list (computed result, operand, used
// by its timing or conditions, passed down to run actions); computed once and
// kept in the list entry, whose cache the timeline reader's checks share.
void DRCacheParameterUsage(const char* expLabel, DRAction_s* action, DRParameterCall_t* entry,
                           const DRParameter_s* parameter);
void DRCheckActionHierarchy(DRActionCall_t* call, const char* topLabel, int kind, int level, int nrOfParentData,
                            DRParamData_t* parentData, const char* expLabel, const char* owner, const char* msLabel,
                            DRAction_s* parentAction);
void DRReportActionInfo(const char* topLabel, int kind, const char* expLabel, const char* owner, const char* msLabel);

// Update lists of actions (kinds 2, 3) and of parameter values (kinds 0, 1).
typedef enum {
  DR_UPDATE_VALUE_AT_START = 0,
  DR_UPDATE_VALUE_WHEN_READY = 1,
  DR_UPDATE_ACTION_AT_START = 2,
  DR_UPDATE_ACTION_WHEN_READY = 3
} DRCheckUpdate_t;
void DRCheckUpdateChange(int count, DRUpdateChange_t** list, DRAction_s* action, int kind, const char* expLabel,
                         const char* ownerLabel);

// Data flows, PID routing, data-rate value lists and module hierarchies.
typedef enum { DR_FLOW_EXPERIMENT = 0, DR_FLOW_ACTION = 1, DR_FLOW_MODULE = 2, DR_FLOW_DEFINITION = 3 } DRCheckFlow_t;
typedef enum {
  DR_PID_EXPERIMENT = 0,
  DR_PID_EXPERIMENT_AUX = 1,
  DR_PID_ACTION = 2,
  DR_PID_MODULE = 3,
  DR_PID_MODULE_AUX = 4,
  DR_PID_MODULE_STATE = 5,
  DR_PID_MODULE_STATE_AUX = 6,
  DR_PID_DEFINITION = 7
} DRCheckPID_t;
typedef enum {
  DR_VALUES_MODULE_STATE = 0,
  DR_VALUES_NOMINAL = 1,
  DR_VALUES_EQUIVALENT = 2,
  DR_VALUES_ACTION_RATE = 3,
  DR_VALUES_ACTION_VOLUME = 4
} DRCheckValues_t;

void DRCheckDataflow(DRExperiment_t* experiment, DRAction_s* action, DRModule_t* module, DRDataFlowDef_t* definition,
                     int kind, const char* expLabel, const char* owner);
int DRCheckPIDRouting(DRExperiment_t* experiment, DRAction_s* action, DRModule_t* module, DRModuleState_t* moduleState,
                      DRDataFlowDef_t* definition, int kind, const char* expLabel, const char* owner,
                      const char* msLabel, int silent, int pid);
void DRCheckFlowValueList(int* count, DRFlowValue_t*** list, int kind, DRExperiment_t* experiment, DRModule_t* module,
                          DRModuleState_t* moduleState, DRAction_s* action, const char* expLabel, const char* owner,
                          const char* msLabel);
void DRCheckModuleHierarchy(DRModule_t* module, const char* expLabel, const char* baseLabel, int depth);
int DRHasNegativeDatarate(const DRExperiment_t* experiment, int kind, const char* owner);

// The per-item checks of the walk.
void DRCheckFOV(DRFOV_t* fov, DRExperiment_t* experiment);
void DRCheckParameterDefinition(DRParameter_s* parameter, DRExperiment_t* experiment);
void DRCheckParameterValues(DRParameter_s* parameter, DRExperiment_t* experiment, DRLabelList_t& actionParameters,
                            DRLabelList_t& otherParameters, DRLabelList_t* globalParameters);
void DRCheckActionDefinition(DRAction_s* action, DRExperiment_t* experiment, DRLabelList_t& actions,
                             DRLabelList_t* globalActions);

// The resource roles of an action's parameters form groups (PID, FTS,
// transfer, file and virtual-channel entries) that must be complete.
class DRResourceSets {
 public:
  explicit DRResourceSets(int nrOfFTSs);
  // Records the role of the next parameter; false after reporting a
  // virtual-channel role given before any virtual-channel ID.
  bool record(int resource, const char* actionLabel, const char* expLabel);
  // Reports the first incomplete or repeated group.
  void analyse(const char* actionLabel, const char* expLabel) const;

 private:
  struct FTSSet {
    bool role[5];
    bool twice;
  };
  bool seen_[DR_NR_OF_RESOURCES] = {};
  bool pidNumberTwice_ = false;
  bool pidDefinitionTwice_ = false;
  bool transferTwice_ = false;
  bool deleteStoreTwice_ = false;
  bool openTwice_ = false;
  bool closeTwice_ = false;
  bool moveTwice_ = false;
  bool deleteFileTwice_ = false;
  int nrOfFTSs_;
  std::vector<FTSSet> ftsSets_;
  bool ftsError_ = false;
  std::vector<std::vector<bool>> virtualChannelEntries_;
};
// The order in which a SEQUENCE passes its parameters to its commands.
void DRCheckParameterOrder(DRAction_s* action, const char* expLabel);
void DRCheckConstraint(DRConstraint_t* constraint, DRExperiment_t* experiment, DRLabelList_t& constraints);
void DRCheckStorageDefinitions(DRExperiment_t* experiment);

// Settings read by the checks.
bool DRSetting(int setting);
// Is the text the label (case-insensitive) of one of the action's listed parameters?
bool DRIsActionParameter(const char* expLabel, DRAction_s* action, const DRParameter_s* parameter);
bool DRIsActionVariable(const DRAction_s* action, const char* label);

// Helpers several checks share.
namespace dr_check {

inline bool isCommand(int type) { return type == DR_ACTION_COMMAND || type == DR_ACTION_OBCP; }

// A dataflow definition that leads to an experiment's store or PID.
inline bool isExperimentDefinition(int type) {
  return type == DR_FLOW_DEF_LOCAL_TO_EXP_DS || type == DR_FLOW_DEF_LOCAL_TO_EXP_PID || type == DR_FLOW_DEF_TO_EXP_DS ||
         type == DR_FLOW_DEF_TO_EXP_PID;
}

inline const char* text(const char* label) { return label != nullptr ? label : ""; }

// The experiment's dataflow definition of the label; null when it has none.
inline DRDataFlowDef_t* findDefinition(const DRExperiment_t* experiment, const char* label) {
  for (int d = 0; d < experiment->nrOfDataflowDefs; ++d)
    if (YRKCompareLabels(experiment->dataflowDef[d]->label, text(label))) return experiment->dataflowDef[d];
  return nullptr;
}

}  // namespace dr_check
