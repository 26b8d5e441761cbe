#pragma once

#include <cstdint>
#include <string>

#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/Core/ILogger.h"
#include "YRK/YRKNG/src/PluginApi/IPluginHelpers.h"
#include "YRK/YRKNG/src/PluginApi/PluginTypes.h"
#include "YRK/YRKNG/src/PluginApi/PluginVersion.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

// The simulation plugin interface as plugin libraries see it. A library
// exports `extern "C" yrkng::IPlugin* create()`; its object reports
// kSimulationPluginVersion from getApiVersion and registers, inside
// initialise, member functions of its own class as triggers together with the
// inputs they read and the outputs they write. The order of the virtual
// operations of both classes binds plugin libraries: never reorder, insert or
// remove one.

namespace yrkng {

class IPluginApi;

// The object a simulation plugin library creates.
class IPlugin {
 public:
  virtual void initialise(IPluginApi* api) = 0;
  virtual void notifySimulationStart() = 0;
  virtual void notifySimulationEnd() = 0;
  virtual ~IPlugin() = default;
  virtual std::uint32_t getApiVersion() = 0;
};

// A trigger function: a member function of the plugin's class, called with the
// trigger number; its result is ignored.
typedef std::uint32_t (IPlugin::*PluginTriggerFunction_t)(std::uint32_t trigger);

// What a simulation plugin calls. Registrations return the trigger number (1,
// 2, ... in registration order; 0 when nothing was registered); values come
// back as YRKValue pointers that stay the engine's for the whole run.
class IPluginApi {
 public:
  virtual ~IPluginApi() = default;
  virtual std::uint32_t registerCyclicTrigger(PluginTriggerFunction_t function, TriggerType_t type,
                                              const char* element, double cycle, double delay) = 0;
  virtual std::uint32_t registerTrigger(PluginTriggerFunction_t function, TriggerType_t type, const char* element,
                                        double delay) = 0;
  virtual std::uint32_t registerEventCountTrigger(PluginTriggerFunction_t function, TriggerType_t type,
                                                  const char* element, unsigned count, double delay) = 0;
  virtual std::uint32_t registerExternalCyclicTrigger(PluginTriggerFunction_t function, TriggerType_t type,
                                                      const char* element, const char* experiment, double cycle,
                                                      double delay) = 0;
  virtual std::uint32_t registerExternalTrigger(PluginTriggerFunction_t function, TriggerType_t type,
                                                const char* element, const char* experiment, double delay) = 0;
  virtual YRKValue* registerInputParameter(const unsigned& trigger, InputParmType_t kind, DataType_t type,
                                           const char* element, unsigned size) = 0;
  virtual YRKValue* registerExternalInputParameter(const unsigned& trigger, InputParmType_t kind, DataType_t type,
                                                   const char* experiment, const char* element, unsigned size) = 0;
  virtual bool addExistingInputParam(unsigned trigger, YRKValue* input) = 0;
  virtual YRKValue* registerOutputValue(const unsigned& trigger, ResourceType_t resource, ResourceLevel_t level,
                                        const char* module, const char* dataFlow) = 0;
  virtual YRKValue* registerExternalOutputValue(const unsigned& trigger, const char* experiment,
                                                ResourceType_t resource, ResourceLevel_t level, const char* module,
                                                const char* dataFlow) = 0;
  virtual YRKValue* registerOutputUpdate(const unsigned& trigger, OutputUpdate_t update, const char* label) = 0;
  virtual YRKValue* registerExternalOutputUpdate(const unsigned& trigger, OutputUpdate_t update,
                                                 const char* experiment, const char* label) = 0;
  virtual double getSimTime() const = 0;
  virtual double getAbsoluteTimeJ2000() const = 0;
  virtual bool getOrbitTimingJ2000(int orbit, double* start, double* end) const = 0;
  virtual int getCurrentOrbitNumber() const = 0;
  virtual bool setDataStorePriority(const char* experiment, const char* store, unsigned priority) = 0;
  virtual bool setVCDataStorePriority(const char* experiment, const char* channel, const char* store,
                                      unsigned priority) = 0;
  virtual bool setVCFileTransferListStore(const char* experiment, const char* channel, const char* store,
                                          const double& amount) = 0;
  virtual bool removeVCDataStore(const char* experiment, const char* channel, const char* store) = 0;
  virtual bool setVirtualChannelEnableStatus(const char* experiment, const char* channel, const bool& enabled) = 0;
  virtual bool getDataStorePriority(const char* experiment, const char* store, unsigned& priority) = 0;
  virtual bool getDataStoreFillState(const char* experiment, const char* store, double& fill) = 0;
  virtual bool getDataStoreAccumState(const char* experiment, const char* store, double& accumulated) = 0;
  virtual bool setDataStoreFillState(const char* experiment, const char* store, double& fill) = 0;
  virtual void deactivateTrigger(const unsigned& hookId) = 0;
  virtual void deactivateConstraintForcing(const unsigned& trigger, YRKValue* value) = 0;
  virtual void log(LogLevel_t level, const char* text) const = 0;
  virtual void log(LogLevel_t level, const std::string& text) const = 0;
  virtual void logDebug(const char* text) const = 0;
  virtual void logDebug(const std::string& text) const = 0;
  virtual void logInfo(const char* text) const = 0;
  virtual void logInfo(const std::string& text) const = 0;
  virtual void logWarning(const char* text) const = 0;
  virtual void logWarning(const std::string& text) const = 0;
  virtual void logError(const char* text) const = 0;
  virtual void logError(const std::string& text) const = 0;
  virtual void logFatal(const char* text) const = 0;
  virtual void logFatal(const std::string& text) const = 0;
  virtual YRKValue* getSPInitialValue(const char* experiment, const char* parameter, DataType_t type) = 0;
  virtual YRKValue* getYRKConfigValue(const char* key) = 0;
  virtual IPluginParameters* getPluginParameters() const = 0;
  // Stops the run with the reason; does not return. The engine raises its
  // own abort_simulation here, so its handlers catch it whatever C++ runtime
  // the plugin was built with (a plugin's own throw of one is matched only
  // where the plugin and the library share the type's identity: not on macOS).
  virtual void abortSimulation(const std::string& reason) = 0;
};

}  // namespace yrkng
