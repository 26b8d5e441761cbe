// The event references of the description, checked against the event
// definitions once the event handler has loaded them: the event conditions of
// constraints, the events of the housekeeping data volume and the output events.
// The definitions are the event handler's, reached through the lookups it
// registers (YRKEventLookups.h).
#include <initializer_list>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKEventLookups.h"

namespace {

const char* kindName(YRKEventKind_t kind) {
  switch (kind) {
    case YRK_EVENT_PTB:
      return "PTB";
    case YRK_EVENT_GLOBAL:
      return "global";
    default:
      return "fixed";
  }
}

// The first finding of one event condition, or nothing ("" when none).
std::string conditionFinding(const DRCondition_t* condition, const char* conditionExperiment,
                             const char* experiment) {
  const char* label = condition->event;
  const YRKEventDefinitionFacts_t definition = YRKEventDefinitionOfState(label);
  const std::string event = label;
  if (definition.kind == YRK_EVENT_NONE) return "Unknown event state " + event;
  const bool hasItem = condition->secondEvent[0] != '\0';
  const int type = condition->conditionType;
  if (definition.kind == YRK_EVENT_YRK) {
    if (type == DR_CONDITION_EVENT_DT) return "YRK event " + event + " not allowed on EVENT_DT";
    if (type == DR_CONDITION_MOMENTARY) return "YRK event " + event + " not allowed on MOMENTARY";
    if (!hasItem) return "Item parameter needed for YRK event " + event;
    const char* owner = conditionExperiment != nullptr ? conditionExperiment : experiment;
    if (YRKEventStateOf(label, owner, condition->secondEvent) != YRK_STATE_NONE) return "";
    return "Invalid item " + std::string(condition->secondEvent) + " for YRK event " + event;
  }
  const std::string kind = kindName(definition.kind);
  if (conditionExperiment != nullptr) return "No experiment allowed for " + kind + " event " + event;
  if (hasItem) return "No item allowed for " + kind + " event " + event;
  if (YRKEventStateOf(label, "", "") == YRK_STATE_MULTI_EVENT) return "Multi-event " + event + " not allowed in condition";
  if (type == DR_CONDITION_MOMENTARY && definition.continuous != 0)
    return "Continuous event " + event + " not allowed on MOMENTARY";
  return "";
}

void checkConstraints(const DRExperiment_t* experiment) {
  for (int c = 0; c < DRGetNrOfConstraints(experiment); ++c) {
    const DRConstraint_t* constraint = DRGetConstraint(experiment, c);
    const DRFindingPlace place("constraint", constraint->label, experiment->label, constraint->position);
    const char* conditionExperiment =
        constraint->hasConditionExperiment != 0 ? constraint->conditionExperiment : nullptr;
    for (int k = 0; k < constraint->nrOfConditions; ++k) {
      const DRCondition_t* condition = constraint->condition[k];
      const int type = condition->conditionType;
      if (type != DR_CONDITION_EVENT && type != DR_CONDITION_EVENT_DT && type != DR_CONDITION_MOMENTARY) continue;
      const std::string finding = conditionFinding(condition, conditionExperiment, experiment->label);
      if (finding.empty()) continue;
      DR_CHECK_ERROR("%s", finding.c_str());
      DR_NOTE("In condition of constraint %s in exp %s", constraint->label, experiment->label);
    }
  }
}

// False after the first finding, which ends the checks of the experiment.
bool checkHousekeeping(const DRExperiment_t* experiment) {
  if (experiment->hasHkDataVolume == 0) return true;
  for (const char* label : {experiment->hkDataStore, experiment->hkSecondStore}) {
    const YRKEventStateFacts_t item = YRKEventStateOf(label, "", "");
    if (item == YRK_STATE_NONE) {
      DR_CHECK_ERROR("Unknown or invalid event state %s", label);
    } else if (item == YRK_STATE_MULTI_EVENT) {
      DR_CHECK_ERROR("Multi-event %s not allowed as HK event", label);
    } else {
      continue;
    }
    DR_NOTE("In HK data volume of experiment %s", experiment->label);
    return false;
  }
  return true;
}

void checkOutputEvents(const DRExperiment_t* experiment) {
  for (int i = 0; i < experiment->nrOfOutputEvents; ++i) {
    if (YRKEventDefinitionOfState(experiment->outputEvent[i]).kind != YRK_EVENT_NONE) continue;
    DR_CHECK_ERROR("Unknown event state %s", experiment->outputEvent[i]);
    DR_NOTE("As output event in experiment %s", experiment->label);
  }
}

}  // namespace

int DRCheckEvents() {
  for (int e = 0; e < DRGetNrOfExperiments(); ++e) {
    const DRExperiment_t* experiment = DRGetExperiment(e);
    const DRFindingPlace place("experiment", experiment->label, experiment->position);
    checkConstraints(experiment);
    if (checkHousekeeping(experiment)) checkOutputEvents(experiment);
  }
  return DRGetNrOfExperiments();
}

int DescriptionReaderCheckEvents() {
  DRResetErrorBuffer();
  DRCheckEvents();
  if (DRGetErrorSeverity() > YRK_SEVERITY_DEBUG) DRPublishErrorBuffer(YRK_SEVERITY_INFO, 2);
  return DRGetErrorSeverity();
}
