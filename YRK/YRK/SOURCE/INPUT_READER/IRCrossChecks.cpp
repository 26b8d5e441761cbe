// The item checks of timelines against the descriptions: experiments, modes,
// modules and their states, state parameters, flows and PIDs.
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCrossCheckCommon.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const int kMaxPID = 65535;

bool hasPID(const DRExperiment_t* experiment, int pid) {
  for (int i = 0; i < experiment->nrOfPIDs; ++i)
    if (experiment->pid[i]->pid == pid) return true;
  return false;
}

// The Info line after a flow or PID that the experiment's list lacks: `what`
// as the line names it in the middle of a sentence and at its start.
bool notInList(int count, const char* experiment, const char* what, const char* What) {
  if (count == 0) {
    IR_NOTE("Experiment %s has no %s definitions", experiment, what);
  } else {
    IR_NOTE("%s definition not found in experiment %s", What, experiment);
  }
  return false;
}

// The experiment defines the PID; looked up also with cross-checking off.
bool pidInExperiment(const char* experiment, int pid) {
  const DRExperiment_t* record = IRDefinedExperiment(experiment);
  if (record == nullptr) return false;
  if (hasPID(record, pid)) return true;
  IR_ERROR("Invalid PID number %d", pid);
  return notInList(record->nrOfPIDs, experiment, "PID", "PID");
}

bool moduleDefined(const char* experiment, const char* module) {
  if (DRGetModuleL(experiment, module) != nullptr) return true;
  IR_ERROR("Undefined module %s for experiment %s", module, experiment);
  return false;
}

}  // namespace

void IRSetCrossChecking(int flag) { IRDoCrossChecking = flag; }
int IRGetCrossChecking() { return IRDoCrossChecking != 0 ? 1 : 0; }

bool IRCrossCheckingOn() { return IRDoCrossChecking != 0; }

bool IRIncluded(const char* experiment) { return CRCheckIfIncluded(experiment) != 0; }

DRExperiment_t* IRDefinedExperiment(const char* experiment) {
  DRExperiment_t* record = DRGetExperimentL(experiment);
  if (record == nullptr) IR_ERROR("Undefined experiment %s", experiment);
  return record;
}

bool IRPIDInRange(int pid) {
  if (static_cast<unsigned>(pid) <= static_cast<unsigned>(kMaxPID)) return true;
  IR_ERROR("PID %s is out of range. Value is negative or exceeds maximum", std::to_string(pid).c_str());
  return false;
}

int IRCrossCheckExperiment(const char* experiment) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  return IRDefinedExperiment(experiment) != nullptr ? 1 : 0;
}

int IRCrossCheckMode(const char* experiment, const char* mode) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  if (IRDefinedExperiment(experiment) == nullptr) return 0;
  if (DRGetModeL(experiment, mode) != nullptr) return 1;
  IR_ERROR("Undefined mode %s for experiment %s", mode, experiment);
  return 0;
}

int IRCrossCheckSP(const char* experiment, const char* stateParameter) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  if (IRDefinedExperiment(experiment) == nullptr) return 0;
  if (DRGetStateParameterL(experiment, stateParameter) != nullptr) return 1;
  IR_ERROR("Undefined state parameter %s", stateParameter);
  return 0;
}

int IRCrossCheckModule(const char* experiment, const char* module) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  return IRDefinedExperiment(experiment) != nullptr && moduleDefined(experiment, module) ? 1 : 0;
}

int IRCrossCheckMS(const char* experiment, const char* module, const char* moduleState) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  if (IRDefinedExperiment(experiment) == nullptr || !moduleDefined(experiment, module)) return 0;
  if (DRGetModuleStateL(experiment, module, moduleState) != nullptr) return 1;
  IR_ERROR("Undefined module state %s", moduleState);
  IR_NOTE("In experiment %s module %s", experiment, module);
  return 0;
}

int IRCrossCheckFlow(const char* experiment, const char* flow) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  const DRExperiment_t* record = IRDefinedExperiment(experiment);
  if (record == nullptr) return 0;
  for (int i = 0; i < record->nrOfDataflowDefs; ++i)
    if (YRKCompareLabels(record->dataflowDef[i]->label, flow)) return 1;
  IR_ERROR("Invalid data rate profile flow name %s", flow);
  notInList(record->nrOfDataflowDefs, experiment, "flow", "Flow");
  return 0;
}

int IRCrossCheckPID(const char* experiment, int pid) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  const DRExperiment_t* record = IRDefinedExperiment(experiment);
  if (record == nullptr) return 0;
  if (hasPID(record, pid)) return 1;
  IR_ERROR("Invalid data rate profile PID number %d", pid);
  notInList(record->nrOfPIDs, experiment, "PID", "PID");
  return 0;
}

int IRCrossCheckExperimentPID(const char* experiment, int pid) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  return IRDefinedExperiment(experiment) != nullptr && IRPIDInRange(pid) && pidInExperiment(experiment, pid) ? 1 : 0;
}

int IRCrossCheckPIDdataStore(const char* experiment, int pid) {
  if (IRCrossCheckingOn()) return IRCrossCheckExperimentPID(experiment, pid);
  if (!IRIncluded(experiment)) return 0;
  return pidInExperiment(experiment, pid) ? 1 : 0;
}

int IRCrossCheckModulePID(const char* experiment, const char* module, int pid) {
  if (!IRIncluded(experiment)) return 0;
  if (IRCrossCheckingOn() &&
      (IRDefinedExperiment(experiment) == nullptr || !moduleDefined(experiment, module) || !IRPIDInRange(pid)))
    return 0;
  return pidInExperiment(experiment, pid) ? 1 : 0;
}

int IRCrossCheckActionPID(const char* experiment, const char* action, int pid) {
  if (!IRIncluded(experiment)) return 0;
  if (!IRCrossCheckingOn()) return 1;
  if (IRDefinedExperiment(experiment) == nullptr) return 0;
  if (action != nullptr && action[0] != '\0' && DRGetActionL(experiment, action) == nullptr) {
    IR_ERROR("Undefined action %s for experiment %s", action, experiment);
    return 0;
  }
  return IRPIDInRange(pid) && pidInExperiment(experiment, pid) ? 1 : 0;
}

int IRCheckPID(int pid) {
  if (!IRCrossCheckingOn()) return 1;
  return IRPIDInRange(pid) ? 1 : 0;
}
