#pragma once

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The small value records of the timeline executor: where data go (flow data
// and source flows), resource blocks, tracked values and step profiles, flow
// values and the per-step data-volume entries. Labels are 40-character fields;
// indices are -1 when not found and -2 when none is defined.

#define TE_LABEL_SIZE 40
#define TE_NOT_FOUND (-1)
#define TE_NONE (-2)

// Where a flow ends (`TEFlowData_t::kind`).
enum {
  TE_FLOW_NONE = 0,
  TE_FLOW_TO_EXPERIMENT = 1,  // to an experiment or one of its stores (description kind, resolved on use)
  TE_FLOW_FROM_EXPERIMENT = 2,
  TE_FLOW_STORE_OPERATION = 3,  // compress or reset
  TE_FLOW_TO_LOCAL = 4,
  TE_FLOW_VIA_LOCAL = 5,
  TE_FLOW_DIRECT = 6,  // to a store or a PID
  TE_FLOW_UNMAPPED = 7
};

typedef struct {
  int kind;
  int flowType;  // the description's flow type (DR_DATAFLOW_*)
  int experiment;
  int dataStore;
  YRKBool_t housekeeping;  // the target store is a housekeeping ("HK") store
  YRKBool_t viaBus;
  int dataBus;
  int pidNumber;  // -1 when the flow is not routed through a PID
  int pidIndex;
  YRKBool_t hasFactor;
  double factor;  // compression factor
} TEFlowData_t;

// A route: a data-flow definition of the experiment, or explicit flow data.
enum { TE_SOURCE_BY_DEFINITION = 0, TE_SOURCE_EXPLICIT = 1 };

typedef struct {
  int kind;
  int flowDefIndex;          // kind 0; -1 otherwise
  YRKBool_t secondTarget;    // use the definition's local target
  YRKBool_t ownsData;        // `data` was allocated for this flow
  TEFlowData_t* data;        // kind 1
  YRKBool_t toOwnerDefault;  // the same as its owner's default flow
  YRKBool_t inherited;       // the same as the experiment's default flow
} TESourceFlow_t;

// Three values combined member by member (power models).
typedef struct TEValue3_s {
  double average;
  double peak;
  double low;
} TEValue3_t;

// Members of a resource block.
enum {
  TE_RES_AVG_POWER = 0,
  TE_RES_PEAK_POWER = 1,
  TE_RES_LOW_POWER = 2,
  TE_RES_AVG_UPLOAD = 6,
  TE_RES_PEAK_UPLOAD = 7,
  TE_RES_LOW_UPLOAD = 8,
  TE_RES_AVG_DOWNLOAD = 9,
  TE_RES_PEAK_DOWNLOAD = 10,
  TE_RES_LOW_DOWNLOAD = 11,
  TE_RES_MEMORY = 12,
  TE_RES_PREVIOUS_ACCUMULATED = 13,
  TE_RES_ACCUMULATED = 14
};
#define TE_NR_OF_RESOURCE_VALUES 15

typedef struct {
  double value[TE_NR_OF_RESOURCE_VALUES];
} TEResources_t;

// A resource input or result: present, value, changed in this step.
typedef struct {
  YRKBool_t present;
  double value;
  YRKBool_t changed;
} TETrackedValue_t;

// A step profile: points relative to its start time, evaluated as steps.
typedef struct {
  YRKBool_t active;
  int nrOfPoints;
  DRProfileValue_t** points;
  double startTime;
  YRKBool_t hasInitialValue;
  double initialValue;
  int state;
  int nextPoint;
  TETrackedValue_t tracked;
} TEStepProfile_t;

// One data-rate or data-volume item bound to where its data go.
typedef struct {
  DRFlowValue_t* definition;
  int stateParamIndex;  // -2 none
  double factor;
  TESourceFlow_t target;
  YRKBool_t reported;
  int traceKind;  // TE_TRACE_*
  const char* modeName;
  const char* moduleName;
  const char* stateName;
  const char* actionName;
} TEFlowValue_t;

// Origins of flow values (their trace kinds).
enum {
  TE_TRACE_MODE_RATE = 0,
  TE_TRACE_MODE_EQUIVALENT_RATE = 1,
  TE_TRACE_MODULE_STATE_RATE = 3,
  TE_TRACE_ACTION_RATE = 5,
  TE_TRACE_ACTION_VOLUME = 7,
  TE_TRACE_EXP_DEFAULT_UPLOAD = 9,
  TE_TRACE_EXP_DEFAULT_DOWNLOAD = 10,
  TE_TRACE_MODULE_DEFAULT_UPLOAD = 11,
  TE_TRACE_MODULE_DEFAULT_DOWNLOAD = 12,
  TE_TRACE_ACTION_DEFAULT_UPLOAD = 13,
  TE_TRACE_ACTION_DEFAULT_DOWNLOAD = 14
};

// A default flow of an experiment, module or action: its own description item
// (flow type DEFAULT, whose nominal value the modelling writes) and the value
// bound to the owner's nominal flow.
typedef struct {
  DRFlowValue_t item;
  TEFlowValue_t value;
} TEDefaultFlow_t;

// A run-time override of a data-flow definition's rate (modes, modules and
// actions).
typedef struct TERunTimeFlowOverride_s {
  int flowDefIndex;
  double value;
  YRKBool_t reported;
} TERunTimeFlowOverride_t;

// A data volume of the step, waiting for the memory update.
typedef struct {
  double volume;  // bytes
  TEFlowData_t flow;
  struct TEDataFlowDef_s* definition;  // null for explicit flows and the default flow
} TEDataVolume_t;

// A distinct data destination of an experiment with its rates.
typedef struct {
  TEFlowData_t target;
  struct TEDataFlowDef_s* definition;
  double rate;
  double modelledRate;
  double savedRate;
} TEFlowMap_t;

// Sources of a resource value, in the order of TE_SOURCE_TEXT.
enum {
  TE_SOURCE_ENVELOPE = 0,
  TE_SOURCE_BASELINE = 1,
  TE_SOURCE_PROFILE = 2,
  TE_SOURCE_MODELLING = 3,
  TE_SOURCE_NONE = 4,
  TE_SOURCE_OVERALL = 5
};
#define TE_NR_OF_SOURCES_IN_ORDER 4

// The choice of one resource value among its sources (the first present one
// in a priority order) and its check against a limit source. Over-limit and
// reported-invalid flags persist across steps, so an episode is reported once
// when it begins and once when it ends.
typedef struct {
  TETrackedValue_t baseline;  // absent: no baseline values reach the executor during a run
  int selected;               // TE_SOURCE_*, TE_SOURCE_NONE when nothing is present
  TETrackedValue_t total;
  YRKBool_t overLimit;
  double maximumTime;  // relative seconds
  double maximum;
  YRKBool_t reportedInvalid;
} TESelection_t;
