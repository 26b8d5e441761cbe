#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interface/engines/interfaces/ExperimentEngine.h"
#include "interface/planmanager/EngineFactory.h"
#include "interface/planmanager/SubscriberHost.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/session/RunFiles.h"
#include "interface/time/AbsTime.h"

class AppConfiguration;
class EclipseExtEventsProvider;
class IAttitudeEngine;
class IEnvironmentEngine;
class ReportHandler;
namespace sims {
class ProgressHandlerIF;
}

// Conductor of one simulation: takes the session, checks it, creates the
// engines it asks for (attitude engine, environment engine, solar-array
// model, experiment-engine facade; owned), loads their timelines, steps
// simulated time over the period handing every step to the subscribers (not
// owned) and writes the attitude outputs. Reports under the module "QENT".
class PlanManagerEngine : public ReportHelper, public ISubscriberHost {
public:
  using ExternalCallback = int (*)(std::string);
  using environmentData_t = IExperimentEngine::environmentData_t;

  explicit PlanManagerEngine(ReportHandler& handler, const EngineFactory& factory = EngineFactory::standard());
  ~PlanManagerEngine() override;
  PlanManagerEngine(const PlanManagerEngine&) = delete;
  PlanManagerEngine& operator=(const PlanManagerEngine&) = delete;

  void logStartupHeader();
  int initConfigInterface(AppConfiguration* configuration);
  // Checks the session's time steps: 0, or -1 after reporting why.
  int validateConfiguration();
  // Handed to the attitude engine when it is created: call before initSimulator.
  void setExternalContraintCallback(ExternalCallback const& callback) { extConstraintCallback_ = callback; }
  // Asked before each step of executeTimeline: true stops the run there (the
  // host callback threw, and nothing the run computes after counts).
  void setStopRequest(bool (*stop)()) { stopRequested_ = stop; }
  // Creates the engines the session asks for: 0, or -1 after reporting why.
  int initSimulator(bool attitude, bool environment, bool instrument);
  int initAttGenEngine();
  int initEnvSimEngine();
  int initInstSimulator();

  // Loads the experiment's event file and timeline, the eclipse providers
  // and the pointing timeline (PTR or JSON segments), then checks the run's
  // outputs against its files (checkRunFiles): 0, or negative.
  int loadTimelines(sims::ProgressHandlerIF* progress);
  // Whether the last loading read every file the run reads (the timelines and
  // what they include), so that the check of the run's files has seen them
  // all; false before any loading and after one that stopped on a reader.
  bool timelinesRead() const { return timelinesRead_; }
  // The outputs of the run: those its session names and those its engines
  // write as they are configured.
  std::vector<qent::NamedFile> runOutputs();
  // Whether no output replaces an input of the session (those it names and
  // every file its readers opened) or another output: each clash is an ERROR
  // "Wrong configuration: ...".
  bool checkRunFiles();
  // Runs the simulation over the period: 0, or -1 on any failure.
  int executeTimeline();
  // The period: the latest start and the earliest end of the experiment
  // timeline, the attitude timeline and the filter: 0, or -1 when empty.
  int setSimulationBoundaryTime(AbsTime filterStart, AbsTime filterEnd);
  environmentData_t getEnvironmentData(double time, bool saSunAngleValid, double saSunAngle);
  // Writes the PTR, the CK kernels and the attitude text the session asks
  // for: 0 whatever happens to single files, -1 without an attitude engine.
  int writeOuputFiles();
  // Writes the plan's science segments as a JSON document into `jsonFile`
  // and their summary into `summary`: 0, or -1 without an experiment engine.
  int exportJsonTimeline(std::ostream& jsonFile, std::ostream& summary);
  // The time-weighted mean of a step profile over [start, end]: each point
  // holds up to the next; the span before the first point counts as zero.
  static double getAvgDataRate(AbsTime start, AbsTime end, const std::map<AbsTime, double>& profile);

  bool isAgeSaConfigured() override;
  bool isAgeReactionWheelsConfigured();
  bool isAgeHgaConfigured();
  bool isAgeMgaConfigured() override;
  IAttitudeEngine* getAge() { return age_.get(); }
  IEnvironmentEngine* getEse() { return ese_.get(); }
  IExperimentEngine* getIse() { return ise_.get(); }
  AbsTime getSimStartTime() const { return simStartTime_; }
  AbsTime getSimEndTime() const { return simEndTime_; }

  // The subscribers are called in the order they were added; not owned.
  void addSubscriber(sims::ISimulationSubscriber* subscriber) override { subscribers_.push_back(subscriber); }
  void setNotifiyEventsToSubscribers(bool notify) override { notifyEventsToSubscribers_ = notify; }
  std::unique_ptr<ISolarArrayPowerModel> createSolarArrayModel(bool keepFixedRotation) override;
  void setOutputFileWritten(const std::filesystem::path& file) override { writtenOutputFiles_.insert(file); }

  // The engines as the subscribers read them.
  IExperimentEngineQueries* getExperimentQueries() override { return ise_.get(); }
  bool getSunPosition(AbsTime time, double state[6]) override;
  IAttitudeEventQueries* getAttitudeEventQueries() override;
  const IPointingBlockQueries* getPointingBlockQueries() const override;

  static std::string getQentVersion();
  static std::string getHixVersion();
  static std::string getYrkVersion();

private:
  // False, after an error, when no session was given (a stepped session whose set-up failed).
  bool hasSession();
  // False, after an error, when initSimulator failed: the engines it left are
  // set up in part and must not be run.
  bool enginesSetUp();
  bool attitudeUnitConfigured(int unit);
  int loadEngineTimelines(sims::ProgressHandlerIF* progress);
  void loadEclipseProviders();
  int loadPointingTimeline(sims::ProgressHandlerIF* progress);
  // One step of the loop at time t: 0, or -1 after reporting the failure.
  int simulateStep(double t);
  // An attitude CK of the session: the path checks, the parameter lines and the writer's result.
  template <typename Writer>
  void writeCK(const std::filesystem::path& path, const char* unit, bool frameLine, Writer writer);

  const EngineFactory& factory_;
  AppConfiguration* appConfig_ = nullptr;
  bool timelinesRead_ = false;
  std::unique_ptr<IExperimentEngine> ise_;
  std::unique_ptr<IAttitudeEngine> age_;
  std::unique_ptr<IEnvironmentEngine> ese_;
  AbsTime simStartTime_;
  AbsTime simEndTime_;
  std::vector<sims::ISimulationSubscriber*> subscribers_;
  bool notifyEventsToSubscribers_ = false;
  std::unique_ptr<ISolarArrayModel> solarArrays_;
  ExternalCallback extConstraintCallback_ = nullptr;
  bool (*stopRequested_)() = nullptr;
  bool setUpFailed_ = false;
  // Registered with the environment engine, which only refers to them.
  std::vector<std::unique_ptr<EclipseExtEventsProvider>> eclipseProviders_;
  // The files the subscribers wrote whole during the last run.
  std::set<std::filesystem::path> writtenOutputFiles_;
};
