#pragma once

#include <deque>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"

namespace ow_test {

// The executor's state of a small run, filled by hand: two ordinary
// experiments (ALPHA with modules M1 and M2 and a flow, BETA), a downlink
// (DOWN), a mass memory (SSMM) with the stores DS_A and DS_B, one bus (BUS1)
// and one state parameter of ALPHA. The destructor empties every table again.
class ExecutorRecords {
 public:
  ExecutorRecords();
  ~ExecutorRecords();
  ExecutorRecords(const ExecutorRecords&) = delete;
  ExecutorRecords& operator=(const ExecutorRecords&) = delete;

  TEExperiment_t& experiment(int index) { return *experiments_[static_cast<size_t>(index)]; }
  TEStateParam_t& stateParam() { return stateParam_; }

  // Step changes; clearChanges empties them for the next step.
  void modeChange(const char* experiment, const char* from, const char* to, int source);
  void moduleStateChange(const char* experiment, const char* module, const char* from, const char* to, int source);
  TEActionChange_t& actionChange(const char* experiment, const char* action, const char* mode);
  void stateParamChange(const char* experiment, const char* parameter, const DRParamValue_t& value);
  void conflict(const char* object, const char* type, const char* description, int severity, int recovered);
  void transfer(const char* memory, const char* source, const char* target, double volume);
  void fillChange(double time, double first, double second);
  void clearChanges();

 private:
  void publish();
  template <typename T>
  T& append(std::deque<T>& store, std::vector<T*>& list);

  std::deque<DRExperiment_t> descriptions_;
  std::deque<TEExperiment_t> experimentStore_;
  std::vector<TEExperiment_t*> experiments_;
  std::deque<TEModule_t> modules_;
  std::vector<TEModule_t*> alphaModules_;
  std::deque<DRDataStore_t> storeDescriptions_;
  std::deque<TEDataStore_t> stores_;
  std::vector<TEDataStore_t*> storeList_;
  DRDataFlowDef_t flowDescription_{};
  TEDataFlowDef_t flow_{};
  TEDataFlowDef_t* flowList_[1] = {&flow_};
  TEDataBus_t bus_{};
  TEDataBus_t* busList_[1] = {&bus_};
  TEStateParam_t stateParam_{};
  TEStateParam_t* stateParamList_[1] = {&stateParam_};

  std::deque<TEModeChange_t> modeChanges_;
  std::vector<TEModeChange_t*> modeChangeList_;
  std::deque<TEModuleStateChange_t> stateChanges_;
  std::vector<TEModuleStateChange_t*> stateChangeList_;
  std::deque<TEActionChange_t> actionChanges_;
  std::vector<TEActionChange_t*> actionChangeList_;
  std::deque<TEStateParamChange_t> paramChanges_;
  std::vector<TEStateParamChange_t*> paramChangeList_;
  std::vector<TEConflict_t> conflicts_;
  std::deque<TEDataTransfer_t> transfers_;
  std::vector<TEDataTransfer_t*> transferList_;
  std::deque<std::vector<double>> fillValues_;
  std::deque<TEDataStoreChange_t> fills_;
  std::vector<TEDataStoreChange_t*> fillList_;
};

}  // namespace ow_test
