#pragma once

// Doubles of the engines the plan manager creates, drives and reads, with a
// factory that hands them over; each records what it was asked.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "attitude/config/HIXConfig.h"
#include "interface/engines/interfaces/AttitudeEngine.h"
#include "interface/engines/interfaces/EnvironmentEngine.h"
#include "interface/engines/interfaces/ExperimentEngine.h"
#include "interface/engines/interfaces/IEclipseProvider.h"
#include "interface/planmanager/EngineFactory.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/session/SessionConfiguration.h"
#include "tests/interface/support/OutputDoubles.h"

namespace qent_test {

// The engine doubles in the order they were destroyed.
inline std::vector<std::string>& releasedEngines() {
  static std::vector<std::string> names;
  return names;
}

// An attitude timeline over [start, end] whose attitude at t is a rotation
// about z by t/1000 rad, and whose solar-array Sun angle is t/1e6.
class FakeAttitudeEngine : public IAttitudeEngine {
public:
  ~FakeAttitudeEngine() override { releasedEngines().push_back("attitude"); }
  struct CKCall {
    std::string unit;
    std::string directory;
    std::string fileName;
    double timeStep = 0.0;
    std::vector<int> ids;  // spacecraft, clock, frame(s)
    std::vector<std::string> frames;
    double start = 0.0;
    double end = 0.0;
  };

  FakeAttitudeEngine() : config("") {}

  int init() override { return initResult; }
  void setExternalContraintCallback(ExternalCallback const& c) override { callback = c; }
  void setExtContraintsStep(const std::string& phase) override { phases.push_back(phase); }
  int loadTimeline(const std::string& ptr, AbsTime, AbsTime, bool, sims::ProgressHandlerIF*) override {
    loaded.push_back("PTR " + ptr);
    return loadResult;
  }
  int buildTimeline(const std::string& json, const std::string&, AbsTime, AbsTime, bool,
                    sims::ProgressHandlerIF*) override {
    loaded.push_back("JSON " + json);
    return buildResult;
  }
  AbsTime getTimelineStartTime() override { return AbsTime(start); }
  AbsTime getTimelineEndTime() override { return AbsTime(end); }
  int simTimelineStep(AbsTime time, sims::TimelineDefinitions::AttitudeData_s& data) override {
    const double t = time.getSeconds();
    steps.push_back(t);
    if (failingSteps.count(t)) return -1;
    data.quaternion = {0.0, 0.0, std::sin(t / 2000.0), std::cos(t / 2000.0)};
    data.saSunAngle = t / 1e6;
    return 0;
  }
  std::int32_t getAttitudeDataConfig() const override { return dataConfig; }
  hixconfig::HIXConfig* getHixConfig() override { return &config; }
  void registerExternalSaAngleProvider(sims::ISolarArraysAngleProvider* p) override { saProvider = p; }
  IAttitudeEventQueries* getAttitudeEventQueries() override { return &events; }
  const IPointingBlockQueries* getPointingBlockQueries() const override { return &blocks; }

  int writeTimeline(const char*& text, const std::string& fileName) override {
    ptrFileNames.push_back(fileName);
    text = ptrText;
    return ptrResult;
  }
  int writeScCKFromTimeline(const std::string& directory, const std::string& fileName, double step, int sc, int clock,
                            int frame, double s, double e) override {
    ckCalls.push_back({"SC", directory, fileName, step, {sc, clock, frame}, {}, s, e});
    return ckResult;
  }
  int writeSaCKFromTimeline(const std::string& directory, const std::string& fileName, double step, int sc, int clock,
                            int plus, const std::string& plusFrame, int minus, const std::string& minusFrame,
                            double s, double e) override {
    ckCalls.push_back({"SA", directory, fileName, step, {sc, clock, plus, minus}, {plusFrame, minusFrame}, s, e});
    return ckResult;
  }
  int writeMgaCKFromTimeline(const std::string& directory, const std::string& fileName, double step, int sc,
                             int clock, int boom, const std::string& boomFrame, int dish, const std::string& dishFrame,
                             double s, double e) override {
    ckCalls.push_back({"MGA", directory, fileName, step, {sc, clock, boom, dish}, {boomFrame, dishFrame}, s, e});
    return ckResult;
  }
  int writeAttitudeTxtFromTimeline(const std::string& path, double step) override {
    textCalls.emplace_back(path, step);
    return textResult;
  }

  hixconfig::HIXConfig config;
  int initResult = 0;
  int loadResult = 0;
  int buildResult = 0;
  double start = 0.0;
  double end = 0.0;
  std::set<double> failingSteps;
  std::int32_t dataConfig = 0;
  ExternalCallback callback = nullptr;
  sims::ISolarArraysAngleProvider* saProvider = nullptr;
  FakeAttitudeEvents events;
  FakeBlockQueries blocks;
  const char* ptrText = "<PTR/>";
  int ptrResult = 1;
  int ckResult = 0;
  int textResult = 0;
  std::vector<std::string> phases;
  std::vector<std::string> loaded;
  std::vector<double> steps;
  std::vector<std::string> ptrFileNames;
  std::vector<CKCall> ckCalls;
  std::vector<std::pair<std::string, double>> textCalls;
};

// The environment of a Sun 1 AU away along +x of the spacecraft frame; the
// flux and the Sun direction fail at the times listed.
class FakeEnvironment : public IEnvironmentEngine {
public:
  ~FakeEnvironment() override { releasedEngines().push_back("environment"); }
  void registerEclipseProvider(IEclipseProvider* provider) override { providers.push_back(provider); }
  void clearEclipseProviders() override { providers.clear(); }
  bool getSunPosition(AbsTime, double* state) override {
    for (int i = 0; i < 6; ++i) state[i] = i == 0 ? 1.5e8 : 0.0;
    return true;
  }
  double getSunAngSize(AbsTime) override { return 0.25; }
  double getSolarFluxAtSpc(AbsTime time) override {
    return failingFlux.count(time.getSeconds()) ? -1.0 : flux + time.getSeconds() / 1e6;
  }
  bool getSunPosSpcFrame(AbsTime time, double* dir) override {
    if (failingSunDirection.count(time.getSeconds())) return false;
    for (int i = 0; i < 3; ++i) dir[i] = sunDirection[i];
    return true;
  }
  bool getIsInEclipseOrPenumbra(AbsTime time) override { return eclipses.count(time.getSeconds()) > 0; }
  double getFramesAngle(AbsTime, const std::string& from, const std::string& to, const double* axis,
                        const double* vector, bool& ok) override {
    frameQuestions.push_back({from, to});
    axisAsked = {axis[0], axis[1], axis[2]};
    vectorAsked = {vector[0], vector[1], vector[2]};
    ok = framesAngleOk;
    return ok ? framesAngle : 0.0;
  }
  std::string getFrameName(int id) override {
    const auto found = frameNames.find(id);
    return found == frameNames.end() ? std::string() : found->second;
  }
  bool isFrameKnown(const std::string& name) override { return knownFrames.count(name) > 0; }

  double flux = 1366.0;
  double sunDirection[3] = {1.0, 0.0, 0.0};
  std::set<double> failingFlux;
  std::set<double> failingSunDirection;
  std::set<double> eclipses;
  bool framesAngleOk = true;
  double framesAngle = 0.0;
  std::map<int, std::string> frameNames;
  std::set<std::string> knownFrames;
  std::vector<IEclipseProvider*> providers;
  std::vector<std::pair<std::string, std::string>> frameQuestions;
  std::vector<double> axisAsked;
  std::vector<double> vectorAsked;
};

// The experiment-engine facade: loading, a stepped execution that records
// the environment it receives, event-state changes per step time.
class FakeExperimentFacade : public FakeExperimentEngineOver<IExperimentEngine> {
public:
  ~FakeExperimentFacade() override { releasedEngines().push_back("experiment"); }
  int initSim() override {
    ++initSims;
    return initSimResult;
  }
  int loadEventsFile(const std::string& directory, const std::string& file) override {
    calls.push_back("events " + directory + " " + file);
    return eventsResult;
  }
  int loadInputTimelineFile(const std::string& directory, const std::string& file) override {
    calls.push_back("timeline " + directory + " " + file);
    return timelineResult;
  }
  int expandTimeline() override {
    calls.push_back("expand");
    return 0;
  }
  double getOpsTimelineStartTime() override { return opsStart; }
  double getOpsTimelineEndTime() override { return opsEnd; }
  const IEclipseEventSource* getEclipseEventSource() const override { return &eclipseEvents; }
  int initTimelineExecution(double outputStep, double step, AbsTime s, AbsTime e) override {
    calls.push_back("init " + std::to_string(outputStep) + " " + std::to_string(step) + " " +
                    std::to_string(s.getSeconds()) + " " + std::to_string(e.getSeconds()));
    return initResult;
  }
  void setComputeStateChangedEvents(bool compute) override { computeChanges.push_back(compute); }
  int setExecEnvData(environmentData_t environment) override {
    environments.push_back(environment);
    return envResult;
  }
  int executeTimelineTimeStep(double time) override {
    executed.push_back(time);
    power.solarPanelsPower = time;
    return failingSteps.count(time) ? -1 : 0;
  }
  std::vector<iseEventStateChanged_t> getStateChangedEvents() override {
    ++changesAsked;
    const auto found = changes.find(executed.empty() ? 0.0 : executed.back());
    return found == changes.end() ? std::vector<iseEventStateChanged_t>{} : found->second;
  }
  const powerValues_t* getPowerValues() override { return &power; }
  int terminateTimelineExecution() override {
    calls.push_back("terminate");
    return terminateResult;
  }
  int extractSegmentTimeline() override {
    ++extractions;
    segmentTimeline = segments;
    return 0;
  }
  const std::vector<timelineInstance_s>& getSegmentTimeline() const override { return segmentTimeline; }
  const std::vector<payload_s>& getOutputProfiles() const override { return outputProfiles; }
  std::vector<outputFile_s> getOutputFiles() override { return {}; }
  double getSaCellArea() const override { return cellArea; }
  double getSaMaxPower() const override { return maxPower; }
  bool getSaCellCount(double& count) const override {
    count = cellCount;
    return cellCount >= 0.0;
  }
  bool getSaCellEfficiency(double& efficiency) const override {
    efficiency = cellEfficiency;
    return cellEfficiency >= 0.0;
  }

  double opsStart = 0.0;
  double opsEnd = 0.0;
  int initSimResult = 0;
  int initSims = 0;
  int eventsResult = 0;
  int timelineResult = 0;
  int initResult = 0;
  int envResult = 0;
  int terminateResult = 0;
  std::set<double> failingSteps;
  std::map<double, std::vector<iseEventStateChanged_t>> changes;
  double cellArea = -1.0;
  double maxPower = -1.0;
  double cellCount = -1.0;       // negative: undefined
  double cellEfficiency = -1.0;  // negative: undefined
  FakeEclipseEvents eclipseEvents;
  std::vector<timelineInstance_s> segments;  // what an extraction finds
  std::vector<timelineInstance_s> segmentTimeline;
  std::vector<payload_s> outputProfiles;
  int extractions = 0;
  powerValues_t power;
  std::vector<std::string> calls;
  std::vector<bool> computeChanges;
  std::vector<environmentData_t> environments;
  std::vector<double> executed;
  int changesAsked = 0;
};

// A solar-array model that remembers how it was built.
class FakeSolarArrayModel : public ISolarArrayModel {
public:
  FakeSolarArrayModel(bool fixed, const ISolarArrayConstants* c) : fixedRotation(fixed), constants(c) {}
  ~FakeSolarArrayModel() override { releasedEngines().push_back("solar arrays"); }
  double getGeneratedPower(AbsTime time) override { return time.getSeconds(); }
  bool isSaRotFixed() override { return fixedRotation; }
  double getSaFixRotAngle(double) override { return 0.5; }
  bool fixedRotation;
  const ISolarArrayConstants* constants;
};

// Hands the plan manager the doubles it holds (each once) and keeps raw
// pointers to them for the test; an engine set to null is refused.
class FakeEngineFactory : public EngineFactory {
public:
  FakeEngineFactory()
      : attitudeOwned(std::make_unique<FakeAttitudeEngine>()),
        environmentOwned(std::make_unique<FakeEnvironment>()),
        experimentOwned(std::make_unique<FakeExperimentFacade>()),
        attitude(attitudeOwned.get()),
        environment(environmentOwned.get()),
        experiment(experimentOwned.get()) {}

  std::unique_ptr<IAttitudeEngine> createAttitudeEngine(ReportHandler&, AppConfiguration*) const override {
    return std::move(attitudeOwned);
  }
  std::unique_ptr<IEnvironmentEngine> createEnvironmentEngine(const hixconfig::HIXConfig* config,
                                                              const ckParameters_s& ck,
                                                              ReportHandler&) const override {
    environmentConfig = config;
    environmentCk = ck;
    return std::move(environmentOwned);
  }
  std::unique_ptr<ISolarArrayModel> createSolarArrays(AppConfiguration*, hixconfig::HIXConfig*, IEnvironmentEngine* env,
                                                      const ISolarArrayConstants* constants,
                                                      bool fixed) const override {
    auto model = std::make_unique<FakeSolarArrayModel>(fixed, constants);
    solarArrays.push_back(model.get());
    solarArrayEnvironments.push_back(env);
    return model;
  }
  std::unique_ptr<IExperimentEngine> createExperimentEngine(ReportHandler&, AppConfiguration*) const override {
    return std::move(experimentOwned);
  }

  mutable std::unique_ptr<FakeAttitudeEngine> attitudeOwned;
  mutable std::unique_ptr<FakeEnvironment> environmentOwned;
  mutable std::unique_ptr<FakeExperimentFacade> experimentOwned;
  FakeAttitudeEngine* attitude;
  FakeEnvironment* environment;
  FakeExperimentFacade* experiment;
  mutable const hixconfig::HIXConfig* environmentConfig = nullptr;
  mutable ckParameters_s environmentCk;
  mutable std::vector<FakeSolarArrayModel*> solarArrays;
  mutable std::vector<IEnvironmentEngine*> solarArrayEnvironments;
};

// Writes down every call it receives, as text, in order.
class RecordingSubscriber : public sims::ISimulationSubscriber {
public:
  explicit RecordingSubscriber(std::string name, std::vector<std::string>* shared = nullptr)
      : name_(std::move(name)), calls(shared ? shared : &own) {}
  void onSimulationStart(AbsTime s, AbsTime e) override {
    calls->push_back(name_ + " start " + s.toString() + " " + e.toString());
  }
  void onSimulationTimestep(simulationTimestepData_s data) override {
    steps.push_back(data);
    calls->push_back(name_ + " step " + std::to_string(static_cast<long long>(data.time.getSeconds())));
  }
  void onSimulationEnd(AbsTime e) override { calls->push_back(name_ + " end " + e.toString()); }
  void onEventStateChanged(simulationEventState_t state) override {
    calls->push_back(name_ + " event " + state.eventName + " " + std::to_string(state.eventCount) +
                     (state.isActive ? " on" : " off") + " at " +
                     std::to_string(static_cast<long long>(state.time.getSeconds())));
  }

  std::vector<simulationTimestepData_s> steps;
  std::vector<std::string> own;

private:
  std::string name_;

public:
  std::vector<std::string>* calls;
};

}  // namespace qent_test
