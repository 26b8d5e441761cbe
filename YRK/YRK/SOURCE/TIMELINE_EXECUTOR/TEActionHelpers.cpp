#include <cmath>

#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Small steps the action handler's files share.

double TEStepTolerance() { return std::fabs(TEDeltaTime) < 1e-10 ? 1e-6 : 0.001 * TEDeltaTime; }

double TERelativeNow() { return TECurrentDateTime - IRGetTimelineRefDate(); }

void TEAddNonIdle(TEAction_t* action, int id) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  if (experiment->nonIdleActions == nullptr) return;
  experiment->nonIdleActions[experiment->nrOfNonIdleActions++] = id;
  ++TENrOfNonIdleActions;
}

bool TERemoveNonIdle(TEAction_t* action, int id) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  for (int i = 0; i < experiment->nrOfNonIdleActions; ++i) {
    if (experiment->nonIdleActions[i] != id) continue;
    for (int j = i + 1; j < experiment->nrOfNonIdleActions; ++j)
      experiment->nonIdleActions[j - 1] = experiment->nonIdleActions[j];
    --experiment->nrOfNonIdleActions;
    --TENrOfNonIdleActions;
    return true;
  }
  return false;
}

void TEAddUsed(TEAction_t* action, int id) {
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  if (experiment->usedActions == nullptr) return;
  for (int i = 0; i < experiment->nrOfUsedActions; ++i)
    if (experiment->usedActions[i] == id) return;
  experiment->usedActions[experiment->nrOfUsedActions++] = id;
}

void TEMarkActionChange(TEExperiment_t* experiment) {
  experiment->changes.actionsChanged = 1;
  experiment->changes.resourcesChanged = 1;
}

void TEMarkActionRates(TEExperiment_t* experiment) {
  experiment->actionHasRates = 1;
  experiment->hasRates = 1;
  experiment->ratesChanged = 1;
}

void TERecomputeActionRates(TEExperiment_t* experiment) {
  experiment->actionHasRates = 0;
  for (int i = 0; i < experiment->nrOfNonIdleActions; ++i) {
    const TEAction_t* action = TEAction[experiment->nonIdleActions[i]];
    if (action->state == TE_ACTION_RUNNING && action->hasResourceValues != 0) experiment->actionHasRates = 1;
  }
  experiment->hasRates = experiment->modeHasRates != 0 || experiment->moduleHasRates != 0 ||
                                 experiment->actionHasRates != 0 || experiment->expHasRates != 0
                             ? 1
                             : 0;
  experiment->ratesChanged = 1;
}

void TEClearActionOverrides(TEAction_t* action) {
  action->powerOverride = TEOverride_t{};
  action->dataRateOverride = TEOverride_t{};
  action->volumeOverride = TEOverride_t{};
  action->durationOverride = TEOverride_t{};
  TEFreeTable(action->runTimeFlowOverride, action->nrOfRunTimeFlowOverrides, TEFreeBlock<TERunTimeFlowOverride_t>);
  TEFreeTable(action->startFlowVolumes, action->nrOfStartFlowVolumes, TEFreeBlock<TEFlowVolume_t>);
  TEFreeTable(action->startPIDVolumes, action->nrOfStartPIDVolumes, TEFreeBlock<TEFlowVolume_t>);
}

bool TEEnumeratedNumber(const DRParameter_s* parameter, const char* label, int* number) {
  for (int d = 0; d < parameter->nrOfParamValues; ++d) {
    const DRParVal_t* definition = parameter->paramValue[d];
    if (definition->hasText == 0 || definition->text == nullptr || definition->hasRawValue == 0) continue;
    if (YRKCompareLabels(definition->text, label) == 0) continue;
    *number = definition->rawValue;
    return true;
  }
  return false;
}
