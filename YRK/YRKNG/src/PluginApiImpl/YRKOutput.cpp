#include <stdexcept>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"

namespace yrkng {

namespace {

TEExperiment_t* experimentOf(const char* label) {
  const int id = TEGetExperimentID(label);
  return id < 0 ? nullptr : TEExperiment[id];
}

const char* labelOr(const char* text, const char* fallback) {
  return text != nullptr && text[0] != '\0' ? text : fallback;
}

// A rate of one data flow: the override of its data-flow definition. A flow
// the description does not define (the executor did not know the experiment
// at registration) gets none rather than an entry of index -1. A flow that
// has an override already gets the new value in place: every value of a
// profile, or of a trigger firing again, would otherwise add one more entry
// and the modelling would book the flow's rate once per entry.
void setFlowOverride(TERunTimeFlowOverride_t**& list, int& count, int flowDefIndex, double value) {
  if (flowDefIndex < 0) return;
  for (int o = 0; o < count; ++o)
    if (list[o]->flowDefIndex == flowDefIndex) {
      list[o]->value = value;
      return;
    }
  TERunTimeFlowOverride_t* entry = TE_APPEND_NEW(list, count);
  if (entry == nullptr) return;
  entry->flowDefIndex = flowDefIndex;
  entry->value = value;
  entry->reported = 0;
}

// A data volume of one data flow for the current start of an action, added
// to the flow's definition when the action ends; set again, it is replaced.
void setFlowVolume(TEAction_t& action, int flowDefIndex, double volume) {
  if (flowDefIndex < 0) return;
  for (int v = 0; v < action.nrOfStartFlowVolumes; ++v) {
    TEFlowVolume_t* entry = action.startFlowVolumes[v];
    if (entry->experiment == action.experimentIndex && entry->flowDefIndex == flowDefIndex) {
      entry->volume = volume;
      return;
    }
  }
  TEFlowVolume_t* entry = TE_APPEND_NEW(action.startFlowVolumes, action.nrOfStartFlowVolumes);
  if (entry == nullptr) return;
  entry->experiment = action.experimentIndex;
  entry->flowDefIndex = flowDefIndex;
  entry->pid = -1;
  entry->volume = volume;
}

// A resource imposed on a mode or a module (their records share the names of
// the run-time fields).
template <typename Record>
void applyRunTimeValue(Record& record, ResourceType_t resource, const char* experiment, const char* dataFlow,
                       bool hasDataFlow, double value, const char* volumeError) {
  switch (resource) {
    case RT_POWER:
      record.runTimePowerSet = 1;
      record.runTimePower = value;
      break;
    case RT_DATA_RATE:
      if (hasDataFlow) {
        setFlowOverride(record.runTimeFlowOverride, record.nrOfRunTimeFlowOverrides,
                        DRGetDataFlowDefIndex(experiment, dataFlow), value);
      } else {
        record.runTimeDataRateSet = 1;
        record.runTimeDataRate = value;
      }
      break;
    case RT_DATA_VOLUME: throw std::runtime_error(volumeError);
  }
}

}  // namespace

YRKOutput::YRKOutput(DataType_t valueType, unsigned valueSize, ResourceType_t resource, ResourceLevel_t level,
                     const char* experimentLabel, const char* moduleLabel, const char* dataFlowLabel)
    : YRKValueImpl(valueType, valueSize), resourceType(resource), resourceLevel(level) {
  YRKSafeStrCopy(experiment, sizeof experiment, labelOr(experimentLabel, ""));
  YRKSafeStrCopy(module, sizeof module, labelOr(moduleLabel, "INVALID"));
  YRKSafeStrCopy(dataFlow, sizeof dataFlow, labelOr(dataFlowLabel, "INVALID"));
  hasDataFlow = dataFlowLabel != nullptr && dataFlowLabel[0] != '\0';
  if (level == RL_MODULE_STATE && DRGetModuleL(experiment, module) == nullptr)
    throw std::runtime_error(std::string("Attempt to register invalid Module in experiment ") + experiment +
                             " for output: " + module);
  TEExperiment_t* record = experimentOf(experiment);
  if (hasDataFlow && record != nullptr && TEGetDataFlowDefIndex(record, dataFlow) < 0)
    throw std::runtime_error(std::string("Attempt to register invalid data flow ") + dataFlow + " in experiment " +
                             experiment);
}

void YRKOutput::setProfile(double* first, double* second, unsigned int count) {
  YRKValueImpl::setProfile(first, second, count);
  profileStart = TECurrentDateTime;
}

void YRKOutput::updatePointers(void* object) {
  if (resourceLevel == RL_ACTION) {
    action = object;
    return;
  }
  TEExperiment_t* record = experimentOf(experiment);
  if (record == nullptr) return;
  if (resourceLevel == RL_MODE) {
    mode = record->mode;
    return;
  }
  moduleIndex = TEGetModuleID(experiment, module);
  moduleState = moduleIndex < 0 ? nullptr : record->modules[moduleIndex]->state;
}

void YRKOutput::update() {
  switch (resourceLevel) {
    case RL_ACTION: applyToAction(); break;
    case RL_MODULE_STATE: applyToModuleState(); break;
    case RL_MODE: applyToMode(); break;
  }
}

// A value named for one data flow overrides that flow only: a rate replaces
// the action's own values towards the flow's definition for the rest of the
// start, a volume joins the definition when the action ends.
void YRKOutput::applyToAction() {
  TEAction_t* running = static_cast<TEAction_t*>(action);
  if (running == nullptr || running->state == TE_ACTION_IDLE) {
    disableProfile();
    return;
  }
  const double value = getDouble(0);
  if (hasDataFlow && resourceType != RT_POWER) {
    const int flowDefIndex = DRGetDataFlowDefIndex(running->experimentName, dataFlow);
    if (resourceType == RT_DATA_RATE)
      setFlowOverride(running->runTimeFlowOverride, running->nrOfRunTimeFlowOverrides, flowDefIndex, value);
    else
      setFlowVolume(*running, flowDefIndex, value);
    return;
  }
  TEOverride_t& target = resourceType == RT_POWER       ? running->powerOverride
                         : resourceType == RT_DATA_RATE ? running->dataRateOverride
                                                        : running->volumeOverride;
  target.overridden = 1;
  target.value = value;
}

void YRKOutput::applyToModuleState() {
  TEExperiment_t* record = experimentOf(experiment);
  if (record == nullptr) return;
  if (moduleIndex < 0 || record->modules[moduleIndex]->state != moduleState) {
    disableProfile();
    return;
  }
  applyRunTimeValue(*record->modules[moduleIndex], resourceType, experiment, dataFlow, hasDataFlow, getDouble(0),
                    "Error, attempt to set data volume on MODULE STATE");
}

void YRKOutput::applyToMode() {
  TEExperiment_t* record = experimentOf(experiment);
  if (record == nullptr) return;
  if (record->mode != mode || mode == nullptr) {
    disableProfile();
    return;
  }
  applyRunTimeValue(*mode, resourceType, experiment, dataFlow, hasDataFlow, getDouble(0),
                    "Error, attempt to set data volume on MODE");
}

bool YRKOutput::processProfile(double now) {
  if (!profileInProgress() || profileIndex >= profile.size()) return true;
  const auto& [offset, value] = profile[profileIndex];
  if (now < profileStart + offset) return true;
  setDouble(value, 0);
  update();
  if (++profileIndex >= profile.size()) disableProfile();
  return true;
}

}  // namespace yrkng
