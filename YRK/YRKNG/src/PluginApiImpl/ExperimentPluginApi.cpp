#include "YRK/YRKNG/src/PluginApiImpl/ExperimentPluginApi.h"

#include <stdexcept>

#include "YRK/YRKNG/src/CommandGeneration/ITimeline.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/PluginApiImpl/ExpTimelineEntry.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginLibraries.h"

namespace yrkng {

namespace {

// Sets the pointers a running function works on and clears them when the
// call ends, also by an exception: kept after the call they would point at
// instances and timelines the extension frees later.
class CallbackScope {
 public:
  CallbackScope(TimelineEntryInstance*& instanceSlot, ITimeline*& timelineSlot, TimelineEntryInstance* instance,
                ITimeline* timeline)
      : instanceRef(instanceSlot), timelineRef(timelineSlot) {
    instanceRef = instance;
    timelineRef = timeline;
  }
  ~CallbackScope() {
    instanceRef = nullptr;
    timelineRef = nullptr;
  }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

 private:
  TimelineEntryInstance*& instanceRef;
  ITimeline*& timelineRef;
};

}  // namespace

ExperimentPluginApi::~ExperimentPluginApi() {
  delete pluginParameters;
  for (IExperimentPlugin* plugin : plugins) delete plugin;
  plugins.clear();
  unloadPluginLibraries(std::vector<std::string>(loadedLibraries.begin(), loadedLibraries.end()));
  timelineFunctions.clear();
  ptrFunctions.clear();
}

// --- loading -------------------------------------------------------------------

bool ExperimentPluginApi::loadLibrary(const std::string& experiment, const std::string& library) {
  if (isLibraryLoaded(library)) {
    logger.logError("Command Generation Library " + library + " has already been loaded, stopping YRKNG");
    return false;
  }
  IExperimentPlugin* plugin = createPlugin<IExperimentPlugin>(
      library, "createExpPlugin", "Could not create library instance " + library + ", missing a CREATE_LIBRARY macro",
      logger);
  if (plugin == nullptr) return false;
  // Its functions are registered for the experiment of its line.
  currentExperiment = experiment;
  return adoptPlugin(plugin, kExperimentPluginVersion, library, static_cast<IExperimentPluginApi*>(this),
                     currentPlugin, logger, [this, &library](IExperimentPlugin* accepted) {
                       plugins.push_back(accepted);
                       loadedLibraries.insert(library);
                     });
}

bool ExperimentPluginApi::registerPluginTimelineFunction(const std::string& name, ExpTimelineFunction_t function) {
  if (!registeringPlugin(currentPlugin, name, logger)) return false;
  const Key_t key = generateKey(currentExperiment, name);
  if (timelineFunctions.count(key) != 0) {
    logger.logError("Plugin timeline function " + name + " has already been registered");
    return false;
  }
  timelineFunctions[key] = functionTimelineCall_s{name, function, currentPlugin};
  return true;
}

bool ExperimentPluginApi::registerPluginPTRFunction(const std::string& name, ExpPTRFunction_t function) {
  if (!registeringPlugin(currentPlugin, name, logger)) return false;
  const Key_t key = generateKey(currentExperiment, name);
  if (ptrFunctions.count(key) != 0) {
    logger.logError("Plugin PTR function " + name + " has already been registered");
    return false;
  }
  ptrFunctions[key] = functionPTRCall_s{name, function, currentPlugin};
  return true;
}

bool ExperimentPluginApi::isTimelineFunctionRegistered(const std::string& experiment, const std::string& function) {
  return timelineFunctions.count(generateKey(experiment, function)) != 0;
}

bool ExperimentPluginApi::isPTRFunctionRegistered(const std::string& experiment, const std::string& function) {
  return ptrFunctions.count(generateKey(experiment, function)) != 0;
}

void ExperimentPluginApi::finaliseExperimentPlugins() {
  for (IExperimentPlugin* plugin : plugins)
    if (plugin != nullptr) plugin->finalise();
}

// --- calls -----------------------------------------------------------------------

template <typename Call>
auto ExperimentPluginApi::runCallback(const std::string& function, TimelineEntryInstance* instance,
                                      ITimeline* timeline, Call call) {
  CallbackScope scope(currentInstance, currentTimeline, instance, timeline);
  try {
    return call();
  } catch (const abort_simulation& error) {
    const std::string text = "Simulation aborted in plugin " + function + " execution: " + error.what();
    logger.logError(text);
    throw abort_simulation(text);
  }
}

bool ExperimentPluginApi::callTimelineCallbacks(const std::string& experiment, const std::string& function,
                                                TimelineEntryInstance* instance, ITimeline* timeline) {
  try {
    return runCallback(function, instance, timeline, [&] {
      const functionTimelineCall_s& record = timelineFunctions.at(generateKey(experiment, function));
      return (record.plugin->*record.function)();
    });
  } catch (const abort_simulation&) {
    throw;
  } catch (const std::exception& error) {
    logger.logError("Critical Failure during plugin " + function + " timeline execution: " + error.what());
    return false;
  }
}

std::string ExperimentPluginApi::callPTRCallbacks(const std::string& experiment, const std::string& function,
                                                  TimelineEntryInstance* instance) {
  try {
    return runCallback(function, instance, nullptr, [&] {
      const functionPTRCall_s& record = ptrFunctions.at(generateKey(experiment, function));
      return (record.plugin->*record.function)();
    });
  } catch (const abort_simulation&) {
    throw;
  } catch (const std::exception& error) {
    logger.logError("Critical Failure during plugin " + function + " PTR execution: " + error.what());
    return "";
  }
}

// --- questions of a running function ---------------------------------------------

TimelineEntryInstance* ExperimentPluginApi::instanceFor(const char* operation) const {
  if (currentInstance == nullptr)
    logger.logError(std::string(operation) + " call not allowed outside a plugin function.");
  return currentInstance;
}

std::string ExperimentPluginApi::getInstanceLabel() {
  TimelineEntryInstance* instance = instanceFor("getInstanceLabel");
  return instance != nullptr ? instance->getInstanceLabel() : "";
}

std::string ExperimentPluginApi::getExperimentLabel() {
  TimelineEntryInstance* instance = instanceFor("getExperimentLabel");
  return instance != nullptr ? instance->getExperimentLabel() : "";
}

double ExperimentPluginApi::getStartTime() {
  TimelineEntryInstance* instance = instanceFor("getStartTime");
  return instance != nullptr ? instance->getExecutionTime() : 0.0;
}

double ExperimentPluginApi::getEndTime() {
  TimelineEntryInstance* instance = instanceFor("getEndTime");
  return instance != nullptr ? instance->getExecutionTime() + instance->getDuration() : 0.0;
}

IExpParam* ExperimentPluginApi::getParameter(const std::string& name) {
  TimelineEntryInstance* instance = instanceFor("getParameter");
  if (instance == nullptr) return nullptr;
  const YRKValue* value = instance->getParameter(name.c_str());
  return value != nullptr ? new ExperimentParameter(name, *value) : nullptr;
}

std::vector<IExpParam*> ExperimentPluginApi::getParameters() {
  std::vector<IExpParam*> parameters;
  TimelineEntryInstance* instance = instanceFor("getParameters");
  if (instance == nullptr) return parameters;
  for (const auto& [name, value] : instance->getParameters())
    if (value != nullptr) parameters.push_back(new ExperimentParameter(name, *value));
  return parameters;
}

TimelineInstanceType_e ExperimentPluginApi::toTimelineEntryType(int type) {
  if (type == ET_ACTIVITY) return ACTIVITY_INSTANCE;
  if (type == ET_ACTION) return ACTION_INSTANCE;
  return TIMELINE_ENTRY_INSTANCE;
}

IExpTimelineEntry* ExperimentPluginApi::insertTimelineEntry(ExpTimelineEntryType_e type, const std::string& name,
                                                            double time, double) {
  if (currentTimeline == nullptr || currentInstance == nullptr) {
    logger.logError("insertTimelineEntry call not allowed from within this plugin function.");
    return nullptr;
  }
  if (type != ET_ACTIVITY && type != ET_ACTION) {
    logger.logError("Experiment type not allowed. Only ACTION or ACTIVITY types are allowed.");
    return nullptr;
  }
  const TimelineInstanceType_e parentType = currentInstance->getInstanceType();
  if (type == ET_ACTION && parentType >= ACTION_INSTANCE) {
    logger.logError("Insert time line entry ACTION not allowed. Parent time line entry is an ACTION type or lower.");
    return nullptr;
  }
  if (type == ET_ACTIVITY && parentType >= ACTIVITY_INSTANCE) {
    logger.logError(
        "Insert time line entry ACTIVITY not allowed. Parent time line entry is an ACTIVITY type or lower.");
    return nullptr;
  }
  ITimelineInstance* entry =
      currentTimeline->createTimelineInstance(toTimelineEntryType(type), getExperimentLabel(), name);
  if (entry == nullptr) return nullptr;
  // The instance reports a time outside the timeline itself.
  entry->setExecutionTime(time);
  return new ExpTimelineEntry(entry);
}

IPluginParameters* ExperimentPluginApi::getPluginParameters() {
  if (pluginParameters == nullptr) pluginParameters = PluginParameters::fromInputReader();
  return pluginParameters;
}

void ExperimentPluginApi::abortSimulation(const std::string& reason) { throw abort_simulation(reason); }

}  // namespace yrkng
