#include <algorithm>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// What a module (or its sub-modules) and a running action add to the
// modelling of their experiment. Each builds its own overrides from its
// configured and run-time rates; these cut the values that go with the owner's
// default flow, and the owner's default flow then carries the overriding rate.

namespace {

bool expandsToSubModules(const TEExperiment_t* experiment, const TEModule_t* module, int level) {
  if (CRDetailLevel == 3) return true;
  const int reach = CRDetailLevel == 2 ? level + 1 : level;
  for (int s = 0; s < module->nrOfSubModules; ++s)
    if (experiment->modules[module->subModules[s]]->description->level > reach) return false;
  return true;
}

// The owner's default upload and download values carry the rates of its
// overrides (upload slot `upload`, download slot `download`).
void computeDefaultFlows(TEExperiment_t* experiment, TEDefaultFlow_t* upload, TEDefaultFlow_t* download,
                         const TEFlowOverride_t& local, TEModellingValues_t* values,
                         const TEFlowOverride_t* overrides) {
  const TEOverrideEntry_t* entry = local.entry;
  if (entry[TE_OVERRIDE_EXP_UPLOAD].set != 0 || entry[TE_OVERRIDE_UPLOAD].set != 0) {
    upload->item.rate[0] = entry[TE_OVERRIDE_EXP_UPLOAD].set != 0 ? entry[TE_OVERRIDE_EXP_UPLOAD].value
                                                                  : entry[TE_OVERRIDE_UPLOAD].value;
    TEComputeFlowValue(experiment, &upload->value, 0, values, overrides, nullptr);
  }
  if (entry[TE_OVERRIDE_EXP_DOWNLOAD].set != 0 || entry[TE_OVERRIDE_DOWNLOAD].set != 0) {
    download->item.rate[0] = -(entry[TE_OVERRIDE_EXP_DOWNLOAD].set != 0 ? entry[TE_OVERRIDE_EXP_DOWNLOAD].value
                                                                        : entry[TE_OVERRIDE_DOWNLOAD].value);
    TEComputeFlowValue(experiment, &download->value, 0, values, overrides, nullptr);
  }
}

// An action's explicit flows carry its compression: the value is computed on
// a compressed copy of its flow data, apart from the owner's and the
// experiment's default flows.
void computeActionValue(TEExperiment_t* experiment, const TEAction_t* action, TEFlowValue_t* value,
                        TEModellingValues_t* values, const TEFlowOverride_t* overrides,
                        const TEFlowOverride_t* local) {
  const bool compressed = action->compression != 1.0 && action->compression != 0.0;
  if (!compressed || value->target.kind != TE_SOURCE_EXPLICIT || value->target.data == nullptr) {
    TEComputeFlowValue(experiment, value, 0, values, overrides, local);
    return;
  }
  const TESourceFlow_t saved = value->target;
  TEFlowData_t copy = *saved.data;
  copy.hasFactor = 1;
  copy.factor = action->compression;
  value->target.data = &copy;
  value->target.ownsData = 0;
  value->target.toOwnerDefault = 0;
  value->target.inherited = 0;
  TEComputeFlowValue(experiment, value, 0, values, overrides, local);
  value->target = saved;
}

// The run-time overrides of a module or an action, routed from its nominal
// flow; false after the internal error `failureCode`.
bool computeOverrides(TEExperiment_t* experiment, TERunTimeFlowOverride_t** list, int count,
                      const TESourceFlow_t* nominal, int traceKind, const TEFlowValue_t& names,
                      TEModellingValues_t* values, const TEFlowOverride_t* overrides, const TEFlowOverride_t* local,
                      int failureCode) {
  for (int o = 0; o < count; ++o)
    if (!TEComputeRunTimeOverride(experiment, list[o], nominal, traceKind, names, 0, values, overrides, local,
                                  failureCode))
      return false;
  return true;
}

}  // namespace

void TEAddModuleResources(int index, int m, int level, TEResources_t* resources, TEModellingValues_t* values,
                          const TEFlowOverride_t* overrides) {
  TEExperiment_t* experiment = TEExperiment[index];
  TEModule_t* module = experiment->modules[m];
  const bool powerProfile = module->powerProfile.active != 0 && module->powerProfile.tracked.present != 0;
  const bool rateProfile = module->dataRateProfile.active != 0 && module->dataRateProfile.tracked.present != 0;
  if (module->nrOfSubModules > 0 && !powerProfile && !rateProfile && module->stateHasRates == 0 &&
      expandsToSubModules(experiment, module, level)) {
    for (int s = 0; s < module->nrOfSubModules; ++s)
      TEAddModuleResources(index, module->subModules[s], level, resources, values, overrides);
    return;
  }
  TEFlowOverride_t local{};
  double* modelled = module->resources.value;
  modelled[TE_RES_AVG_POWER] = modelled[TE_RES_PEAK_POWER] = modelled[TE_RES_LOW_POWER] = 0.0;
  if (rateProfile) {
    const double rate = module->dataRateProfile.tracked.value;
    TEOverrideEntry_t& entry = local.entry[rate < 0.0 ? TE_OVERRIDE_EXP_DOWNLOAD : TE_OVERRIDE_EXP_UPLOAD];
    entry.set = 1;
    entry.value = rate < 0.0 ? -rate : rate;
  }
  if (module->noModuleStates == 0 && module->state != nullptr) {
    const DRModuleState_t* state = module->state;
    if (module->stateHasRates != 0) {
      const YRKBool_t configured[3] = {module->stateDownlinkRate, module->stateAcquisitionRate, module->stateDumpRate};
      TEApplyConfiguredRates(&local, TE_OVERRIDE_UPLOAD, TE_OVERRIDE_DOWNLOAD, configured, module->stateRateValues);
    }
    if (module->runTimeDataRateSet != 0) TEApplyRunTimeRate(&local, TEFlowOverride_t(local), module->runTimeDataRate);
    const double power = module->powerParamIndex == TE_NONE
                             ? state->power[0]
                             : TEStateParamNumber(module->powerParamIndex, 2112) * module->powerParamFactor;
    if (!powerProfile) {
      modelled[TE_RES_AVG_POWER] = module->runTimePowerSet != 0 ? module->runTimePower : power;
      values->power += modelled[TE_RES_AVG_POWER];
    }
    modelled[TE_RES_PEAK_POWER] = state->power[1];
    modelled[TE_RES_LOW_POWER] = state->power[2];
    resources->value[TE_RES_PEAK_POWER] += state->power[1];
    resources->value[TE_RES_LOW_POWER] += state->power[2];
    for (int v = 0; v < module->nrOfStateRates; ++v)
      if (!TEIsFlowOverridden(module->runTimeFlowOverride, module->nrOfRunTimeFlowOverrides, module->stateRates[v]))
        TEComputeFlowValue(experiment, module->stateRates[v], 0, values, overrides, &local);
    TEFlowValue_t names{};
    names.moduleName = module->label;
    if (!computeOverrides(experiment, module->runTimeFlowOverride, module->nrOfRunTimeFlowOverrides,
                          &module->nominalFlow, 4, names, values, overrides, &local, 2139))
      return;
  }
  if (powerProfile) {
    modelled[TE_RES_AVG_POWER] = module->powerProfile.tracked.value;
    values->power += modelled[TE_RES_AVG_POWER];
    // The experiment's own power profile stands for its modules' power.
    if (experiment->powerProfile.tracked.present != 0) modelled[TE_RES_AVG_POWER] = 0.0;
  }
  computeDefaultFlows(experiment, &module->defaultUpload, &module->defaultDownload, local, values, overrides);
}

void TEAddActionResources(int a, TEResources_t* resources, TEModellingValues_t* values,
                          const TEFlowOverride_t* overrides) {
  TEAction_t* action = TEAction[a];
  TEExperiment_t* experiment = TEExperiment[action->experimentIndex];
  if (action->hasRunList == 1 && action->hasResourceValues == 0) {
    for (int r = 0; r < action->nrOfRunEntries; ++r) {
      const int entry = action->runList[r].actionIndex;
      if (entry >= 0 && entry < TENrOfActions && TEAction[entry]->state == 1)
        TEAddActionResources(entry, resources, values, overrides);
    }
    return;
  }
  TEFlowOverride_t local{};
  if (action->hasResourceValues != 0) {
    const YRKBool_t configured[3] = {action->resourceDefined[0], action->resourceDefined[1],
                                     action->resourceDefined[2]};
    TEApplyConfiguredRates(&local, TE_OVERRIDE_UPLOAD, TE_OVERRIDE_DOWNLOAD, configured, action->rates);
  }
  const TEFlowOverride_t configured = local;
  const bool runTimeRate = action->dataRateOverride.overridden != 0;
  const double runTimeValue = action->dataRateOverride.value;
  if (runTimeRate) TEApplyRunTimeRate(&local, configured, runTimeValue);
  const double* increase = action->dataRateIncrease;
  const double factor = TEDataRateFactor(experiment);
  const bool uploadIncreases = configured.entry[TE_OVERRIDE_UPLOAD].set == 0 && !(runTimeRate && runTimeValue >= 0.0) &&
                               (increase[0] > 0.0 || increase[1] > 0.0 || increase[2] > 0.0);
  const bool downloadIncreases = configured.entry[TE_OVERRIDE_DOWNLOAD].set == 0 &&
                                 !(runTimeRate && runTimeValue < 0.0) &&
                                 (increase[0] < 0.0 || increase[1] < 0.0 || increase[2] < 0.0);
  DRFlowValue_t& upload = action->defaultUpload.item;
  DRFlowValue_t& download = action->defaultDownload.item;
  if (uploadIncreases) {
    upload.rate[0] = std::max(0.0, increase[0] * factor);
    upload.rate[1] = std::max(0.0, increase[1]);
    upload.rate[2] = std::max(0.0, increase[2]);
  }
  if (downloadIncreases) {
    download.rate[0] = std::min(0.0, increase[0] * factor);
    download.rate[1] = std::min(0.0, increase[1]);
    download.rate[2] = std::min(0.0, increase[2]);
  }
  values->power += action->powerOverride.overridden != 0 ? action->powerOverride.value : action->powerIncrease[0];
  resources->value[TE_RES_PEAK_POWER] += action->powerIncrease[1];
  resources->value[TE_RES_LOW_POWER] += action->powerIncrease[2];
  for (int v = 0; v < action->nrOfDataRateValues; ++v) {
    TEFlowValue_t* value = action->dataRateValues[v];
    if ((uploadIncreases || downloadIncreases) && value->definition->flowType == DR_FLOW_VALUE_DEFAULT) continue;
    if (TEIsFlowOverridden(action->runTimeFlowOverride, action->nrOfRunTimeFlowOverrides, value)) continue;
    computeActionValue(experiment, action, value, values, overrides, &local);
  }
  TEFlowValue_t names{};
  names.actionName = action->actionName;
  if (!computeOverrides(experiment, action->runTimeFlowOverride, action->nrOfRunTimeFlowOverrides,
                        &action->nominalFlow, 6, names, values, overrides, &local, 2140))
    return;
  if (uploadIncreases || local.entry[TE_OVERRIDE_UPLOAD].set != 0) {
    if (!uploadIncreases) upload.rate[0] = local.entry[TE_OVERRIDE_UPLOAD].value;
    computeActionValue(experiment, action, &action->defaultUpload.value, values, overrides, nullptr);
    if (uploadIncreases) upload.rate[1] = upload.rate[2] = 0.0;
  }
  if (downloadIncreases || local.entry[TE_OVERRIDE_DOWNLOAD].set != 0) {
    if (!downloadIncreases) download.rate[0] = -local.entry[TE_OVERRIDE_DOWNLOAD].value;
    computeActionValue(experiment, action, &action->defaultDownload.value, values, overrides, nullptr);
    if (downloadIncreases) download.rate[1] = download.rate[2] = 0.0;
  }
}
