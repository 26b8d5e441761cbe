#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/PluginApi/TimelineTypes.h"
#include "YRK/YRKNG/src/Core/ILogger.h"
#include "YRK/YRKNG/src/Core/YRKNGCore.h"
#include "interface/engines/interfaces/ExperimentEngine.h"
#include "interface/reporting/ReportHelper.h"
#include "interface/engines/experiment/YrkEclipseEventSource.h"

class AppConfiguration;
struct TEExperiment_s;
namespace yrkng {
class ComGenPluginApi;
class ExperimentPluginApi;
class ParsersManager;
class TimelineEntryInstance;
class WritersManager;
}  // namespace yrkng

// The plan manager's one door to the experiment engine: the procedural core
// (configuration, descriptions, events, input timeline, executor, output
// writer, all held in process-wide globals) and the next-generation engine
// (core, plugins, parsers and writers, held in singletons). It loads the
// session's experiment files, runs the timeline step by step fed with the
// environment, hands back power values and event changes, answers the
// outputs' queries, and relays every message of both layers to the session log
// under "YRK". Because the core's state is process-wide, one facade exists at a
// time; the constructor takes over the relay, the destructor releases the core.
class YrkInstSimulator : public ReportHelper, public yrkng::ILogger, public IExperimentEngine {
public:
  explicit YrkInstSimulator(ReportHandler& handler);
  ~YrkInstSimulator() override;
  YrkInstSimulator(const YrkInstSimulator&) = delete;
  YrkInstSimulator& operator=(const YrkInstSimulator&) = delete;

  // The facade that receives the core's message lines; null while none exists.
  static YrkInstSimulator* _instance;

  // --- Set-up and loading --------------------------------------------------
  void setAppConfiguration(AppConfiguration* configuration) { appConfiguration = configuration; }
  int initSim() override;
  int initFileCfgPath();
  // The cleanup chain, then every loaded flag false.
  void resetFlags();
  // The cleanup chain alone.
  void executionCleanup();
  int loadUnitsFile(const std::string& dir, const std::string& file);
  int loadConfigFile(const std::string& dir, const std::string& file);
  int loadDescriptionFile(const std::string& dir, const std::string& file);
  int loadEventDefFile(const std::string& dir, const std::string& file);
  int loadObsDefinitionFile(const std::string& dir, const std::string& file);
  int loadEventsFile(const std::string& dir, const std::string& file) override;
  int loadInputTimelineFile(const std::string& dir, const std::string& file) override;
  int expandTimeline() override;

  // --- Message relay ---------------------------------------------------------
  // The core's message callback: one finished line (printf-style arguments).
  static int YRK_LOG(const char* format, ...);
  // The core's error callback after a fatal error: nothing to do, the facade
  // sees the failure in the module's severity or state.
  static int YRK_LOG_ERROR(const char* format, ...);
  // The core's output files that cannot be written: an ERROR naming the file
  // and the system's reason.
  static void YRK_OUTPUT_FAILURE(const char* text);
  // The severity and the text of one core line, as YRK_LOG logs them.
  static std::pair<MessageInstance::severity_e, std::string> classifyCoreLine(const std::string& line);
  void writeMessage(yrkng::LogLevel_t level, const char* text, bool flag, double time) override;
  static MessageInstance::severity_e convertYrkToQentSeverity(yrkng::LogLevel_t level);
  // The messages the input reader hands on as it keeps them wait for its
  // publication, which brings them again in the reader's own form; those it
  // does not bring are logged at the next line of another kind, or at the
  // end of a loader or of an execution part.
  void relayCoreLine(const std::string& line, MessageInstance::severity_e severity, const std::string& text);
  void flushReaderMessages(std::size_t count);
  // Logs what still waits when a loader or an execution part returns.
  struct ReaderMessagesFlush {
    YrkInstSimulator* owner;
    ~ReaderMessagesFlush() { owner->flushReaderMessages(owner->readerMessagesWaiting.size()); }
  };

  // --- Execution -----------------------------------------------------------
  int setExecEnvData(environmentData_t environment) override;
  int initTimelineExecution(double outputTimeStep, double timeStep, AbsTime start, AbsTime end) override;
  int executeTimelineTimeStep(double time) override;
  int terminateTimelineExecution() override;
  void updatePowerValues();
  void updateStateChangedEvents();
  // Logs the executor's conflicts from index `from` on; answers their number.
  int checkForConflicts(int from);
  const powerValues_t* getPowerValues() override { return &powerValues; }
  void setComputeStateChangedEvents(bool compute) override { computeStateChangedEvents = compute; }
  std::vector<iseEventStateChanged_t> getStateChangedEvents() override { return stateChangedEvents; }
  double getOpsTimelineStartTime() override;
  double getOpsTimelineEndTime() override;
  double getEvtTimelineStartTime() const;
  double getEvtTimelineEndTime() const;
  // The input event nearest to `time`: its start or end label, count and the
  // time from it; false without input events.
  bool getEventBasedTime(double time, std::string* label, int* count, double* delta) const;
  // A whole execution over the instrument timeline at the facade's own steps.
  int simulateTimeline();
  const IEclipseEventSource* getEclipseEventSource() const override { return &eclipseEvents; }

  // --- Queries -------------------------------------------------------------
  const double* getTotalResources() const override;
  double getAvailableDownlink() const override;
  double getTotalDataBusRate() const override;
  double getResourceReportValue(const std::string& name) const override;
  int getYrkMtlTcs(const std::string& experiment) const override;
  int getExperimentId(const std::string& experiment) const override;
  TEExperiment_s* getExperiment(const std::string& name) const;
  TEExperiment_s* getExperiment(int index) const;
  TEExperiment_s** getExperiments() const;
  Record getModule(const std::string& experiment, const std::string& module) const;
  Record getModule(TEExperiment_s* experiment, const std::string& module) const;
  const double* getExperimentResources(const std::string& experiment) const override;
  bool getHouseKeepingAccumulators(const std::string& experiment, const double*& first,
                                   const double*& second) const override;
  const double* getModuleResources(const std::string& experiment, const std::string& module) const override;
  Record findDataflowDef(const std::string& experiment, const std::string& dataflow) const override;
  Record findDataflowDef(TEExperiment_s* experiment, const std::string& dataflow) const;
  Record findDS(int experimentIndex, const std::string& label) const override;
  Record getFOV(const std::string& experiment, int index) const;
  Record getFOV(TEExperiment_s* experiment, int index) const;
  Record getStateParam(const std::string& experiment, const std::string& parameter) const override;
  Record getDataBus(const std::string& label) const override;
  bool getDataflowRate(Record dataflow, double& rate) const override;
  const double* getDataStoreResources(Record dataStore) const override;
  std::string getDataStoreName(Record dataStore) const override;
  std::vector<DataStoreFile_s> getDataStoreFiles(Record dataStore) const override;
  StateParamValue_s getStateParamValue(Record parameter) const override;
  bool getStateParamUnit(Record parameter, std::string& unit) const override;
  double getDataBusRate(Record dataBus) const override;
  int getNumExperiments() const override;
  std::string getExperimentName(int experimentIndex) const override;
  int getNumDataStores(int experimentIndex) const override;
  Record getDataStore(int experimentIndex, int dataStoreIndex) const override;
  int findUnitDefIndex(const std::string& unit) const override;
  bool getConvertedValue(double value, const std::string& from, const std::string& to,
                         double& converted) const override;
  double getTimelineRefDate() const override;
  std::string getYRKDateStr(double absoluteTime) const override;
  // The engine's date text of an absolute time in one of its formats
  // (YRKTimeFormat_t), aligned or not, milliseconds as its settings allow.
  static std::string engineDateText(int format, bool aligned, double absoluteTime);
  static std::string getYrkVersion();
  // The solar-array constants of the configuration.
  double getSaCellArea() const override;
  double getSaMaxPower() const override;
  bool getSaCellCount(double& count) const override;
  bool getSaCellEfficiency(double& efficiency) const override;

  // --- Exports ---------------------------------------------------------------
  void writeJsonItilFile();
  int extractSegmentTimeline() override;
  const std::vector<timelineInstance_s>& getSegmentTimeline() const override { return segmentTimeline; }
  const std::vector<payload_s>& getOutputProfiles() const override { return outputProfiles; }
  std::vector<outputFile_s> getOutputFiles() override;
  std::vector<yrkng::TimelineEntryInstance*> extractYRKtimelineInstance(yrkng::TimelineInstanceType_e type) const;
  // Not called by the runs. One empty "DataRate" and "Power" profile per
  // experiment, and a text file per experiment in the output directory
  // ("<experiment>_profiles.txt", kept open until the facade goes); 0.
  int initOuputProfiles();
  // Not called by the runs. The link-state actions of "KAB_LINK" and
  // "XB_LINK" as "time,state,code" lines in "KAB_LINK_downlink.txt" and
  // "XB_LINK_downlink.txt" of the output directory; 0.
  int extractDownlinkTimeline();

  // What the session gave and what was loaded, for inspection.
  const std::string& getOutputDir() const { return outputDir; }
  bool isEventsLoaded() const { return eventsLoaded; }
  bool isConfigLoaded() const { return configLoaded; }
  bool isDescriptionsLoaded() const { return descriptionsLoaded; }
  bool isTimelineLoaded() const { return timelineLoaded; }

private:
  // The cleanup chain: report files still open dropped (a run that ended
  // early keeps the previous reports), the executor when initialised, then
  // the modules that their flags name (the event handler writes the output
  // event file), the plugin interfaces and the next-generation singletons.
  void cleanupChain();
  // Runs one part of the execution so that nothing a plugin throws escapes:
  // a plugin's stop request is a FATAL and the cleanup chain, any other
  // exception an ERROR; both answer -1.
  template <typename Part>
  int guarded(const char* where, Part part);
  int executeFirstStep();
  int executeStepAt(double time);
  void createPluginInterfaces();
  void releasePluginInterfaces();

  // The messages the input reader handed on, waiting for its publication;
  // whether the core's lines are in such a publication (from a line
  // "InputReader: " to the next line of a module).
  std::deque<std::pair<MessageInstance::severity_e, std::string>> readerMessagesWaiting;
  bool inReaderPublication = false;

  std::vector<payload_s> outputProfiles;
  std::vector<timelineInstance_s> segmentTimeline;
  std::string unitsDir, unitsFile;
  std::string configDir, configFile;
  std::string edfDir, edfFile;
  std::string obsDefDir, obsDefFile;
  std::string eventDefDir, eventDefFile;
  std::string outputDir;
  std::string jsonItlPath;
  bool eventsLoaded = false;
  bool configLoaded = false;
  bool descriptionsLoaded = false;
  bool timelineLoaded = false;
  double timeStep = 1.0;
  double outputTimeStep = 1.0;
  bool writeOutputs = true;
  double timeTolerance = 1e-6;
  int conflictsReported = 0;
  bool computeStateChangedEvents = false;
  yrkng::YRKNGCore core;
  powerValues_t powerValues;
  std::vector<iseEventStateChanged_t> stateChangedEvents;
  AppConfiguration* appConfiguration = nullptr;
  std::unique_ptr<yrkng::ParsersManager> parsersManager;
  std::unique_ptr<yrkng::WritersManager> writersManager;
  std::unique_ptr<yrkng::ExperimentPluginApi> experimentPlugins;
  std::unique_ptr<yrkng::ComGenPluginApi> commandingPlugins;
  YrkEclipseEventSource eclipseEvents{*this};
};
