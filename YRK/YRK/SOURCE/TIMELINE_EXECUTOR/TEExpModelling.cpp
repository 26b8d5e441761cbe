#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// The modelled power and data rates of an experiment from its description:
// the current mode, the top-level modules with their module states, the running
// actions and the default flows that carry what configured and run-time rates
// impose. The flow maps are rebuilt from scratch by every modelling run.

namespace {

const int kModellingMembers[] = {TE_RES_AVG_POWER,    TE_RES_PEAK_POWER,    TE_RES_LOW_POWER,
                                 TE_RES_AVG_UPLOAD,   TE_RES_PEAK_UPLOAD,   TE_RES_LOW_UPLOAD,
                                 TE_RES_AVG_DOWNLOAD, TE_RES_PEAK_DOWNLOAD, TE_RES_LOW_DOWNLOAD};

// The mode's power, its flow values (nominal at detail levels above 0,
// equivalent at 0) and its run-time overrides; false when an override could
// not be routed.
bool modelMode(TEExperiment_t* experiment, TEModellingValues_t* values, TEFlowOverride_t* overrides) {
  DRMode_t* mode = experiment->mode;
  if (experiment->modeHasRates != 0) {
    const YRKBool_t configured[3] = {experiment->modeDownlinkRate, experiment->modeAcquisitionRate,
                                     experiment->modeDumpRate};
    TEApplyConfiguredRates(overrides, TE_OVERRIDE_UPLOAD, TE_OVERRIDE_DOWNLOAD, configured, experiment->work.modeRates);
  }
  if (mode->runTimeDataRateSet != 0) TEApplyRunTimeRate(overrides, TEFlowOverride_t(*overrides), mode->runTimeDataRate);
  double* resources = experiment->resources.value;
  const bool detail = CRDetailLevel != 0;
  if (detail) {
    const double base = experiment->powerParamIndex == TE_NONE
                            ? mode->nominalPower
                            : TEStateParamNumber(experiment->powerParamIndex, 2110) * experiment->powerParamFactor;
    values->power += mode->runTimePowerSet != 0 ? mode->runTimePower : base;
    resources[TE_RES_PEAK_POWER] += base;
    resources[TE_RES_LOW_POWER] += base;
  } else {
    values->power += mode->runTimePowerSet != 0 ? mode->runTimePower : mode->equivalentPower[0];
    resources[TE_RES_PEAK_POWER] += mode->equivalentPower[1];
    resources[TE_RES_LOW_POWER] += mode->equivalentPower[2];
  }
  TEFlowValue_t** flowValues = detail ? experiment->modeRates : experiment->modeEquivRates;
  const int count = detail ? experiment->nrOfModeRates : experiment->nrOfModeEquivRates;
  for (int v = 0; v < count; ++v)
    if (!TEIsFlowOverridden(mode->runTimeFlowOverride, mode->nrOfRunTimeFlowOverrides, flowValues[v]))
      TEComputeFlowValue(experiment, flowValues[v], detail ? 1 : 0, values, overrides, nullptr);
  TEFlowValue_t names{};
  names.modeName = mode->label;
  for (int o = 0; o < mode->nrOfRunTimeFlowOverrides; ++o)
    if (!TEComputeRunTimeOverride(experiment, mode->runTimeFlowOverride[o], &experiment->sourceFlow, 2, names,
                                  detail ? 1 : 0, values, overrides, nullptr, detail ? 2138 : 2137))
      return false;
  return true;
}

// A module counts when its states give it power or rates (or it has
// sub-modules), or it has run-time values or present profiles.
bool moduleContributes(const TEModule_t* module) {
  return (module->noModuleStates == 0 && module->contributes != 0) || module->nrOfSubModules > 0 ||
         module->runTimePowerSet != 0 || module->runTimeDataRateSet != 0 ||
         (module->powerProfile.active != 0 && module->powerProfile.tracked.present != 0) ||
         (module->dataRateProfile.active != 0 && module->dataRateProfile.tracked.present != 0);
}

// An action counts when it is running at top level and its description gives
// it power or data-rate increases, data flows or sub-actions (resource-relevant),
// or it has configured or run-time values.
bool actionContributes(const TEAction_t* action) {
  return action->state == 1 && action->actionType != TE_ACTION_NESTED &&
         (action->resourceRelevant != 0 || action->nrOfDataRateValues > 0 || action->hasResourceValues != 0 ||
          action->powerOverride.overridden != 0 || action->dataRateOverride.overridden != 0 ||
          action->nrOfRunTimeFlowOverrides > 0);
}

// The experiment's default upload and download values carry the rates that
// the overrides hold.
void modelDefaultFlows(TEExperiment_t* experiment, YRKBool_t detail, TEModellingValues_t* values,
                       const TEFlowOverride_t& overrides) {
  const TEOverrideEntry_t* entry = overrides.entry;
  if (entry[TE_OVERRIDE_EXP_UPLOAD].set != 0 || entry[TE_OVERRIDE_UPLOAD].set != 0) {
    experiment->defaultUpload.item.rate[0] = entry[TE_OVERRIDE_EXP_UPLOAD].set != 0 ? entry[TE_OVERRIDE_EXP_UPLOAD].value
                                                                                     : entry[TE_OVERRIDE_UPLOAD].value;
    TEComputeFlowValue(experiment, &experiment->defaultUpload.value, detail, values, nullptr, nullptr);
  }
  if (entry[TE_OVERRIDE_EXP_DOWNLOAD].set != 0 || entry[TE_OVERRIDE_DOWNLOAD].set != 0) {
    experiment->defaultDownload.item.rate[0] = -(entry[TE_OVERRIDE_EXP_DOWNLOAD].set != 0
                                                     ? entry[TE_OVERRIDE_EXP_DOWNLOAD].value
                                                     : entry[TE_OVERRIDE_DOWNLOAD].value);
    TEComputeFlowValue(experiment, &experiment->defaultDownload.value, detail, values, nullptr, nullptr);
  }
}

double* zeroedRates(int count) {
  if (count <= 0) return nullptr;
  double* rates = static_cast<double*>(TE_ALLOCATE(sizeof(double) * static_cast<size_t>(count)));
  if (rates != nullptr)
    for (int i = 0; i < count; ++i) rates[i] = 0.0;
  return rates;
}

void freeRates(TEModellingValues_t& values) {
  TEFreeSafeMemory(reinterpret_cast<void**>(&values.flowRates));
  TEFreeSafeMemory(reinterpret_cast<void**>(&values.secondFlowRates));
}

}  // namespace

bool TEIsFlowOverridden(TERunTimeFlowOverride_t* const* overrides, int count, const TEFlowValue_t* value) {
  if (value->target.kind != TE_SOURCE_BY_DEFINITION) return false;
  for (int o = 0; o < count; ++o)
    if (overrides[o]->flowDefIndex == value->target.flowDefIndex) return true;
  return false;
}

bool TEComputeRunTimeOverride(TEExperiment_t* experiment, TERunTimeFlowOverride_t* entry,
                              const TESourceFlow_t* parent, int traceKind, TEFlowValue_t names,
                              YRKBool_t nominalOnly, TEModellingValues_t* values, const TEFlowOverride_t* overrides,
                              const TEFlowOverride_t* localOverrides, int failureCode) {
  if (entry->flowDefIndex < 0 || entry->flowDefIndex >= experiment->nrOfDataFlowDefs)
    return TEReportInternalError(failureCode) != 0;
  DRFlowValue_t item{};
  item.flowType = DR_FLOW_VALUE_TO_FLOW;
  item.targetFlow = experiment->dataFlowDefs[entry->flowDefIndex]->description->label;
  item.isRate = 1;
  item.rate[0] = entry->value;
  TEFlowValue_t value = names;
  value.definition = &item;
  value.stateParamIndex = TE_NONE;
  value.factor = 1.0;
  value.traceKind = traceKind;
  value.reported = entry->reported;
  value.target = TEEmptySourceFlow();
  if (TESetValueSourceFlow(&value.target, parent, nullptr, &item, &experiment->nominalFlow, experiment) == 0) {
    TEExtCleanupSourceFlow(&value.target);
    return TEReportInternalError(failureCode) != 0;
  }
  TEComputeFlowValue(experiment, &value, nominalOnly, values, overrides, localOverrides);
  entry->reported = value.reported;
  TEExtCleanupSourceFlow(&value.target);
  return true;
}

void TEComputeExpModelling(TEExperiment_t* experiment) {
  const int own = TEGetExperimentID(experiment->label);
  for (int member : kModellingMembers) experiment->resources.value[member] = 0.0;
  TEModellingValues_t values{};
  const int nrOfDefs = experiment->nrOfDataFlowDefs;
  values.flowRates = zeroedRates(nrOfDefs);
  values.secondFlowRates = zeroedRates(nrOfDefs);
  if (nrOfDefs > 0 && (values.flowRates == nullptr || values.secondFlowRates == nullptr)) {
    freeRates(values);
    return;
  }
  TEFreeTable(experiment->flowMaps, experiment->nrOfFlowMaps, TEFreeBlock<TEFlowMap_t>);
  TEFlowOverride_t overrides{};
  if (experiment->expHasRates != 0) {
    const YRKBool_t configured[3] = {experiment->expDownlinkRate, experiment->expAcquisitionRate,
                                     experiment->expDumpRate};
    TEApplyConfiguredRates(&overrides, TE_OVERRIDE_EXP_UPLOAD, TE_OVERRIDE_EXP_DOWNLOAD, configured,
                           experiment->work.expRates);
  }
  if (experiment->noModes == 0 && experiment->mode != nullptr && !modelMode(experiment, &values, &overrides)) {
    freeRates(values);
    return;
  }
  const YRKBool_t detail = CRDetailLevel != 0 && experiment->noModes == 0 && experiment->mode != nullptr ? 1 : 0;
  if (CRDetailLevel != 0) {
    for (int m = 0; m < experiment->nrOfModules; ++m) {
      TEModule_t* module = experiment->modules[m];
      if (module->description->moduleSpare != 0 && moduleContributes(module))
        TEAddModuleResources(own, m, module->description->level, &experiment->resources, &values, &overrides);
    }
    for (int a = 0; a < experiment->nrOfNonIdleActions; ++a) {
      const int index = experiment->nonIdleActions[a];
      if (actionContributes(TEAction[index])) TEAddActionResources(index, &experiment->resources, &values, &overrides);
    }
  }
  modelDefaultFlows(experiment, detail, &values, overrides);
  TEUpdateTrackedValue(&experiment->work.modellingPower, 1, values.power);
  TEUpdateTrackedValue(&experiment->work.modellingDataRate, 1, values.dataRate);
  for (int d = 0; d < nrOfDefs; ++d) {
    TEDataFlowDef_t* definition = experiment->dataFlowDefs[d];
    TEUpdateTrackedValue(&definition->modelling, 1, values.flowRates[d]);
    if (definition->local != 0) TEUpdateTrackedValue(&definition->secondModelling, 1, values.secondFlowRates[d]);
  }
  freeRates(values);
  experiment->work.modellingSnapshot = experiment->resources;
  experiment->changes.totalsChanged = 1;
}
