#pragma once

// Doubles of the engines the output subscribers read, filled by each test.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/engines/interfaces/IEclipseEventSource.h"
#include "interface/engines/interfaces/SimulationEngines.h"
#include "interface/outputs/OutputSubscribers.h"

namespace qent_test {

inline std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The entry of a map whose key matches the label, letter case ignored.
template <typename Map>
auto findLabel(const Map& map, const std::string& label) {
  return std::find_if(map.begin(), map.end(),
                      [&](const auto& entry) { return lowerCase(entry.first) == lowerCase(label); });
}

// An experiment engine of named experiments, each with resources, two
// housekeeping accumulators, modules, data flows, data stores and state
// parameters; labels compare without letter case, as the engine's do. Base is
// the queries interface or an interface derived from it.
template <typename Base>
class FakeExperimentEngineOver : public Base {
public:
  using Record = IExperimentEngineQueries::Record;
  using Resources = std::array<double, ResourceBlock::SIZE>;
  struct DataFlow {
    bool rateSet = false;
    double rate = 0.0;
  };
  struct DataStore {
    std::string name;
    Resources resources{};
    std::vector<DataStoreFile_s> files;
  };
  struct StateParam {
    StateParamValue_s value;
    std::string unit;  // empty: no unit
  };
  struct Experiment {
    std::string name;
    Resources resources{};
    double housekeeping[2] = {0.0, 0.0};
    std::map<std::string, Resources> modules;
    std::map<std::string, DataFlow> dataFlows;
    std::deque<DataStore> stores;  // stays in place as stores are added
    std::map<std::string, StateParam> stateParams;
    int commands = 0;
  };

  Experiment& addExperiment(const std::string& name) {
    experiments.emplace_back();
    experiments.back().name = name;
    return experiments.back();
  }

  const double* getTotalResources() const override { return totals.data(); }
  double getAvailableDownlink() const override { return availableDownlink; }
  double getTotalDataBusRate() const override {
    double sum = 0.0;
    for (const auto& bus : dataBuses) sum += bus.second;
    return sum;
  }
  double getResourceReportValue(const std::string& name) const override {
    for (const auto& [label, value] : reportedResources) {
      if (lowerCase(label) == lowerCase(name)) return value;
    }
    return -1.0;
  }
  int getYrkMtlTcs(const std::string& experiment) const override {
    if (experiment.empty()) {
      int total = 0;
      for (const Experiment& e : experiments) total += e.commands;
      return total;
    }
    const Experiment* e = find(experiment);
    return e ? e->commands : -1;
  }
  int getExperimentId(const std::string& experiment) const override {
    for (std::size_t i = 0; i < experiments.size(); ++i) {
      if (lowerCase(experiments[i].name) == lowerCase(experiment)) return static_cast<int>(i);
    }
    return -1;
  }
  const double* getExperimentResources(const std::string& experiment) const override {
    const Experiment* e = find(experiment);
    return e ? e->resources.data() : nullptr;
  }
  bool getHouseKeepingAccumulators(const std::string& experiment, const double*& first,
                                   const double*& second) const override {
    const Experiment* e = find(experiment);
    if (!e) return false;
    first = &e->housekeeping[0];
    second = &e->housekeeping[1];
    return true;
  }
  const double* getModuleResources(const std::string& experiment, const std::string& module) const override {
    const Experiment* e = find(experiment);
    if (!e) return nullptr;
    const auto it = findLabel(e->modules, module);
    return it == e->modules.end() ? nullptr : it->second.data();
  }
  Record findDataflowDef(const std::string& experiment, const std::string& dataflow) const override {
    const Experiment* e = find(experiment);
    if (!e) return nullptr;
    const auto it = findLabel(e->dataFlows, dataflow);
    return it == e->dataFlows.end() ? nullptr : &it->second;
  }
  Record findDS(int experimentIndex, const std::string& label) const override {
    for (const DataStore& store : experiments.at(experimentIndex).stores) {
      if (lowerCase(store.name) == lowerCase(label)) return &store;
    }
    return nullptr;
  }
  Record getStateParam(const std::string& experiment, const std::string& parameter) const override {
    const Experiment* e = find(experiment);
    if (!e) return nullptr;
    const auto it = findLabel(e->stateParams, parameter);
    return it == e->stateParams.end() ? nullptr : &it->second;
  }
  Record getDataBus(const std::string& label) const override {
    const auto it = findLabel(dataBuses, label);
    return it == dataBuses.end() ? nullptr : &it->second;
  }
  bool getDataflowRate(Record dataflow, double& rate) const override {
    const auto* flow = static_cast<const DataFlow*>(dataflow);
    rate = flow->rate;
    return flow->rateSet;
  }
  const double* getDataStoreResources(Record dataStore) const override {
    return static_cast<const DataStore*>(dataStore)->resources.data();
  }
  std::string getDataStoreName(Record dataStore) const override {
    return static_cast<const DataStore*>(dataStore)->name;
  }
  std::vector<DataStoreFile_s> getDataStoreFiles(Record dataStore) const override {
    return static_cast<const DataStore*>(dataStore)->files;
  }
  StateParamValue_s getStateParamValue(Record parameter) const override {
    return static_cast<const StateParam*>(parameter)->value;
  }
  bool getStateParamUnit(Record parameter, std::string& unit) const override {
    unit = static_cast<const StateParam*>(parameter)->unit;
    return !unit.empty();
  }
  double getDataBusRate(Record dataBus) const override { return *static_cast<const double*>(dataBus); }
  int getNumExperiments() const override { return static_cast<int>(experiments.size()); }
  std::string getExperimentName(int experimentIndex) const override { return experiments.at(experimentIndex).name; }
  int getNumDataStores(int experimentIndex) const override {
    return static_cast<int>(experiments.at(experimentIndex).stores.size());
  }
  Record getDataStore(int experimentIndex, int dataStoreIndex) const override {
    return &experiments.at(experimentIndex).stores.at(dataStoreIndex);
  }
  // Units: watts and kilowatts, bits and kilobits per second, degrees and radians.
  int findUnitDefIndex(const std::string& unit) const override {
    const auto it = unitFactors.find(unit);
    return it == unitFactors.end() ? -1 : static_cast<int>(std::distance(unitFactors.begin(), it));
  }
  bool getConvertedValue(double value, const std::string& from, const std::string& to,
                         double& converted) const override {
    const auto a = unitFactors.find(from);
    const auto b = unitFactors.find(to);
    if (a == unitFactors.end() || b == unitFactors.end() || a->second.first != b->second.first) return false;
    converted = value * a->second.second / b->second.second;
    return true;
  }
  double getTimelineRefDate() const override { return referenceDate; }
  // A date text of the double's own: whole seconds, so tests can tell which time was asked.
  std::string getYRKDateStr(double absoluteTime) const override {
    return "D" + std::to_string(static_cast<long long>(std::llround(absoluteTime)));
  }

  Resources totals{};
  double availableDownlink = 0.0;
  std::map<std::string, double> dataBuses;
  std::vector<std::pair<std::string, double>> reportedResources;
  std::deque<Experiment> experiments;
  double referenceDate = 0.0;
  // unit -> (unit set, size in the set's base unit)
  std::map<std::string, std::pair<int, double>> unitFactors = {{"Watts", {0, 1.0}},    {"kW", {0, 1000.0}},
                                                               {"bits/sec", {1, 1.0}}, {"Kbits/sec", {1, 1000.0}},
                                                               {"degrees", {2, 1.0}},  {"rad", {2, 57.29577951308232}}};

private:
  const Experiment* find(const std::string& name) const {
    const int index = getExperimentId(name);
    return index < 0 ? nullptr : &experiments[index];
  }
};

using FakeExperimentEngine = FakeExperimentEngineOver<IExperimentEngineQueries>;

// A pointing block known by its address; the queries below describe it.
struct FakeBlock {
  std::string referenceName;
  bool hasDefinition = true;
  std::string currentName;
  std::string referenceDefinitionName;
  bool modeKnown = true;
  int pointingMode = 1;
  std::string missionMode = "Generic";
  double start = 0.0;
  double end = 0.0;
  bool hasPlanning = false;
  BlockPlanningSource_s source;
  NameValueList subNodes;
  std::vector<NameValueList> observations;
};

class FakeBlockQueries : public IPointingBlockQueries {
public:
  static sims::PointingBlock* handle(FakeBlock& block) { return reinterpret_cast<sims::PointingBlock*>(&block); }

  std::string getReferenceBlockName(const sims::PointingBlock& b) const override { return of(b).referenceName; }
  bool hasBlockDefinition(const sims::PointingBlock& b) const override { return of(b).hasDefinition; }
  bool getCurrentName(const sims::PointingBlock& b, std::string& name) const override {
    name = of(b).currentName;
    return !name.empty();
  }
  bool getReferenceName(const sims::PointingBlock& b, std::string& name) const override {
    name = of(b).referenceDefinitionName;
    return !name.empty();
  }
  bool getPointingMode(const sims::PointingBlock& b, int& mode) const override {
    mode = of(b).pointingMode;
    return of(b).modeKnown;
  }
  std::string getMissionPointingModeAsStr(const sims::PointingBlock& b) const override { return of(b).missionMode; }
  double getStartTime(const sims::PointingBlock& b) const override { return of(b).start; }
  double getEndTime(const sims::PointingBlock& b) const override { return of(b).end; }
  bool hasBlockMetadataPlanning(const sims::PointingBlock& b) const override { return of(b).hasPlanning; }
  BlockPlanningSource_s getPlanningSourceMetaData(const sims::PointingBlock& b) const override { return of(b).source; }
  NameValueList getMetadataPlanningSubNodes(const sims::PointingBlock& b) const override { return of(b).subNodes; }
  std::vector<NameValueList> getPlanningObservations(const sims::PointingBlock& b, double blockStart,
                                                     double blockEnd) const override {
    observationWindows.emplace_back(blockStart, blockEnd);
    return of(b).observations;
  }

  mutable std::vector<std::pair<double, double>> observationWindows;

private:
  static const FakeBlock& of(const sims::PointingBlock& block) { return reinterpret_cast<const FakeBlock&>(block); }
};

class FakeAttitudeEvents : public IAttitudeEventQueries {
public:
  int getNrOfConfiguredEvents() const override { return configured; }
  int computeEventState(int index, AbsTime, bool& state, double& value) override {
    asked.push_back(index);
    if (fails) return -1;
    state = eventState;
    value = eventValue;
    return 0;
  }
  int configured = 1;
  bool fails = false;
  bool eventState = true;
  double eventValue = 0.0;
  std::vector<int> asked;
};

// A solar-array model whose power is a line in time; remembers how it was built.
class FakeSolarArrays : public ISolarArrayPowerModel {
public:
  FakeSolarArrays(double base, double slope, std::string missing = "")
      : base_(base), slope_(slope), missing_(std::move(missing)) {}
  double getGeneratedPower(AbsTime time) override { return base_ + slope_ * time.getSeconds(); }
  std::string missingFrames() override { return missing_; }

private:
  double base_;
  double slope_;
  std::string missing_;
};

// The plan manager as the subscribers see it: engines, Sun direction,
// subscriber list and solar-array models.
class FakePlanManager : public ISubscriberHost {
public:
  IExperimentEngineQueries* getExperimentQueries() override { return experiment; }
  bool getSunPosition(AbsTime, double state[6]) override {
    if (!sunAvailable) return false;
    for (int i = 0; i < 6; ++i) state[i] = sun[i];
    return true;
  }
  IAttitudeEventQueries* getAttitudeEventQueries() override { return events; }
  const IPointingBlockQueries* getPointingBlockQueries() const override { return blocks; }
  void addSubscriber(sims::ISimulationSubscriber* subscriber) override { subscribers.push_back(subscriber); }
  void setNotifiyEventsToSubscribers(bool notify) override { notifyCalls.push_back(notify); }
  bool isAgeSaConfigured() override { return saConfigured; }
  bool isAgeMgaConfigured() override { return mgaConfigured; }
  std::unique_ptr<ISolarArrayPowerModel> createSolarArrayModel(bool keepFixedRotation) override {
    fixedRotationRequests.push_back(keepFixedRotation);
    return std::make_unique<FakeSolarArrays>(keepFixedRotation ? 100.0 : 200.0, 0.0, missingFrames);
  }
  void setOutputFileWritten(const std::filesystem::path& file) override { writtenFiles.push_back(file); }

  IExperimentEngineQueries* experiment = nullptr;
  IAttitudeEventQueries* events = nullptr;
  const IPointingBlockQueries* blocks = nullptr;
  bool sunAvailable = true;
  std::string missingFrames;  // of every solar-array model built
  std::array<double, 6> sun{{1.5e8, 0.0, 0.0, 0.0, 0.0, 0.0}};
  std::vector<sims::ISimulationSubscriber*> subscribers;
  std::vector<bool> notifyCalls;
  bool saConfigured = true;
  bool mgaConfigured = true;
  std::vector<bool> fixedRotationRequests;
  std::vector<std::filesystem::path> writtenFiles;
};

// Experiment events by name, given as their states or, for an event
// initially inactive, as the periods they are on; the date text is the time
// in whole seconds.
class FakeEclipseEvents : public IEclipseEventSource {
public:
  EclipseEventStates_s getEventStates(const std::string& event) const override {
    asked.push_back(event);
    const auto given = states.find(event);
    if (given != states.end()) return given->second;
    const auto it = periods.find(event);
    if (it == periods.end()) {
      throw std::runtime_error("The event state '" + event + "' is not defined or it is missing the active label");
    }
    EclipseEventStates_s changes;
    for (const auto& period : it->second) {
      changes.changes.push_back({period.first, true});
      changes.changes.push_back({period.second, false});
    }
    return changes;
  }
  double getTimelineStartTime() const override { return timelineStart; }
  double getTimelineEndTime() const override { return timelineEnd; }
  std::string double2date(double time) const override { return std::to_string(static_cast<long long>(time)); }
  double dueTolerance() const override { return tolerance; }

  std::map<std::string, EclipseEventStates_s> states;
  std::map<std::string, std::vector<std::pair<double, double>>> periods;
  double timelineStart = 0.0;
  double timelineEnd = 1e12;
  double tolerance = 1e-6;  // the event handler's
  mutable std::vector<std::string> asked;
};

}  // namespace qent_test
