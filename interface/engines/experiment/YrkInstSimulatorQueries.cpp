// The facade's read-only queries into the running engine: the executor's
// records and resource blocks, the units table, the date texts and the
// solar-array constants of the configuration.
#include <cmath>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRResources.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TimelineExecutor.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/Core/PowerModelDefinitions.h"
#include "interface/engines/experiment/YrkInstSimulator.h"

namespace {

bool sameLabel(const char* label, const std::string& name) { return YRKCompareLabels(label, name.c_str()) != 0; }

// The first record of a count-and-pointers list whose label (its first field) matches.
template <typename Item>
Item* findLabelled(Item** items, int count, const std::string& name) {
  for (int i = 0; i < count; ++i) {
    if (sameLabel(items[i]->label, name)) return items[i];
  }
  return nullptr;
}

}  // namespace

const double* YrkInstSimulator::getTotalResources() const { return TETotalResources.value; }

double YrkInstSimulator::getAvailableDownlink() const { return TEAvailableDownlink; }

double YrkInstSimulator::getTotalDataBusRate() const { return TETotalDataBusRate; }

double YrkInstSimulator::getResourceReportValue(const std::string& name) const {
  for (int i = 0; i < TEReportResources.count; ++i) {
    const TEReportRecord_t& report = TEReportResources.reports[i];
    if (report.definition && sameLabel(report.definition->columnName, name)) return report.value;
  }
  return -1.0;
}

int YrkInstSimulator::getYrkMtlTcs(const std::string& experiment) const {
  if (experiment.empty()) return static_cast<int>(TETimelineGetMTLCmdsTotal(-1));
  const int index = getExperimentId(experiment);
  return index < 0 ? -1 : static_cast<int>(TETimelineGetMTLCmdsTotal(index));
}

int YrkInstSimulator::getExperimentId(const std::string& experiment) const {
  return TEGetExperimentID(experiment.c_str());
}

TEExperiment_s* YrkInstSimulator::getExperiment(const std::string& name) const {
  return getExperiment(getExperimentId(name));
}

TEExperiment_s* YrkInstSimulator::getExperiment(int index) const {
  return index >= 0 && index < TENrOfExperiments ? TEExperiment[index] : nullptr;
}

TEExperiment_s** YrkInstSimulator::getExperiments() const { return TEExperiment; }

IExperimentEngineQueries::Record YrkInstSimulator::getModule(const std::string& experiment,
                                                             const std::string& module) const {
  return getModule(getExperiment(experiment), module);
}

IExperimentEngineQueries::Record YrkInstSimulator::getModule(TEExperiment_s* experiment,
                                                             const std::string& module) const {
  return experiment ? findLabelled(experiment->modules, experiment->nrOfModules, module) : nullptr;
}

const double* YrkInstSimulator::getExperimentResources(const std::string& experiment) const {
  const TEExperiment_t* record = getExperiment(experiment);
  return record ? record->resources.value : nullptr;
}

bool YrkInstSimulator::getHouseKeepingAccumulators(const std::string& experiment, const double*& first,
                                                   const double*& second) const {
  const TEExperiment_t* record = getExperiment(experiment);
  if (!record) return false;
  first = &record->housekeeping.startAccumulator;
  second = &record->housekeeping.endAccumulator;
  return true;
}

const double* YrkInstSimulator::getModuleResources(const std::string& experiment, const std::string& module) const {
  const TEModule_t* record = static_cast<const TEModule_t*>(getModule(experiment, module));
  return record ? record->resources.value : nullptr;
}

IExperimentEngineQueries::Record YrkInstSimulator::findDataflowDef(const std::string& experiment,
                                                                   const std::string& dataflow) const {
  return findDataflowDef(getExperiment(experiment), dataflow);
}

IExperimentEngineQueries::Record YrkInstSimulator::findDataflowDef(TEExperiment_s* experiment,
                                                                   const std::string& dataflow) const {
  if (!experiment) return nullptr;
  for (int i = 0; i < experiment->nrOfDataFlowDefs; ++i) {
    const TEDataFlowDef_t* definition = experiment->dataFlowDefs[i];
    if (definition->description && sameLabel(definition->description->label, dataflow)) return definition;
  }
  return nullptr;
}

IExperimentEngineQueries::Record YrkInstSimulator::findDS(int experimentIndex, const std::string& label) const {
  const TEExperiment_t* experiment = getExperiment(experimentIndex);
  if (!experiment) return nullptr;
  for (int i = 0; i < experiment->nrOfDataStores; ++i) {
    const TEDataStore_t* store = experiment->dataStores[i];
    if (store->description && sameLabel(store->description->label, label)) return store;
  }
  return nullptr;
}

IExperimentEngineQueries::Record YrkInstSimulator::getFOV(const std::string& experiment, int index) const {
  return getFOV(getExperiment(experiment), index);
}

IExperimentEngineQueries::Record YrkInstSimulator::getFOV(TEExperiment_s* experiment, int index) const {
  if (!experiment || index < 0 || index >= experiment->nrOfFOVs) return nullptr;
  return experiment->fovs[index];
}

IExperimentEngineQueries::Record YrkInstSimulator::getStateParam(const std::string& experiment,
                                                                 const std::string& parameter) const {
  const int index = TEGetStateParamID(experiment.c_str(), parameter.c_str());
  return index >= 0 && index < TENrOfStateParams ? TEStateParam[index] : nullptr;
}

IExperimentEngineQueries::Record YrkInstSimulator::getDataBus(const std::string& label) const {
  const int index = TEGetDataBusID(label.c_str());
  return index >= 0 && index < TENrOfDataBuses ? TEDataBus[index] : nullptr;
}

bool YrkInstSimulator::getDataflowRate(Record dataflow, double& rate) const {
  if (!dataflow) return false;
  rate = static_cast<const TEDataFlowDef_t*>(dataflow)->rate;
  return true;
}

const double* YrkInstSimulator::getDataStoreResources(Record dataStore) const {
  return dataStore ? static_cast<const TEDataStore_t*>(dataStore)->resources.value : nullptr;
}

std::string YrkInstSimulator::getDataStoreName(Record dataStore) const {
  const TEDataStore_t* store = static_cast<const TEDataStore_t*>(dataStore);
  return store && store->description ? store->description->label : "";
}

std::vector<DataStoreFile_s> YrkInstSimulator::getDataStoreFiles(Record dataStore) const {
  std::vector<DataStoreFile_s> files;
  if (!dataStore) return files;
  for (const TEFile_t* file = static_cast<const TEDataStore_t*>(dataStore)->filesHead; file; file = file->next) {
    files.push_back({file->name, file->size, file->downlinkedSize, file->openTime, file->closeTime,
                     file->downlinkStartTime, file->downlinkEndTime, file->deletionTime});
  }
  return files;
}

StateParamValue_s YrkInstSimulator::getStateParamValue(Record parameter) const {
  StateParamValue_s value;
  if (!parameter) return value;
  const DRParamValue_t& held = static_cast<const TEStateParam_t*>(parameter)->value;
  value.type = held.valueType;
  value.unsignedValue = held.uintValue;
  value.signedValue = held.intValue;
  value.realValue = held.realValue;
  return value;
}

bool YrkInstSimulator::getStateParamUnit(Record parameter, std::string& unit) const {
  if (!parameter) return false;
  const TEStateParam_t* record = static_cast<const TEStateParam_t*>(parameter);
  if (record->value.hasUnit && record->value.unit[0] != '\0') {
    unit = record->value.unit;
    return true;
  }
  if (record->definition && record->definition->hasUnit && record->definition->unit) {
    unit = record->definition->unit;
    return true;
  }
  return false;
}

double YrkInstSimulator::getDataBusRate(Record dataBus) const {
  return dataBus ? static_cast<const TEDataBus_t*>(dataBus)->rate : 0.0;
}

int YrkInstSimulator::getNumExperiments() const { return TENrOfExperiments; }

std::string YrkInstSimulator::getExperimentName(int experimentIndex) const {
  const TEExperiment_t* experiment = getExperiment(experimentIndex);
  return experiment ? experiment->label : "";
}

int YrkInstSimulator::getNumDataStores(int experimentIndex) const {
  const TEExperiment_t* experiment = getExperiment(experimentIndex);
  return experiment ? experiment->nrOfDataStores : 0;
}

IExperimentEngineQueries::Record YrkInstSimulator::getDataStore(int experimentIndex, int dataStoreIndex) const {
  const TEExperiment_t* experiment = getExperiment(experimentIndex);
  if (!experiment || dataStoreIndex < 0 || dataStoreIndex >= experiment->nrOfDataStores) return nullptr;
  return experiment->dataStores[dataStoreIndex];
}

int YrkInstSimulator::findUnitDefIndex(const std::string& unit) const { return YRKFindUnitDefIndex(unit.c_str()); }

bool YrkInstSimulator::getConvertedValue(double value, const std::string& from, const std::string& to,
                                         double& converted) const {
  converted = 0.0;
  return YRKConvertValue(from.c_str(), to.c_str(), &converted, value) != 0;
}

double YrkInstSimulator::getTimelineRefDate() const { return IRGetTimelineRefDate(); }

std::string YrkInstSimulator::engineDateText(int format, bool aligned, double absoluteTime) {
  char buffer[88] = "";  // the longest date text the engine writes, and its end
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(format), aligned ? 1 : 0, 0, buffer, absoluteTime);
  return buffer;
}

std::string YrkInstSimulator::getYRKDateStr(double absoluteTime) const {
  std::string text = engineDateText(YRK_TIME_FORMAT_PTR, false, absoluteTime);
  while (!text.empty() && text.back() == 'Z') text.pop_back();
  return text;
}

double YrkInstSimulator::getSaCellArea() const { return CRPowerModelParamerList[CR_PM_SA_CELL_AREA]; }

double YrkInstSimulator::getSaMaxPower() const { return CRPowerModelParamerList[CR_PM_SA_MAXPOWER]; }

bool YrkInstSimulator::getSaCellCount(double& count) const {
  return yrkng::PowerModelDefinitions::resourceValue(CR_RES_PM_SA_CELL_COUNT, &count);
}

bool YrkInstSimulator::getSaCellEfficiency(double& efficiency) const {
  return yrkng::PowerModelDefinitions::resourceValue(CR_RES_PM_SA_CELL_EFFICIENCY, &efficiency);
}

std::vector<yrkng::TimelineEntryInstance*> YrkInstSimulator::extractYRKtimelineInstance(
    yrkng::TimelineInstanceType_e type) const {
  return yrkng::InputReaderExt::Instance()->getInstances(type);
}
