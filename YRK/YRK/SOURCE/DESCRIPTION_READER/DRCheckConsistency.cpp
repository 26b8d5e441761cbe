// The consistency walk over a loaded description: data buses, every
// experiment with its references, modules and modes, the global marking of
// actions and parameters, and the per-item checks in their order.
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataChecker.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRKeywords.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"

namespace {

void checkDataBuses() {
  DRLabelList_t labels;
  for (int b = 0; b < DRGetNrOfDataBuses(); ++b) {
    const DRDataBus_t* bus = DRGetDataBus(b);
    const DRFindingPlace place("data bus", bus->label, bus->position);
    DRAddToLabelList(labels, bus->label);
    bool error = true;
    if (bus->rateWarning < 0.0) {
      DR_CHECK_ERROR("Invalid data bus rate warning level %g", bus->rateWarning);
    } else if (bus->rateLimit < 0.0) {
      DR_CHECK_ERROR("Invalid data bus rate limit %g", bus->rateLimit);
    } else if (bus->rateWarning > bus->rateLimit && bus->rateWarning > 0.0 && bus->rateLimit > 0.0) {
      DR_CHECK_ERROR("Bus rate limit %g below warning level %g", bus->rateLimit, bus->rateWarning);
    } else {
      error = false;
    }
    if (error) DR_NOTE("In data bus %s", bus->label);
  }
  DRCheckLabelReoccurance(labels, DR_LIST_DATA_BUS, "", "");
}

void checkConstraintReferences(char* const* labels, int count, const char* expLabel, const std::string& referrer) {
  for (int c = 0; c < count; ++c) {
    if (DRGetConstraintL(expLabel, labels[c]) != nullptr) continue;
    DR_CHECK_ERROR("Unknown constraint %s", labels[c]);
    DR_NOTE("Referenced by %s", referrer.c_str());
  }
}

std::string printed(const char* format, const char* a, const char* b = "", const char* c = "") {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// A parameter that gives the power of a module state or mode.
void checkPowerParameter(const char* label, const char* expLabel, const std::string& context) {
  if (label[0] == '\0') return;
  const DRParameter_s* parameter = DRGetParameterL(expLabel, label, nullptr);
  double factor = 0.0;
  if (parameter == nullptr) {
    DR_CHECK_ERROR("Invalid power parameter %s", label);
  } else if (parameter->stateParameter == 0) {
    DR_CHECK_ERROR("Power par %s shall be a state parameter", label);
  } else if (parameter->rawType == DR_RAW_OCTET || parameter->rawType == DR_RAW_STRING) {
    DR_CHECK_ERROR("Power par %s has invalid raw type %s", label,
                   DRGetEnumerationLabel(DR_ENUM_RAW_TYPE, parameter->rawType));
  } else if (parameter->engType == DR_ENG_TEXT) {
    DR_CHECK_ERROR("Power par %s has invalid eng type %s", label, "TEXT");
  } else {
    const char* unit = parameter->hasUnit != 0 && parameter->unit != nullptr ? parameter->unit : "";
    if (YRKConvertValue(unit, "Watts", &factor, 1.0)) return;
    DR_CHECK_ERROR("Power par %s has an incompatible unit", label);
    DR_NOTE("Found unit %s expected unit %s", unit, "Watts");
  }
  DR_NOTE("%s", context.c_str());
}

void checkDataflowStateParameter(const char* label, const char* expLabel) {
  if (label == nullptr || DRGetParameterL(expLabel, label, nullptr) != nullptr) return;
  DRReportErrorFormat(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, "Cannot find dataflow state parameter: %s for experiment: %s",
                      label, expLabel);
}

void checkModuleState(DRExperiment_t* experiment, DRModule_t* module, DRModuleState_t* state, DRLabelList_t& labels) {
  const char* expLabel = experiment->label;
  const DRFindingPlace place("module state", std::string(state->label) + " of module " + module->label, expLabel,
                             state->position);
  DRAddToLabelList(labels, state->label);
  DRCheckPIDRouting(experiment, nullptr, module, state, nullptr, DR_PID_MODULE_STATE, expLabel, module->label,
                    state->label, 0, 0);
  DRCheckPIDRouting(experiment, nullptr, module, state, nullptr, DR_PID_MODULE_STATE_AUX, expLabel, module->label,
                    state->label, 0, 0);
  checkPowerParameter(state->powerParameter, expLabel,
                      printed("In MS %s in module %s in exp %s", state->label, module->label, expLabel));
  DRCheckFlowValueList(&state->nrOfDataRates, &state->dataRate, DR_VALUES_MODULE_STATE, experiment, module, state,
                       nullptr, expLabel, module->label, state->label);
  checkConstraintReferences(state->constraint, state->nrOfConstraints, expLabel,
                            printed("exp %s module %s MS %s", expLabel, module->label, state->label));
  if (state->hasRepeatAction != 0 && state->repeatAction != nullptr)
    DRCheckActionCall(state->repeatAction, DR_ACTION_REPEAT, expLabel, module->label, state->label);
}

void checkModules(DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  DRLabelList_t modules;
  for (int m = 0; m < experiment->nrOfModules; ++m) {
    DRModule_t* module = experiment->module[m];
    const DRFindingPlace place("module", module->label, expLabel, module->position);
    DRAddToLabelList(modules, module->label);
    DRCheckDataflow(experiment, nullptr, module, nullptr, DR_FLOW_MODULE, expLabel, module->label);
    DRCheckPIDRouting(experiment, nullptr, module, nullptr, nullptr, DR_PID_MODULE, expLabel, module->label, nullptr,
                      0, 0);
    DRCheckPIDRouting(experiment, nullptr, module, nullptr, nullptr, DR_PID_MODULE_AUX, expLabel, module->label,
                      nullptr, 0, 0);
    DRCheckModuleHierarchy(module, expLabel, module->label, 0);
    checkDataflowStateParameter(module->paramDataflow, expLabel);
    DRLabelList_t states;
    for (int s = 0; s < module->nrOfModuleStates; ++s)
      checkModuleState(experiment, module, module->moduleState[s], states);
    DRCheckLabelReoccurance(states, DR_LIST_MODULE_STATE, expLabel, module->label);
  }
  DRCheckLabelReoccurance(modules, DR_LIST_MODULE, expLabel, "");
}

// Within a CONDITION group a module takes one NOT relation and each state once.
bool conditionEntryFits(const DRMode_t* mode, int index) {
  const DRModeModuleState_t* entry = mode->moduleState[index];
  int groupStart = -1;
  for (int i = 0; i <= index; ++i)
    if (mode->moduleState[i]->condition != 0) groupStart = i;
  if (groupStart < 0) return true;
  for (int i = groupStart; i < index; ++i) {
    const DRModeModuleState_t* other = mode->moduleState[i];
    if (!YRKCompareLabels(other->module, entry->module)) continue;
    if (other->negated != entry->negated) {
      DR_CHECK_ERROR("Invalid use of NOT relation for module %s", entry->module);
      return false;
    }
    if (YRKCompareLabels(other->moduleState, entry->moduleState)) {
      DR_CHECK_ERROR("MS %s %s already defined in same condition", entry->module, entry->moduleState);
      return false;
    }
  }
  return true;
}

void checkModeModuleStates(const DRExperiment_t* experiment, const DRMode_t* mode) {
  const char* expLabel = experiment->label;
  DRLabelList_t modules;
  for (int i = 0; i < mode->nrOfModuleStates; ++i) {
    const DRModeModuleState_t* entry = mode->moduleState[i];
    // The pair's own line: a mode's Module_states may run over several.
    const DRFindingPlace place("mode", mode->label, expLabel, entry->position);
    bool fits = false;
    if (DRGetModuleL(expLabel, entry->module) == nullptr) {
      DR_CHECK_ERROR("Unknown module %s for MS %s", entry->module, entry->moduleState);
    } else if (DRGetModuleStateL(expLabel, entry->module, entry->moduleState) == nullptr) {
      DR_CHECK_ERROR("Unknown MS %s in module %s", entry->moduleState, entry->module);
    } else {
      fits = conditionEntryFits(mode, i);
    }
    if (!fits) DR_NOTE("Referenced by exp %s mode %s", expLabel, mode->label);
    DRAddToLabelList(modules, entry->module);
  }
  if (experiment->moduleStatesStyle == 1) DRCheckLabelReoccurance(modules, DR_LIST_MODE_MODULE, expLabel, mode->label);
}

bool pidDefined(const DRExperiment_t* experiment, int pid) {
  for (int p = 0; p < experiment->nrOfPIDs; ++p)
    if (experiment->pid[p]->pid == pid) return true;
  return false;
}

void checkPIDFlags(const DRExperiment_t* experiment, const DRMode_t* mode) {
  if (mode->nrOfPIDFlags == 0) return;
  const char* expLabel = experiment->label;
  if (experiment->nrOfPIDs == 0) {
    DR_CHECK_ERROR("Invalid use of PID enable flags");
    DR_NOTE("No PID definitions found for experiment");
    DR_NOTE("In mode %s in exp %s", mode->label, expLabel);
    return;
  }
  for (int f = 0; f < mode->nrOfPIDFlags; ++f) {
    const int pid = mode->pidFlag[f]->pid;
    if (!pidDefined(experiment, pid)) {
      DR_CHECK_ERROR("Invalid PID number %d in enable flags", pid);
      DR_NOTE("PID number not defined in experiment");
      DR_NOTE("In mode %s in exp %s", mode->label, expLabel);
      continue;
    }
    for (int e = 0; e < f; ++e) {
      if (mode->pidFlag[e]->pid != pid) continue;
      DR_CHECK_ERROR("Duplicate PID number %d in enable flags", pid);
      DR_NOTE("In mode %s in exp %s", mode->label, expLabel);
      break;
    }
  }
}

void checkModes(DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  DRLabelList_t modes;
  for (int m = 0; m < experiment->nrOfModes; ++m) {
    DRMode_t* mode = experiment->mode[m];
    const DRFindingPlace place("mode", mode->label, expLabel, mode->position);
    DRAddToLabelList(modes, mode->label);
    checkModeModuleStates(experiment, mode);
    checkPIDFlags(experiment, mode);
    checkPowerParameter(mode->powerParameter, expLabel, printed("In mode %s in exp %s", mode->label, expLabel));
    DRCheckFlowValueList(&mode->nrOfNominalDataRates, &mode->nominalDataRate, DR_VALUES_NOMINAL, experiment, nullptr,
                         nullptr, nullptr, expLabel, mode->label, nullptr);
    DRCheckFlowValueList(&mode->nrOfEquivalentDataRates, &mode->equivalentDataRate, DR_VALUES_EQUIVALENT, experiment,
                         nullptr, nullptr, nullptr, expLabel, mode->label, nullptr);
    for (int t = 0; t < mode->nrOfTransitions; ++t)
      DRCheckAction(mode->transition[t], DR_ACTION_MODE, DR_MODE_TRANSITION, expLabel, mode->label, nullptr);
    for (int a = 0; a < mode->nrOfModeActions; ++a)
      DRCheckAction(mode->modeAction[a], DR_ACTION_MODE, DR_MODE_NOT_TRANSITION, expLabel, mode->label, nullptr);
    checkConstraintReferences(mode->constraint, mode->nrOfConstraints, expLabel,
                              printed("exp %s mode %s", expLabel, mode->label));
  }
  DRCheckLabelReoccurance(modes, DR_LIST_MODE, expLabel, "");
}

using dr_check::isCommand;

void markRawUnits(DRExperiment_t* experiment) {
  const char* expLabel = experiment->label;
  for (int p = 0; p < experiment->nrOfParameters; ++p) experiment->parameter[p]->allowRawUnit = 1;
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    DRAction_s* action = experiment->action[a];
    if (action->actionType != DR_ACTION_SEQUENCE && !isCommand(action->actionType)) continue;
    for (int p = 0; p < action->nrOfParameters; ++p) {
      DRParameter_s* parameter = DRGetParameterAC(expLabel, action->parameter[p], action);
      if (parameter != nullptr) parameter->allowRawUnit = 0;
    }
  }
}

// Which actions, and the parameters they list, count as global.
void markGlobals(DRExperiment_t* experiment, bool commandsGlobal, bool sequencesGlobal) {
  const char* expLabel = experiment->label;
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    DRAction_s* action = experiment->action[a];
    switch (action->actionType) {
      case DR_ACTION_COMMAND:
      case DR_ACTION_OBCP:
        for (int p = 0; p < action->nrOfParameters; ++p) {
          DRParameter_s* parameter = DRGetParameterAC(expLabel, action->parameter[p], action);
          if (parameter != nullptr) parameter->commandParam = 1;
        }
        if (commandsGlobal) DRMarkGlobal(expLabel, action);
        break;
      case DR_ACTION_BLOCK:
        if (commandsGlobal && DRBlockCallsMTLCommands(action, expLabel, 0)) DRMarkGlobal(expLabel, action);
        break;
      case DR_ACTION_SEQUENCE:
        if (sequencesGlobal) DRMarkGlobal(expLabel, action);
        break;
      case DR_ACTION_MODELLING:
      case DR_ACTION_MODELLING_BLOCKING:
        DRMarkGlobal(expLabel, action);
        break;
      default:
        break;
    }
  }
}

struct GlobalLists {
  bool kept;
  DRLabelList_t parameters;  // with the experiment of each entry
  DRLabelList_t actions;
};

void checkExperiment(DRExperiment_t* experiment, DRLabelList_t& experiments, GlobalLists& globals) {
  const char* expLabel = experiment->label;
  const DRFindingPlace place("experiment", expLabel, experiment->position);
  DRAddToLabelList(experiments, expLabel);
  if (YRKCompareLabels(expLabel, "SHARED") || YRKCompareLabels(expLabel, "HK"))
    DR_CHECK_ERROR("Experiment %s matching a reserved name", expLabel);
  for (int g = 0; g < experiment->nrOfGlobalActions; ++g)
    DRCheckAction(experiment->globalAction[g], DR_ACTION_GLOBAL, DR_MODE_ANY, expLabel, nullptr, nullptr);
  checkConstraintReferences(experiment->globalConstraint, experiment->nrOfGlobalConstraints, expLabel,
                            printed("exp %s global constraint", expLabel));
  DRLabelList_t fovs;
  for (int f = 0; f < experiment->nrOfFOVs; ++f) {
    const DRFindingPlace fov("FOV", experiment->fov[f]->label, expLabel, experiment->fov[f]->position);
    DRCheckFOV(experiment->fov[f], experiment);
    DRAddToLabelList(fovs, experiment->fov[f]->label);
  }
  DRCheckLabelReoccurance(fovs, DR_LIST_FOV, expLabel, "");
  DRLabelList_t areas;
  for (int a = 0; a < experiment->nrOfAreas; ++a) DRAddToLabelList(areas, experiment->area[a]->label);
  DRCheckLabelReoccurance(areas, DR_LIST_AREA, expLabel, "");
  markRawUnits(experiment);
  for (int p = 0; p < experiment->nrOfParameters; ++p) {
    const DRFindingPlace parameter("parameter", experiment->parameter[p]->label, expLabel,
                                   experiment->parameter[p]->position);
    DRCheckParameterDefinition(experiment->parameter[p], experiment);
  }
  checkModules(experiment);
  checkModes(experiment);
  markGlobals(experiment, DRSetting(MTL_CMD_IS_GLOBAL), DRSetting(SEQUENCE_IS_GLOBAL));
  DRLabelList_t actionParameters;
  DRLabelList_t otherParameters;
  for (int p = 0; p < experiment->nrOfParameters; ++p) {
    const DRFindingPlace parameter("parameter", experiment->parameter[p]->label, expLabel,
                                   experiment->parameter[p]->position);
    DRCheckParameterValues(experiment->parameter[p], experiment, actionParameters, otherParameters,
                           globals.kept ? &globals.parameters : nullptr);
  }
  DRCheckLabelReoccurance(actionParameters, DR_LIST_ACTION_PARAMETER, expLabel, "");
  DRCheckLabelReoccurance(otherParameters, DR_LIST_PARAMETER, expLabel, "");
  DRLabelList_t actions;
  for (int a = 0; a < experiment->nrOfActions; ++a) {
    const DRFindingPlace action("action", experiment->action[a]->label, expLabel, experiment->action[a]->position);
    DRCheckActionDefinition(experiment->action[a], experiment, actions, globals.kept ? &globals.actions : nullptr);
  }
  DRCheckLabelReoccurance(actions, DR_LIST_ACTION, expLabel, "");
  DRLabelList_t constraints;
  for (int c = 0; c < experiment->nrOfConstraints; ++c) {
    const DRConstraint_t* checked = experiment->constraint[c];
    const DRFindingPlace constraint("constraint", checked->label, expLabel, checked->position);
    DRCheckConstraint(experiment->constraint[c], experiment, constraints);
  }
  DRCheckLabelReoccurance(constraints, DR_LIST_CONSTRAINT, expLabel, "");
  DRCheckDataflow(experiment, nullptr, nullptr, nullptr, DR_FLOW_EXPERIMENT, expLabel, nullptr);
  DRCheckPIDRouting(experiment, nullptr, nullptr, nullptr, nullptr, DR_PID_EXPERIMENT, expLabel, nullptr, nullptr, 0,
                    0);
  DRCheckPIDRouting(experiment, nullptr, nullptr, nullptr, nullptr, DR_PID_EXPERIMENT_AUX, expLabel, nullptr, nullptr,
                    0, 0);
  DRCheckFactorParameter(experiment, experiment->powerFactorParameter, "Power");
  DRCheckFactorParameter(experiment, experiment->dataRateFactorParameter, "Datarate");
  checkDataflowStateParameter(experiment->paramDataflow, expLabel);
}

}  // namespace

void DRCheckDataConsistency() {
  checkDataBuses();
  DRLabelList_t experiments;
  GlobalLists globals{DRSetting(CHECK_GLOBAL_LIST), {}, {}};
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) checkExperiment(DRGetExperiment(e), experiments, globals);
  DRCheckLabelReoccurance(experiments, DR_LIST_EXPERIMENT, "", "");
  if (globals.kept) {
    DRCheckLabelReoccurance(globals.parameters, DR_LIST_GLOBAL_PARAMETER, "", "");
    DRCheckLabelReoccurance(globals.actions, DR_LIST_GLOBAL_ACTION, "", "");
  }
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    DRExperiment_t* experiment = DRGetExperiment(e);
    const DRFindingPlace place("experiment", experiment->label, experiment->position);
    DRCheckStorageDefinitions(experiment);
  }
}
