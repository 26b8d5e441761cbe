#include "YRK/YRKNG/src/PluginApiImpl/PluginApiImpl.h"

#include <cstdio>
#include <stdexcept>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginLibraries.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"
#include "YRK/YRKNG/src/PluginApiImpl/Trigger.h"

namespace yrkng {

namespace {

typedef IPlugin* (*PluginFactory_t)();

std::string formatted(const char* format, const char* first, const char* second = "", const char* third = "") {
  char text[1280];
  std::snprintf(text, sizeof text, format, first, second, third);
  return text;
}

// Calls `notify` on every plugin; an abort becomes an abort with `prefix`.
template <typename Notify>
void notifyAll(const std::vector<IPlugin*>& plugins, const PluginApiImpl& api, const char* prefix, Notify notify) {
  for (IPlugin* plugin : plugins) {
    try {
      notify(plugin);
    } catch (const abort_simulation& error) {
      const std::string text = prefix + std::string(error.what());
      api.logError(text);
      throw abort_simulation(text);
    }
  }
}

}  // namespace

// --- hooks -------------------------------------------------------------------

int YRKNG_callback(unsigned hookId, void* data) {
  PluginApiImpl::Instance()->YRK_callback(hookId, data);
  return 1;
}

int YRKNG_functionPtr(unsigned kind) {
  if (kind == 2) return PluginApiImpl::Instance()->preTEStep();
  if (kind == 3) return PluginApiImpl::Instance()->postTEStep();
  return 0;
}

int deactivationFunction(unsigned hookId, void*) {
  PluginApiImpl::Instance()->deactivateTrigger(hookId);
  return 1;
}

// The hooks reach the object through the singleton holder, so they stay
// installed after the object is destroyed: a later call makes a new one.
PluginApiImpl::PluginApiImpl() {
  YRKNG_PluginAPI = YRKNG_callback;
  yrkngFunctionPtr = YRKNG_functionPtr;
  YRKNG_DeactivationPtr = deactivationFunction;
}

// Plugins first: their destructors may still use the triggers and values they
// were handed. Then the values and triggers, then the libraries.
PluginApiImpl::~PluginApiImpl() {
  for (IPlugin* plugin : plugins) delete plugin;
  plugins.clear();
  for (YRKInput* input : inputs) delete input;
  inputs.clear();
  for (YRKOutput* output : outputs) delete output;
  outputs.clear();
  for (YRKOutputItem* item : outputItems) delete item;
  outputItems.clear();
  for (Trigger* trigger : triggers) delete trigger;
  triggers.clear();
  for (YRKValueImpl* value : initialValues) delete value;
  for (YRKValueImpl* value : configValues) delete value;
  delete pluginParameters;
  unloadPluginLibraries(libraryNames);
}

int PluginApiImpl::YRK_callback(unsigned hookId, void* data) {
  // Copied first: a plugin function may register nothing now, but the range
  // must not be walked while the map could change under it.
  std::vector<std::uint32_t> numbers;
  const auto range = triggerIds.equal_range(hookId);
  for (auto entry = range.first; entry != range.second; ++entry) numbers.push_back(entry->second);
  for (std::uint32_t number : numbers) triggers[number - 1]->trigger(data);
  return 1;
}

int PluginApiImpl::preTEStep() { return 1; }

int PluginApiImpl::postTEStep() {
  for (std::size_t i = 0; i < triggers.size(); ++i) triggers[i]->processPost();
  for (std::size_t i = 0; i < triggers.size(); ++i) triggers[i]->resetParams();
  return 1;
}

void PluginApiImpl::deactivateTrigger(const unsigned& hookId) {
  const auto range = triggerIds.equal_range(hookId);
  for (auto entry = range.first; entry != range.second; ++entry) triggers[entry->second - 1]->deactivateTrigger();
}

Trigger* PluginApiImpl::getTrigger(unsigned number) const {
  return number >= 1 && number <= triggers.size() ? triggers[number - 1] : nullptr;
}

// --- libraries -----------------------------------------------------------------

void PluginApiImpl::initialiseLibraries() {
  if (!enablePlugins || librariesInitialised) return;
  for (int i = 0; i < DRGetNrOfExperiments(); ++i) {
    const DRExperiment_t* experiment = DRGetExperiment(i);
    if (experiment == nullptr || experiment->library[0] == '\0') continue;
    loadLibrary(experiment->label, experiment->library);
  }
  librariesInitialised = true;
}

void PluginApiImpl::loadLibrary(const char* experiment, const std::string& library) {
  bool opened = false;
  PluginFactory_t factory = reinterpret_cast<PluginFactory_t>(findPluginFactory(library, "create", opened));
  if (!opened) throw std::runtime_error("Could not load library " + library);
  IPlugin* plugin = factory != nullptr ? factory() : nullptr;
  if (plugin == nullptr) throw std::runtime_error("Could not create libraryPtr in library " + library);
  initialisePlugin(experiment, library, plugin);
}

void PluginApiImpl::initialisePlugin(const std::string& experiment, const std::string& library, IPlugin* plugin) {
  const std::uint32_t version = plugin->getApiVersion();
  if (version != kSimulationPluginVersion) {
    // The object is not kept, so it is deleted here rather than leaked.
    delete plugin;
    throw std::runtime_error(formatted("Invalid API Version %s used to compile library in experiment %s, expected %s",
                                       pluginVersionText(version).c_str(), experiment.c_str(),
                                       pluginVersionText(kSimulationPluginVersion).c_str()));
  }
  currentExperiment = experiment;
  currentLibrary = library;
  currentPlugin = plugin;
  try {
    plugin->initialise(this);
  } catch (const std::exception& error) {
    const std::string text = std::string(error.what()) + ". During the initialization of " + library;
    logError(text);
    // The plugin may have registered triggers on itself before it failed:
    // it is kept, like the plugins before it, and deleted with this object.
    plugins.push_back(plugin);
    throw abort_simulation(text);
  }
  plugins.push_back(plugin);
  libraryNames.push_back(library);
}

void PluginApiImpl::notifySimulationStart() {
  notifyAll(plugins, *this, "Simulation aborted during simulation start function. Reason: ",
            [](IPlugin* plugin) { plugin->notifySimulationStart(); });
}

void PluginApiImpl::notifySimulationEnd() {
  for (Trigger* trigger : triggers) trigger->reset();
  notifyAll(plugins, *this, "Simulation aborted during simulation end function. Reason: ",
            [](IPlugin* plugin) { plugin->notifySimulationEnd(); });
}

// --- signals -------------------------------------------------------------------

void PluginApiImpl::triggerSignal(int type, const std::string& value) {
  if (type == TT_EXTERNAL) {
    if (externalTriggerId != 0) YRK_callback(externalTriggerId, nullptr);
    return;
  }
  if (type != TT_VC_DOWNLINK_START) return;
  // Exact comparison: the signal carries the channel's own name.
  const std::vector<std::pair<std::uint32_t, std::string>> pairs = vcTriggerIds;
  for (const auto& [id, label] : pairs)
    if (label == value) YRK_callback(id, nullptr);
}

void PluginApiImpl::triggerSignal(TriggerType_t type, YRKValue& value) {
  triggerSignal(static_cast<int>(type), type == TT_VC_DOWNLINK_START ? std::string(value.getString()) : std::string());
}

// --- logging -------------------------------------------------------------------

void PluginApiImpl::attachExtLogger(ILogger* logger) { extLoggers.push_back(logger); }

void PluginApiImpl::log(LogLevel_t level, const std::string& text) const {
  const int severity = level >= LOG_DEBUG && level <= LOG_FATAL ? static_cast<int>(level) + 1 : 0;
  if (!librariesInitialised) {
    DRReportErrorString(severity, 0, "%s ", text.c_str());
    return;
  }
  if (extLoggers.empty()) {
    char simulationTime[88] = "";
    YRKFormatTimeValue(YRK_TIME_FORMAT_ITL, 1, 0, simulationTime, TECurrentDateTime - IRGetTimelineRefDate());
    TEReportErrorString2(severity, "%s %s", simulationTime, text.c_str());
    return;
  }
  for (ILogger* logger : extLoggers) logger->writeMessage(level, text.c_str(), true, TECurrentDateTime);
}

void PluginApiImpl::log(LogLevel_t level, const char* text) const {
  if (text != nullptr) log(level, std::string(text));
}
void PluginApiImpl::logDebug(const char* text) const { log(LOG_DEBUG, text); }
void PluginApiImpl::logDebug(const std::string& text) const { log(LOG_DEBUG, text); }
void PluginApiImpl::logInfo(const char* text) const { log(LOG_INFO, text); }
void PluginApiImpl::logInfo(const std::string& text) const { log(LOG_INFO, text); }
void PluginApiImpl::logWarning(const char* text) const { log(LOG_WARNING, text); }
void PluginApiImpl::logWarning(const std::string& text) const { log(LOG_WARNING, text); }
void PluginApiImpl::logError(const char* text) const { log(LOG_ERROR, text); }
void PluginApiImpl::logError(const std::string& text) const { log(LOG_ERROR, text); }
void PluginApiImpl::logFatal(const char* text) const { log(LOG_FATAL, text); }
void PluginApiImpl::logFatal(const std::string& text) const { log(LOG_FATAL, text); }

void PluginApiImpl::abortSimulation(const std::string& reason) { throw abort_simulation(reason); }

}  // namespace yrkng
