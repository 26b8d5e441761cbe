#include "YRK/YRKNG/src/PluginApiImpl/ComGenPluginApi.h"

#include <cstring>
#include <stdexcept>

#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ITimeline.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginLibraries.h"

namespace yrkng {

namespace {

template <typename T>
void freeAll(std::vector<T*>& arrays) {
  for (T* array : arrays) delete[] array;
  arrays.clear();
}

}  // namespace

ComGenPluginApi::~ComGenPluginApi() {
  reset();
  for (IComGenPlugin* plugin : plugins) delete plugin;
  plugins.clear();
  unloadPluginLibraries(libraryNames);
}

// --- loading and running -----------------------------------------------------------

bool ComGenPluginApi::addCallbackLibrary(const std::string& library) {
  for (const std::string& name : libraryNames)
    if (name == library) {
      logger.logInfo("Command Generation Library " + library + "  has already been loaded, stopping YRKNG");
      return false;
    }
  IComGenPlugin* plugin = createPlugin<IComGenPlugin>(
      library, "createCGPlugin", "Could not create library instance " + library + " missing a CREATE_CG_LIBRARY macro",
      logger);
  return plugin != nullptr && addPlugin(library, plugin);
}

bool ComGenPluginApi::addPlugin(const std::string& library, IComGenPlugin* plugin) {
  return adoptPlugin(plugin, kComGenPluginVersion, library, static_cast<IComGenPluginApi*>(this), currentPlugin,
                     logger, [this, &library](IComGenPlugin* accepted) {
                       plugins.push_back(accepted);
                       libraryNames.push_back(library);
                     });
}

bool ComGenPluginApi::registerPluginFunction(const char* name, ComGenFunction_t function) {
  const std::string text = name != nullptr ? name : "";
  if (!registeringPlugin(currentPlugin, text, logger)) return false;
  for (const functionCall_s& registered : functions)
    if (registered.name == text) {
      logError("Plugin function " + text + " has already been registered");
      return false;
    }
  functions.push_back(functionCall_s{text, function, currentPlugin});
  return true;
}

bool ComGenPluginApi::getPluginFunc(const std::string& name, uint32_t& index) {
  for (std::size_t i = 0; i < functions.size(); ++i)
    if (functions[i].name == name) {
      index = static_cast<uint32_t>(i);
      return true;
    }
  return false;
}

std::string ComGenPluginApi::getFunctionName(uint32_t number) {
  return number < functions.size() ? functions[number].name : "";
}

std::string ComGenPluginApi::getPluginName(uint32_t number) {
  return number < libraryNames.size() ? libraryNames[number] : "";
}

bool ComGenPluginApi::executePluginFunc(uint32_t number, int origin, ITimeline* timeline) {
  if (number >= functions.size()) return false;
  const functionCall_s& call = functions[number];
  // The timeline is the caller's copy for this pass only: kept afterwards it
  // would point at a freed object.
  currentTimeline = timeline;
  bool result = false;
  try {
    result = (call.plugin->*call.function)(static_cast<CallbackOrigin_e>(origin));
  } catch (const std::exception& error) {
    logError("Critical Failure during plugin " + call.name + " execution: " + error.what());
  }
  currentTimeline = nullptr;
  return result;
}

void ComGenPluginApi::initialiseEvents() { eventTimeline.initialise(); }

void ComGenPluginApi::reset() {
  freeAll(instanceArrays);
  freeAll(timeArrays);
  freeAll(eventArrays);
  for (YRKValue* value : values) delete value;
  values.clear();
  delete pluginParameters;
  pluginParameters = nullptr;
}

IPluginParameters* ComGenPluginApi::getPluginParameters() {
  if (pluginParameters == nullptr) pluginParameters = PluginParameters::fromInputReader();
  return pluginParameters;
}

// --- timeline queries --------------------------------------------------------------

double ComGenPluginApi::getTimelineStartTime() { return IRTimelineStartTime + IRTimelineRefDate; }

double ComGenPluginApi::getTimelineEndTime() { return IRTimelineEndTime + IRTimelineRefDate; }

void ComGenPluginApi::boundsOrTimeline(double& start, double& end) {
  if (start < 0) start = getTimelineStartTime();
  if (end < 0) end = getTimelineEndTime();
}

std::vector<ITimelineInstance*> ComGenPluginApi::getInstancesFromName(const std::vector<TimelineEntryInstance*>& list,
                                                                      const char* experiment, const char* name,
                                                                      double start, double end) const {
  std::vector<ITimelineInstance*> kept;
  if (experiment == nullptr || name == nullptr) return kept;
  for (TimelineEntryInstance* instance : list) {
    const double time = instance->getExecutionTime();
    if (time < start || time > end) continue;
    if (YRKCompareLabels(instance->getExperimentLabel().c_str(), experiment) &&
        YRKCompareLabels(instance->getInstanceLabel().c_str(), name))
      kept.push_back(instance);
  }
  return kept;
}

ITimelineInstance** ComGenPluginApi::handOut(const std::vector<ITimelineInstance*>& kept, unsigned& count) {
  count = static_cast<unsigned>(kept.size());
  if (kept.empty()) return nullptr;
  auto* array = new ITimelineInstance*[kept.size()];
  std::copy(kept.begin(), kept.end(), array);
  instanceArrays.push_back(array);
  return array;
}

ITimelineInstance** ComGenPluginApi::getAction(const char* experiment, const char* action, unsigned& count,
                                               double start, double end) {
  count = 0;
  if (currentTimeline == nullptr) return nullptr;
  boundsOrTimeline(start, end);
  return handOut(getInstancesFromName(currentTimeline->getInstances(ACTION_INSTANCE), experiment, action, start, end),
                 count);
}

ITimelineInstance** ComGenPluginApi::getObservationInstances(const char* experiment, const char* observation,
                                                             unsigned& count, double start, double end) {
  count = 0;
  if (currentTimeline == nullptr) return nullptr;
  return handOut(
      getInstancesFromName(currentTimeline->getInstances(OBSERVATION_INSTANCE), experiment, observation, start, end),
      count);
}

std::vector<ITimelineInstance*> ComGenPluginApi::getAllActions(double start, double end) {
  std::vector<ITimelineInstance*> actions;
  if (currentTimeline == nullptr) return actions;
  boundsOrTimeline(start, end);
  for (TimelineEntryInstance* instance : currentTimeline->getInstances(ACTION_INSTANCE)) {
    const double time = instance->getExecutionTime();
    if (time >= start && time <= end) actions.push_back(instance);
  }
  return actions;
}

std::vector<ITimelineInstance*> ComGenPluginApi::getAllExperimentsActions(const std::string& experiment,
                                                                          double start, double end) {
  std::vector<ITimelineInstance*> actions;
  for (ITimelineInstance* instance : getAllActions(start, end))
    if (instance->getExperimentLabel() == experiment) actions.push_back(instance);
  return actions;
}

std::vector<ITimelineInstance*> ComGenPluginApi::findActionInstances(const std::string& experiment,
                                                                     const std::string& action, double start,
                                                                     double end) {
  unsigned count = 0;
  ITimelineInstance** array = getAction(experiment.c_str(), action.c_str(), count, start, end);
  std::vector<ITimelineInstance*> found;
  for (unsigned i = 0; i < count; ++i)
    if (array[i] != nullptr) found.push_back(array[i]);
  return found;
}

// --- creation and removal ----------------------------------------------------------

ITimelineInstance* ComGenPluginApi::createActionInstance(const char* experiment, const char* action) {
  if (currentTimeline == nullptr || experiment == nullptr || action == nullptr) return nullptr;
  return currentTimeline->createTimelineInstance(ACTION_INSTANCE, experiment, action);
}

ITimelineInstance* ComGenPluginApi::createActionInstance(const std::string& experiment, const std::string& action) {
  return createActionInstance(experiment.c_str(), action.c_str());
}

ITimelineInstance* ComGenPluginApi::createObservationInstance(const char* experiment, const char* observation) {
  if (currentTimeline == nullptr || experiment == nullptr || observation == nullptr) return nullptr;
  return currentTimeline->createTimelineInstance(OBSERVATION_INSTANCE, experiment, observation);
}

ITimelineInstance* ComGenPluginApi::createObservationInstance(const std::string& experiment,
                                                              const std::string& observation) {
  return createObservationInstance(experiment.c_str(), observation.c_str());
}

bool ComGenPluginApi::deleteActionInstance(ITimelineInstance* instance) {
  return currentTimeline != nullptr && currentTimeline->removeTimelineInstance(instance);
}

ITimelineInstance* ComGenPluginApi::copyActionInstance(ITimelineInstance* instance) {
  return currentTimeline != nullptr ? currentTimeline->copyTimelineInstance(instance) : nullptr;
}

// --- messages and dates ------------------------------------------------------------

void ComGenPluginApi::log(LogLevel_t level, const char* message) {
  if (message != nullptr) log(level, std::string(message));
}

void ComGenPluginApi::log(LogLevel_t level, const std::string& message) {
  switch (level) {
    case LOG_INFO: logInfo(message); break;
    case LOG_WARNING: logWarning(message); break;
    case LOG_ERROR: logError(message); break;
    case LOG_FATAL: logFatal(message); break;
    default: break;  // debug and unknown levels are not shown
  }
}

void ComGenPluginApi::logInfo(const char* message) { logger.logInfo(message); }
void ComGenPluginApi::logInfo(const std::string& message) { logger.logInfo(message); }
void ComGenPluginApi::logWarning(const char* message) { logger.logWarning(message); }
void ComGenPluginApi::logWarning(const std::string& message) { logger.logWarning(message); }
void ComGenPluginApi::logError(const char* message) { logger.logError(message); }
void ComGenPluginApi::logError(const std::string& message) { logger.logError(message); }
void ComGenPluginApi::logFatal(const char* message) { logger.logFatal(message); }
void ComGenPluginApi::logFatal(const std::string& message) { logger.logFatal(message); }

void ComGenPluginApi::getJ2000AsString(double time, char* buffer) {
  if (buffer == nullptr) return;
  const std::string date = dateHelper.secondsToDate(time);
  std::memcpy(buffer, date.c_str(), date.size() + 1);
}

double ComGenPluginApi::getJ2000AsDouble(const char* date) {
  return date != nullptr ? dateHelper.dateToSeconds(date) : -1.0;
}

}  // namespace yrkng
