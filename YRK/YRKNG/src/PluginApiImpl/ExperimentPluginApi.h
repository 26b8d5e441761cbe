#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/IExperimentPlugins.h"
#include "YRK/YRKNG/src/PluginApi/TimelineTypes.h"
#include "YRK/YRKNG/src/PluginApi/IExperimentPluginApi.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"

namespace yrkng {

// The engine side of the experiment plugin interface. It loads one plugin
// library per experiment ("createExpPlugin", version v1.0.0r9), keeps the
// timeline and PTR functions each plugin registers under (experiment,
// function), and runs them for the input-reader extension while it expands
// observations and activities. The instance and timeline a function works on
// are set only while the engine runs it: outside a call the getters and
// insertTimelineEntry refuse instead of reaching freed objects.
class ExperimentPluginApi : public IExperimentPluginApi, public IExperimentPlugins {
 public:
  typedef std::pair<std::string, std::string> Key_t;

  struct functionTimelineCall_s {
    std::string name;
    ExpTimelineFunction_t function;
    IExperimentPlugin* plugin;
  };
  struct functionPTRCall_s {
    std::string name;
    ExpPTRFunction_t function;
    IExperimentPlugin* plugin;
  };

  ExperimentPluginApi() = default;
  ~ExperimentPluginApi() override;
  ExperimentPluginApi(const ExperimentPluginApi&) = delete;
  ExperimentPluginApi& operator=(const ExperimentPluginApi&) = delete;

  // --- what plugins call -----------------------------------------------------
  bool registerPluginTimelineFunction(const std::string& name, ExpTimelineFunction_t function) override;
  bool registerPluginPTRFunction(const std::string& name, ExpPTRFunction_t function) override;
  std::string getInstanceLabel() override;
  std::string getExperimentLabel() override;
  double getStartTime() override;
  double getEndTime() override;
  IExpParam* getParameter(const std::string& name) override;
  std::vector<IExpParam*> getParameters() override;
  IExpTimelineEntry* insertTimelineEntry(ExpTimelineEntryType_e type, const std::string& name, double time,
                                         double unused) override;
  IPluginLogger* getLogger() override { return &logger; }
  IDateHelper* getDateHelper() override { return &dateHelper; }
  IPluginParameters* getPluginParameters() override;
  ISettings* getSettings() override { return &settings; }
  [[noreturn]] void abortSimulation(const std::string& reason) override;

  // --- what the input-reader extension calls -------------------------------
  bool loadLibrary(const std::string& experiment, const std::string& library) override;
  bool isTimelineFunctionRegistered(const std::string& experiment, const std::string& function) override;
  bool isPTRFunctionRegistered(const std::string& experiment, const std::string& function) override;
  // False after the function failed or answered false; an abort_simulation of
  // the plugin comes back as one naming the function.
  bool callTimelineCallbacks(const std::string& experiment, const std::string& function,
                             TimelineEntryInstance* instance, ITimeline* timeline) override;
  // Empty after a failure. No timeline is set, so nothing can be inserted.
  std::string callPTRCallbacks(const std::string& experiment, const std::string& function,
                               TimelineEntryInstance* instance) override;
  void finaliseExperimentPlugins() override;

  bool isLibraryLoaded(const std::string& library) const { return loadedLibraries.count(library) != 0; }
  static Key_t generateKey(const std::string& experiment, const std::string& function) {
    return Key_t(experiment, function);
  }
  // Activity 0 -> instance type 2, action 1 -> 3, anything else -> 0.
  static TimelineInstanceType_e toTimelineEntryType(int type);

 private:
  // The current instance, after an error naming `operation` when no function runs.
  TimelineEntryInstance* instanceFor(const char* operation) const;
  // Runs `call` with the instance and timeline set, clearing both afterwards
  // however it ends; an abort of the plugin is logged and thrown again.
  template <typename Call>
  auto runCallback(const std::string& function, TimelineEntryInstance* instance, ITimeline* timeline, Call call);

  std::map<Key_t, functionTimelineCall_s> timelineFunctions;
  std::map<Key_t, functionPTRCall_s> ptrFunctions;
  ITimeline* currentTimeline = nullptr;
  TimelineEntryInstance* currentInstance = nullptr;
  IExperimentPlugin* currentPlugin = nullptr;
  std::string currentExperiment;
  std::vector<IExperimentPlugin*> plugins;
  std::set<std::string> loadedLibraries;
  PluginLogger logger;
  DateHelper dateHelper;
  YRKSettings settings;
  PluginParameters* pluginParameters = nullptr;
};

}  // namespace yrkng
