#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/ICommandingPlugins.h"
#include "YRK/YRKNG/src/PluginApi/TimelineTypes.h"
#include "YRK/YRKNG/src/Events/EventTimeline.h"
#include "YRK/YRKNG/src/PluginApi/IComGenPluginApi.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"

namespace yrkng {

class TimelineEntryInstance;

// The engine side of the commanding plugin interface. It loads commanding
// libraries ("createCGPlugin", version v1.0.0r13), keeps the functions their
// plugins register (a function's number is its place in registration order;
// names are global), and runs them on a whole timeline for the input-reader
// extension's modification pass. The arrays and values the queries hand out
// stay this object's until reset().
class ComGenPluginApi : public IComGenPluginApi, public ICommandingPlugins {
 public:
  struct functionCall_s {
    std::string name;
    ComGenFunction_t function;
    IComGenPlugin* plugin;
  };

  ComGenPluginApi() = default;
  ~ComGenPluginApi() override;
  ComGenPluginApi(const ComGenPluginApi&) = delete;
  ComGenPluginApi& operator=(const ComGenPluginApi&) = delete;

  // --- what plugins call -----------------------------------------------------
  bool registerPluginFunction(const char* name, ComGenFunction_t function) override;
  ITimelineInstance** getAction(const char* experiment, const char* action, unsigned& count, double start,
                                double end) override;
  std::vector<ITimelineInstance*> getAllActions(double start, double end) override;
  std::vector<ITimelineInstance*> getAllExperimentsActions(const std::string& experiment, double start,
                                                           double end) override;
  std::vector<ITimelineInstance*> findActionInstances(const std::string& experiment, const std::string& action,
                                                      double start, double end) override;
  bool getCountedEventTime(const char* stateLabel, int count, double& time) override;
  double* getEventTimes(const char* stateLabel, unsigned& count, double start, double end) override;
  ITimelineInstance* createActionInstance(const char* experiment, const char* action) override;
  ITimelineInstance* createActionInstance(const std::string& experiment, const std::string& action) override;
  ITimelineInstance* createObservationInstance(const char* experiment, const char* observation) override;
  ITimelineInstance* createObservationInstance(const std::string& experiment,
                                               const std::string& observation) override;
  bool deleteActionInstance(ITimelineInstance* instance) override;
  ITimelineInstance* copyActionInstance(ITimelineInstance* instance) override;
  void log(LogLevel_t level, const char* message) override;
  void log(LogLevel_t level, const std::string& message) override;
  void logInfo(const char* message) override;
  void logInfo(const std::string& message) override;
  void logWarning(const char* message) override;
  void logWarning(const std::string& message) override;
  void logError(const char* message) override;
  void logError(const std::string& message) override;
  void logFatal(const char* message) override;
  void logFatal(const std::string& message) override;
  double getTimelineStartTime() override;
  double getTimelineEndTime() override;
  ITimelineInstance** getObservationInstances(const char* experiment, const char* observation, unsigned& count,
                                              double start, double end) override;
  void getJ2000AsString(double time, char* buffer) override;
  double getJ2000AsDouble(const char* date) override;
  YRKValue* getStateParameter(const char* experiment, const char* parameter) override;
  bool createEventAtTime(const char* event, bool active, double time, int count) override;
  bool getDownlinkValueAtTime(const char* experiment, const char* modeOrModule, const char* state, double& value,
                              const double& time) override;
  IEventInstance* createEventInstance(const char* event, bool active, double time) override;
  std::vector<IEventInstance*> getAllEvents(double start, double end) override;
  IEventInstance** getEventInstances(const char* event, double start, double end, unsigned& count) override;
  std::vector<IEventInstance*> findEventInstances(const std::string& event, double start, double end) override;
  IEventInstance* getCountedEventInstance(const char* event, int count) override;
  bool getEnvParam(const char* parameter, double time, double* values) override;
  IPluginParameters* getPluginParameters() override;
  ISettings* getSettings() override { return &settings; }

  // --- what the input-reader extension calls -------------------------------
  bool addCallbackLibrary(const std::string& library) override;
  // Checks the version of a plugin created from `library` and lets it
  // register; takes the plugin over (deleting it when refused).
  bool addPlugin(const std::string& library, IComGenPlugin* plugin);
  bool getPluginFunc(const std::string& name, uint32_t& index) override;
  // False for an unknown number, after a failure, or when the function said so.
  bool executePluginFunc(uint32_t number, int origin, ITimeline* timeline) override;
  void initialiseEvents() override;
  // Frees every handed-out array and value and the plugin parameters.
  void reset() override;
  void registerEnvironment(IEnv* environment) override { env = environment; }
  std::string getFunctionName(uint32_t number) override;
  std::string getPluginName(uint32_t number) override;

  std::size_t getNrOfHandedOut() const {
    return instanceArrays.size() + timeArrays.size() + values.size() + eventArrays.size();
  }

 private:
  // The instances of `list` in [start, end] of that experiment and label
  // (letter case ignored), in the list's order.
  std::vector<ITimelineInstance*> getInstancesFromName(const std::vector<TimelineEntryInstance*>& list,
                                                       const char* experiment, const char* name, double start,
                                                       double end) const;
  ITimelineInstance** handOut(const std::vector<ITimelineInstance*>& kept, unsigned& count);
  // Negative bounds stand for the input timeline's start and end.
  void boundsOrTimeline(double& start, double& end);

  std::vector<functionCall_s> functions;
  IComGenPlugin* currentPlugin = nullptr;
  std::vector<IComGenPlugin*> plugins;
  ITimeline* currentTimeline = nullptr;
  EventTimeline eventTimeline;
  std::vector<ITimelineInstance**> instanceArrays;
  std::vector<double*> timeArrays;
  std::vector<YRKValue*> values;
  std::vector<IEventInstance**> eventArrays;
  IEnv* env = nullptr;
  std::vector<std::string> libraryNames;
  PluginLogger logger;
  DateHelper dateHelper;
  YRKSettings settings;
  PluginParameters* pluginParameters = nullptr;
};

}  // namespace yrkng
