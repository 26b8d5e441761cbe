#include "tests/YRK/YRK/SOURCE/OUTPUT_WRITER/ExecutorRecords.h"

#include <cstdio>

namespace ow_test {

namespace {

template <size_t N>
void copy(char (&target)[N], const char* text) {
  std::snprintf(target, N, "%s", text);
}

}  // namespace

ExecutorRecords::ExecutorRecords() {
  struct Made {
    const char* label;
    int dataflow;
  };
  for (const Made& made : {Made{"ALPHA", DR_DATAFLOW_TO}, Made{"BETA", DR_DATAFLOW_TO}, Made{"DOWN", DR_DATAFLOW_FROM},
                           Made{"SSMM", DR_DATAFLOW_MASS_MEMORY}}) {
    DRExperiment_t& description = descriptions_.emplace_back();
    description = DRExperiment_t{};
    copy(description.label, made.label);
    description.dataflow = made.dataflow;
    TEExperiment_t& experiment = experimentStore_.emplace_back();
    experiment = TEExperiment_t{};
    copy(experiment.label, made.label);
    experiment.description = &description;
    experiments_.push_back(&experiment);
  }
  for (const char* label : {"M1", "M2"}) {
    TEModule_t& module = modules_.emplace_back();
    module = TEModule_t{};
    copy(module.label, label);
    alphaModules_.push_back(&module);
  }
  experiment(0).nrOfModules = 2;
  experiment(0).modules = alphaModules_.data();
  copy(flowDescription_.label, "SCIENCE");
  flow_.description = &flowDescription_;
  experiment(0).nrOfDataFlowDefs = 1;
  experiment(0).dataFlowDefs = flowList_;
  for (const char* label : {"DS_A", "DS_B"}) {
    DRDataStore_t& description = storeDescriptions_.emplace_back();
    description = DRDataStore_t{};
    copy(description.label, label);
    TEDataStore_t& store = stores_.emplace_back();
    store = TEDataStore_t{};
    store.description = &description;
    storeList_.push_back(&store);
  }
  experiment(3).nrOfDataStores = 2;
  experiment(3).dataStores = storeList_.data();
  copy(bus_.label, "BUS1");
  copy(stateParam_.experimentName, "ALPHA");
  copy(stateParam_.parameterName, "GAIN");
  stateParam_.value.valueType = DR_VALUE_INT;
  publish();
}

ExecutorRecords::~ExecutorRecords() {
  TENrOfExperiments = 0;
  TEExperiment = nullptr;
  TENrOfDataBuses = 0;
  TEDataBus = nullptr;
  TENrOfStateParams = 0;
  TEStateParam = nullptr;
  clearChanges();
  TETotalResources = TEResources_t{};
  TEAvailablePower = TEAvailableDownlink = TETotalDataBusRate = 0;
  TECurrentTime = 0;
  TEReportMTLResources = 0;
}

void ExecutorRecords::publish() {
  TENrOfExperiments = static_cast<int>(experiments_.size());
  TEExperiment = experiments_.data();
  TENrOfDataBuses = 1;
  TEDataBus = busList_;
  TENrOfStateParams = 1;
  TEStateParam = stateParamList_;
  TENrOfModeChanges = static_cast<int>(modeChangeList_.size());
  TEModeChange = modeChangeList_.data();
  TENrOfModuleStateChanges = static_cast<int>(stateChangeList_.size());
  TEModuleStateChange = stateChangeList_.data();
  TENrOfActionChanges = static_cast<int>(actionChangeList_.size());
  TEActionChange = actionChangeList_.data();
  TENrOfStateParamChanges = static_cast<int>(paramChangeList_.size());
  TEStateParamChange = paramChangeList_.data();
  TENrOfConflicts = static_cast<int>(conflicts_.size());
  TEConflict = conflicts_.data();
  TENrOfDataTransfers = static_cast<int>(transferList_.size());
  TEDataTransfer = transferList_.data();
  TENrOfDataStoreChanges = static_cast<int>(fillList_.size());
  TEDataStoreChange = fillList_.data();
}

// A zeroed record kept in `store`, listed in `list` and published.
template <typename T>
T& ExecutorRecords::append(std::deque<T>& store, std::vector<T*>& list) {
  T& record = store.emplace_back();
  record = T{};
  list.push_back(&record);
  publish();
  return record;
}

void ExecutorRecords::modeChange(const char* experiment, const char* from, const char* to, int source) {
  TEModeChange_t& change = append(modeChanges_, modeChangeList_);
  copy(change.experiment, experiment);
  copy(change.fromMode, from);
  copy(change.toMode, to);
  change.source = source;
}

void ExecutorRecords::moduleStateChange(const char* experiment, const char* module, const char* from, const char* to,
                                        int source) {
  TEModuleStateChange_t& change = append(stateChanges_, stateChangeList_);
  copy(change.experiment, experiment);
  copy(change.module, module);
  copy(change.fromState, from);
  copy(change.toState, to);
  change.source = source;
}

TEActionChange_t& ExecutorRecords::actionChange(const char* experiment, const char* action, const char* mode) {
  TEActionChange_t& change = append(actionChanges_, actionChangeList_);
  copy(change.experimentName, experiment);
  copy(change.actionName, action);
  copy(change.modeName, mode);
  change.state = TE_ACTION_RUNNING;
  return change;
}

void ExecutorRecords::stateParamChange(const char* experiment, const char* parameter, const DRParamValue_t& value) {
  TEStateParamChange_t& change = append(paramChanges_, paramChangeList_);
  copy(change.experimentName, experiment);
  copy(change.parameterName, parameter);
  change.value = value;
}

void ExecutorRecords::conflict(const char* object, const char* type, const char* description, int severity,
                               int recovered) {
  TEConflict_t conflict{};
  copy(conflict.object, object);
  copy(conflict.conflict, type);
  copy(conflict.description, description);
  copy(conflict.group, "TIMELINE");
  conflict.severity = severity;
  conflict.recovered = recovered;
  conflicts_.push_back(conflict);
  publish();
}

void ExecutorRecords::transfer(const char* memory, const char* source, const char* target, double volume) {
  TEDataTransfer_t& transfer = append(transfers_, transferList_);
  copy(transfer.experiment, memory);
  copy(transfer.sourceStore, source);
  copy(transfer.targetStore, target);
  transfer.volume = volume;
}

void ExecutorRecords::fillChange(double time, double first, double second) {
  std::vector<double>& values = fillValues_.emplace_back(std::vector<double>{first, second});
  append(fills_, fillList_) = TEDataStoreChange_t{time, 2, values.data()};
}

void ExecutorRecords::clearChanges() {
  modeChangeList_.clear();
  stateChangeList_.clear();
  actionChangeList_.clear();
  paramChangeList_.clear();
  conflicts_.clear();
  transferList_.clear();
  fillList_.clear();
  TENrOfModeChanges = TENrOfModuleStateChanges = TENrOfActionChanges = TENrOfStateParamChanges = 0;
  TENrOfConflicts = TENrOfDataTransfers = TENrOfDataStoreChanges = 0;
  TEModeChange = nullptr;
  TEModuleStateChange = nullptr;
  TEActionChange = nullptr;
  TEStateParamChange = nullptr;
  TEConflict = nullptr;
  TEDataTransfer = nullptr;
  TEDataStoreChange = nullptr;
}

}  // namespace ow_test
