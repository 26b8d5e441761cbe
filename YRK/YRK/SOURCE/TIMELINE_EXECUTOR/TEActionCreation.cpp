/*
 * Builds the executor's run-time tables from the experiment descriptions in two passes. The first
 * takes the experiments by their index and appends a sub-system entry, the action records with
 * parameters and nested calls, and the state parameters. The second, TEResolveActionDetails, runs
 * once all records exist, and after it the exclusive sub-systems are linked and the counters
 * sized. The tables are globals whose positions serve as identifiers, so entries must not be moved
 * or removed during a run. A failing step returns false or null, which TECreateActions turns into
 * 0.
 */
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

// The action records, created once per run from the experiment descriptions:
// parameters, internal variables, computed parameters, nested calls, update
// lists with their conditions, the state parameters and the sub-systems of the
// overlap checks.

TESubSystem_t** TESubSystemList = nullptr;
int TENrOfSubSystems = 0;
// These six arrays hold one element per sub-system and share the index of TESubSystemList. They
// are allocated at the end of TECreateActions, so a sub-system added after that would have no
// counter.
int* TENrOfRunningSequences = nullptr;
int* TENrOfExecutedSequences = nullptr;
int* TENrOfRunningCommands = nullptr;
int* TENrOfExecutedCommands = nullptr;
int* TENrOfRunningModelling = nullptr;
int* TENrOfExecutedModelling = nullptr;
int* TEActionUpdateList = nullptr;
int TENrOfUpdateActions = 0;
int TEUpdateActionIndex = 0;
int TENrOfNonIdleActions = 0;
int TENrOfRunningOBCPs = 0;

namespace {

// Resource kinds whose parameters take the unit "seconds", "bytes", "Watts" or "bits/sec".
const char* internalUnit(int kind) {
  // The result is the target unit for the factor computed in createParameters. A kind without a
  // case gives an empty unit, not an error.
  switch (kind) {
    case 1:
    case 2:
      return "seconds";
    case 4:
    case 17:
    case 18:
    case 19:
    case 20:
    case 31:
    case 38:
    case 39:
    case 48:
    case 54:
      return "bytes";
    case 9:
    case 10:
    case 11:
    case 12:
      return "Watts";
    case 13:
    case 14:
    case 15:
    case 16:
      return "bits/sec";
    default:
      return "";
  }
}

bool listed(char** labels, int count, const char* label) {
  for (int i = 0; i < count; ++i)
    if (YRKCompareLabels(labels[i], label) != 0) return true;
  return false;
}

// The description list need not be sorted by index, so each position is searched for. A gap in the
// indexes gives null, which makes TECreateActions fail; of two experiments with the same index the
// first is taken.
DRExperiment_t* experimentInOrder(int position) {
  for (int i = 0; i < DRGetNrOfExperiments(); ++i)
    if (DRGetExperiment(i)->index == position) return DRGetExperiment(i);
  return nullptr;
}

// A null `subSystem` makes the entry of the experiment itself, with an empty sub-system name. Once
// appended, the entry belongs to TESubSystemList and its index is TENrOfSubSystems - 1; before
// that a failure must free it here.
TESubSystem_t* addSubSystem(const char* experiment, const char* subSystem, YRKBool_t exclusive) {
  TESubSystem_t* entry = TE_NEW(TESubSystem_t);
  if (entry == nullptr) return nullptr;
  if (!TE_APPEND(TESubSystemList, TENrOfSubSystems, entry)) {
    TEFreeMemory(entry);
    return nullptr;
  }
  YRKSafeStrCopy(entry->experimentName, sizeof entry->experimentName, experiment);
  entry->isExperiment = subSystem == nullptr ? 1 : 0;
  YRKSafeStrCopy(entry->subSystemName, sizeof entry->subSystemName, subSystem != nullptr ? subSystem : "");
  entry->exclusive = exclusive;
  return entry;
}

// The label a name resolves to among the experiment's parameters (its own
// label when it names none).
const char* resolvedParameterLabel(const char* experiment, const char* name, const DRAction_s* owner) {
  const DRParameter_s* parameter = DRGetParameterL(experiment, name, owner);
  return parameter != nullptr ? parameter->label : name;
}

// A parameter is passed down in two ways: a called action has the very same description among its
// parameters, or an assignment in the call names it as its value. The answer matters for units, as
// createParameters leaves the factor of such a parameter at 1.0.
bool isPassedDown(const char* experiment, DRAction_s* action, const DRParameter_s* parameter) {
  for (int c = 0; c < action->nrOfRunActions; ++c) {
    DRActionCall_t* call = action->runAction[c];
    DRAction_s* called = DRGetActionAC(experiment, call);
    // An error comes back as false, just like "not passed down", so the caller has to look at
    // TEExecutionState to tell them apart.
    if (called == nullptr) return TEReportInternalError(3003) != 0;
    for (int p = 0; p < called->nrOfParameters; ++p) {
      const DRParameter_s* calledParameter = DRGetParameterAC(experiment, called->parameter[p], called);
      if (calledParameter == nullptr) return TEReportInternalError(3004) != 0;
      if (calledParameter == parameter) return true;
    }
    for (int p = 0; p < call->nrOfParameters; ++p) {
      const DRParameterCall_t* assignment = call->parameter[p];
      if (assignment->hasValue == 0 || assignment->value == nullptr ||
          assignment->value->valueType != DR_VALUE_PARAMETER)
        continue;
      // The assigned name is resolved in the scope of the calling action first, so that the
      // comparison is between labels of descriptions and not between spellings in the call.
      if (YRKCompareLabels(resolvedParameterLabel(experiment, assignment->value->text, action), parameter->label) != 0)
        return true;
    }
  }
  return false;
}

// Must run before createNestedCalls, which looks up parent parameters in the list filled here. The
// list keeps the order of the action's own parameters.
bool createParameters(TEAction_t* record, const char* experiment) {
  DRAction_s* action = record->definition;
  // Resolved once before the loop, so the start time is compared by the label of its description.
  // It stays null when the action has no run start time.
  const char* startTimeName =
      action->hasRunStartTime != 0 && action->runStartTime != nullptr
          ? resolvedParameterLabel(experiment, action->runStartTime, action)
          : nullptr;
  for (int p = 0; p < action->nrOfParameters; ++p) {
    DRParameterCall_t* call = action->parameter[p];
    DRParameter_s* description = DRGetParameterAC(experiment, call, action);
    if (description == nullptr) return TEReportInternalError(3002) != 0;
    TEParameter_t* parameter = TE_NEW(TEParameter_t);
    if (parameter == nullptr || !TE_APPEND(record->parameters, record->nrOfParameters, parameter)) {
      TEFreeMemory(parameter);
      return false;
    }
    parameter->definition = description;
    parameter->stateParamIndex = TE_NONE;
    parameter->unitFactor = 1.0;
    // The append has already raised the count, so the new parameter is at count - 1: for the third
    // one the count is 3 and the index 2.
    if (startTimeName != nullptr && YRKCompareLabels(description->label, startTimeName) != 0)
      record->startTimeParamIndex = record->nrOfParameters - 1;
    if (call->hasValue != 0 && call->value != nullptr) {
      parameter->hasCallValue = 1;
      parameter->callValue = *call->value;
    }
    const bool passed = isPassedDown(experiment, action, description);
    // Without this test an error inside isPassedDown would count as "not passed down" and creation
    // would go on with a stopped run.
    if (TEExecutionState == TE_STATE_STOPPED) return false;
    parameter->passedDown = passed ? 1 : 0;
    if (!passed && description->resource > 0) {
      const char* unit = description->hasUnit != 0 && description->unit != nullptr ? description->unit : "";
      // Converting 1.0 yields the factor from the declared unit to the internal one; for a kind
      // measured in bytes, a parameter in "bits" would get 0.125. Units that can't be converted
      // end the creation.
      if (YRKConvertValue(unit, internalUnit(description->resource), &parameter->unitFactor, 1.0) == 0)
        return TEReportInternalError(3005) != 0;
    }
  }
  // The start time has to be one of the action's own parameters. A name that matched none in the
  // loop is an error, not a default.
  if (startTimeName != nullptr && record->startTimeParamIndex == TE_NONE) return TEReportInternalError(3006) != 0;
  return true;
}

// Compares description pointers, not labels, so the caller must pass the description found by the
// same lookup functions. Gives -1 when the record lacks it.
int parameterIndex(const TEAction_t* record, const DRParameter_s* parameter) {
  for (int p = 0; p < record->nrOfParameters; ++p)
    if (record->parameters[p]->definition == parameter) return p;
  return -1;
}

bool createNestedCalls(TEAction_t* record, const char* experiment) {
  DRAction_s* action = record->definition;
  for (int c = 0; c < action->nrOfRunActions; ++c) {
    DRActionCall_t* call = action->runAction[c];
    DRAction_s* called = DRGetActionAC(experiment, call);
    if (called == nullptr) return TEReportInternalError(3089) != 0;
    TENestedCall_t* nested = TE_NEW(TENestedCall_t);
    if (nested == nullptr || !TE_APPEND(record->nestedCalls, record->nrOfNestedCalls, nested)) {
      TEFreeMemory(nested);
      return false;
    }
    // Records are appended one after another, so the called action may have none yet and its index
    // can't be set here.
    nested->actionIndex = -1;
    for (int a = 0; a < call->nrOfParameters; ++a) {
      DRParameterCall_t* assignment = call->parameter[a];
      TEParamLink_t* link = TE_NEW(TEParamLink_t);
      if (link == nullptr || !TE_APPEND(nested->links, nested->nrOfLinks, link)) {
        TEFreeMemory(link);
        return false;
      }
      // A link keeps -1 when its assignment has no value or a value that is not a parameter; just
      // a link with byReference set has a parent index.
      link->parentParameterIndex = -1;
      link->parameter = DRGetParameterAC(experiment, assignment, called);
      if (link->parameter == nullptr) return TEReportInternalError(3007) != 0;
      if (assignment->hasValue == 0 || assignment->value == nullptr ||
          assignment->value->valueType != DR_VALUE_PARAMETER)
        continue;
      // Two scopes meet in a link: the assigned parameter was looked up in the called action, the
      // name on the value side is looked up in the calling one.
      const DRParameter_s* named = DRGetParameterL(experiment, assignment->value->text, action);
      if (named == nullptr) return TEReportInternalError(3008) != 0;
      link->parentParameterIndex = parameterIndex(record, named);
      if (link->parentParameterIndex < 0) return TEReportInternalError(3009) != 0;
      link->byReference = 1;
    }
  }
  return true;
}

bool createStateParameters(DRExperiment_t* experiment, int index) {
  const int count = DRGetNrOfParameters(experiment);
  for (int p = 0; p < count; ++p) {
    DRParameter_s* description = DRGetParameter(experiment, p);
    if (description->stateParameter != 1) continue;
    // A state parameter needs a starting value, so a missing default is an error even if an
    // initial value was read for it.
    if (description->hasDefault == 0 || description->defaultValue == nullptr) return TEReportInternalError(3011) != 0;
    TEStateParam_t* state = TE_NEW(TEStateParam_t);
    if (state == nullptr || !TE_APPEND(TEStateParam, TENrOfStateParams, state)) {
      TEFreeMemory(state);
      return false;
    }
    YRKSafeStrCopy(state->experimentName, sizeof state->experimentName, experiment->label);
    state->experimentIndex = index;
    YRKSafeStrCopy(state->parameterName, sizeof state->parameterName, description->label);
    state->definition = description;
    state->value = *description->defaultValue;
    // Initial values from the input override the default. The loop does not stop at a match, so
    // the last one counts: with default 0 and initial values 3 and then 5, the state starts at 5.
    for (int i = 0; i < IRGetNrOfInitSP(); ++i) {
      const IRInitSP_t* initial = IRGetInitSP(i);
      if (YRKCompareLabels(initial->experiment, experiment->label) != 0 &&
          YRKCompareLabels(initial->parameter, description->label) != 0 && initial->value != nullptr &&
          initial->value->value != nullptr)
        state->value = *initial->value->value;
    }
  }
  return true;
}

TEAction_t* newAction(DRExperiment_t* experiment, int index, DRAction_s* description) {
  TEAction_t* record = TE_NEW(TEAction_t);
  if (record == nullptr) return nullptr;
  if (!TE_APPEND(TEAction, TENrOfActions, record)) {
    TEFreeMemory(record);
    return nullptr;
  }
  YRKSafeStrCopy(record->experimentName, sizeof record->experimentName, experiment->label);
  record->experimentIndex = index;
  // The experiment index doubles as a sub-system index, because the first pass adds one entry per
  // experiment in the same order. Sub-systems with a name of their own must therefore be added
  // only after that pass.
  record->subSystemIndex = index;
  YRKSafeStrCopy(record->actionName, sizeof record->actionName, description->label);
  record->definition = description;
  record->sourceFlow = TEEmptySourceFlow();
  record->nominalFlow = TEEmptySourceFlow();
  record->nominalPID = -1;
  record->parentIndex = TE_NONE;
  record->startTimeParamIndex = TE_NONE;
  YRKSafeStrCopy(record->stateParamName, sizeof record->stateParamName, description->stateLabel);
  YRKSafeStrCopy(record->stateModuleName, sizeof record->stateModuleName, description->stateSecondLabel);
  record->stateSaveKind = description->stateOperation;
  // Resource kinds 1 to 3 go into elements 0 to 2, and one non-zero result is enough to set
  // hasResourceValues.
  for (int k = 0; k < 3; ++k) {
    record->resourceDefined[k] = CRGetResourceValue(k + 1, description, nullptr, nullptr);
    if (record->resourceDefined[k] != 0) record->hasResourceValues = 1;
  }
  return record;
}

bool createExperimentActions(DRExperiment_t* experiment, int index) {
  if (addSubSystem(experiment->label, nullptr,
                   listed(experiment->exclusiveSubsystem, experiment->nrOfExclusiveSubsystems, experiment->label)) ==
      nullptr)
    return false;
  const int count = DRGetNrOfActions(experiment);
  for (int a = 0; a < count; ++a) {
    TEAction_t* record = newAction(experiment, index, DRGetAction(experiment, a));
    if (record == nullptr || !createParameters(record, experiment->label) ||
        !createNestedCalls(record, experiment->label))
      return false;
  }
  // This is a running total, not the experiment's own count: with 4 and 3 actions the elements are
  // 4 and 7, so the second experiment owns records 4 to 6.
  TENrOfExpActions[index] = TENrOfActions;
  return createStateParameters(experiment, index);
}

}  // namespace

bool TEResolveActionDetails(TEAction_t* record);

// Returns the number of experiments, or 0 after a failure. A run without experiments gives 0 too,
// so the result alone does not separate the two.
int TECreateActions() {
  // The preset is 8 * 1024 * 1024 and stays in force when the unit conversion fails.
  TEBitsPerMegaByte = 8388608.0;
  double bits = 0.0;
  if (YRKConvertValue("megabytes", "bits", &bits, 1.0) != 0) TEBitsPerMegaByte = bits;
  // Has to come before the first allocation or append, since the steps below build the tables up
  // from empty.
  TECleanupActions();
  const int count = DRGetNrOfExperiments();
  if (count > 0) {
    TENrOfExpActions = static_cast<int*>(TE_ALLOCATE(sizeof(int) * static_cast<size_t>(count)));
    if (TENrOfExpActions == nullptr) return 0;
    std::memset(TENrOfExpActions, 0, sizeof(int) * static_cast<size_t>(count));
  }
  for (int position = 0; position < count; ++position) {
    DRExperiment_t* experiment = experimentInOrder(position);
    if (experiment == nullptr || !createExperimentActions(experiment, position)) return 0;
  }
  // A separate loop, because only now can details refer to actions of any experiment, including
  // those created last.
  for (int a = 0; a < TENrOfActions; ++a)
    if (!TEResolveActionDetails(TEAction[a])) return 0;
  TENrOfUpdateActions = 0;
  TEUpdateActionIndex = 0;
  if (TENrOfActions > 0) {
    // One slot per action is enough when an action is entered at most once; the count set to 0
    // above marks the list as empty.
    TEActionUpdateList = static_cast<int*>(TE_ALLOCATE(sizeof(int) * static_cast<size_t>(TENrOfActions)));
    if (TEActionUpdateList == nullptr) return 0;
  }
  // Visits each pair once, with i < j, and records the link on both sides. Two entries are linked
  // when they belong to the same experiment and at least one is exclusive: if entries 0 and 3
  // qualify, 0 receives 3 and 3 receives 0.
  for (int i = 0; i < TENrOfSubSystems; ++i) {
    for (int j = i + 1; j < TENrOfSubSystems; ++j) {
      TESubSystem_t* first = TESubSystemList[i];
      TESubSystem_t* second = TESubSystemList[j];
      if (YRKCompareLabels(first->experimentName, second->experimentName) == 0 ||
          (first->exclusive == 0 && second->exclusive == 0))
        continue;
      if (!TE_APPEND(first->exclusiveLinks, first->nrOfExclusiveLinks, j) ||
          !TE_APPEND(second->exclusiveLinks, second->nrOfExclusiveLinks, i))
        return 0;
    }
  }
  int** counters[6] = {&TENrOfRunningSequences, &TENrOfExecutedSequences, &TENrOfRunningCommands,
                       &TENrOfExecutedCommands, &TENrOfRunningModelling,  &TENrOfExecutedModelling};
  // Sized by the final number of sub-systems and zeroed, so counting can start without further
  // set-up.
  for (int** counter : counters) {
    if (TENrOfSubSystems == 0) continue;
    *counter = static_cast<int*>(TE_ALLOCATE(sizeof(int) * static_cast<size_t>(TENrOfSubSystems)));
    if (*counter == nullptr) return 0;
    std::memset(*counter, 0, sizeof(int) * static_cast<size_t>(TENrOfSubSystems));
  }
  return count;
}

// The sub-system entry of an action that names its own sub-system; a new one
// when the experiment has none of that label yet.
int TEGetSubSystemIndex(const TEAction_t* record) {
  // An action without its own sub-system uses the entry of its experiment. Otherwise the list is
  // searched before adding, so actions that share a label share one entry and its counters. Gives
  // -1 on failure.
  const DRAction_s* description = record->definition;
  if (description->hasSubsystem == 0 || description->subsystem == nullptr) return record->experimentIndex;
  for (int s = 0; s < TENrOfSubSystems; ++s) {
    const TESubSystem_t* entry = TESubSystemList[s];
    if (entry->isExperiment == 0 && YRKCompareLabels(entry->experimentName, record->experimentName) != 0 &&
        YRKCompareLabels(entry->subSystemName, description->subsystem) != 0)
      return s;
  }
  const DRExperiment_t* experiment = DRGetExperimentL(record->experimentName);
  // Relies on the error call returning 0, which makes the result -1; elsewhere the same value is
  // turned into false with "!= 0".
  if (experiment == nullptr) return TEReportInternalError(3071) - 1;
  const YRKBool_t exclusive =
      listed(experiment->exclusiveSubsystem, experiment->nrOfExclusiveSubsystems, description->subsystem) ? 1 : 0;
  if (addSubSystem(record->experimentName, description->subsystem, exclusive) == nullptr) return -1;
  return TENrOfSubSystems - 1;
}
