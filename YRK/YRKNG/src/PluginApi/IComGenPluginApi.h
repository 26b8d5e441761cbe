#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/PluginApi/ITimelineInstance.h"
#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/Core/ILogger.h"
#include "YRK/YRKNG/src/PluginApi/IEventInstance.h"
#include "YRK/YRKNG/src/PluginApi/IPluginHelpers.h"
#include "YRK/YRKNG/src/PluginApi/PluginVersion.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

// The commanding plugin interface as plugin libraries see it. A library
// exports `extern "C" yrkng::IComGenPlugin* createCGPlugin()`; its object
// reports kComGenPluginVersion and, inside registerApi, registers named
// member functions that work on a whole timeline. Times are absolute seconds.
// Arrays returned with a count stay the interface's until the end of the
// modification pass; vectors are the plugin's; instances belong to their
// timelines. The order of the virtual operations binds plugin libraries:
// never reorder, insert or remove one.

namespace yrkng {

class IComGenPluginApi;

class IComGenPlugin {
 public:
  virtual ~IComGenPlugin() = default;
  virtual void registerApi(IComGenPluginApi* api) = 0;
  virtual std::uint32_t getApiVersion() = 0;
};

// Why a plugin function is called: the timeline modification pass passes 1.
enum CallbackOrigin_e { CO_UNDEFINED = 0, CO_TIMELINE_MODIFICATION = 1 };

// A plugin function: false when the user stopped the execution.
typedef bool (IComGenPlugin::*ComGenFunction_t)(CallbackOrigin_e origin);

class IComGenPluginApi {
 public:
  virtual ~IComGenPluginApi() = default;
  virtual bool registerPluginFunction(const char* name, ComGenFunction_t function) = 0;
  // A negative start or end stands for the timeline's.
  virtual ITimelineInstance** getAction(const char* experiment, const char* action, unsigned& count, double start,
                                        double end) = 0;
  virtual std::vector<ITimelineInstance*> getAllActions(double start, double end) = 0;
  virtual std::vector<ITimelineInstance*> getAllExperimentsActions(const std::string& experiment, double start,
                                                                   double end) = 0;
  virtual std::vector<ITimelineInstance*> findActionInstances(const std::string& experiment,
                                                              const std::string& action, double start,
                                                              double end) = 0;
  virtual bool getCountedEventTime(const char* stateLabel, int count, double& time) = 0;
  virtual double* getEventTimes(const char* stateLabel, unsigned& count, double start, double end) = 0;
  virtual ITimelineInstance* createActionInstance(const char* experiment, const char* action) = 0;
  virtual ITimelineInstance* createActionInstance(const std::string& experiment, const std::string& action) = 0;
  virtual ITimelineInstance* createObservationInstance(const char* experiment, const char* observation) = 0;
  virtual ITimelineInstance* createObservationInstance(const std::string& experiment,
                                                       const std::string& observation) = 0;
  virtual bool deleteActionInstance(ITimelineInstance* instance) = 0;
  virtual ITimelineInstance* copyActionInstance(ITimelineInstance* instance) = 0;
  virtual void log(LogLevel_t level, const char* message) = 0;
  virtual void log(LogLevel_t level, const std::string& message) = 0;
  virtual void logInfo(const char* message) = 0;
  virtual void logInfo(const std::string& message) = 0;
  virtual void logWarning(const char* message) = 0;
  virtual void logWarning(const std::string& message) = 0;
  virtual void logError(const char* message) = 0;
  virtual void logError(const std::string& message) = 0;
  virtual void logFatal(const char* message) = 0;
  virtual void logFatal(const std::string& message) = 0;
  virtual double getTimelineStartTime() = 0;
  virtual double getTimelineEndTime() = 0;
  // Negative bounds are taken as they are here.
  virtual ITimelineInstance** getObservationInstances(const char* experiment, const char* observation,
                                                      unsigned& count, double start, double end) = 0;
  virtual void getJ2000AsString(double time, char* buffer) = 0;
  // -1 for no text.
  virtual double getJ2000AsDouble(const char* date) = 0;
  virtual YRKValue* getStateParameter(const char* experiment, const char* parameter) = 0;
  virtual bool createEventAtTime(const char* event, bool active, double time, int count) = 0;
  // `state` null: the mode `modeOrModule`; else that module's state.
  virtual bool getDownlinkValueAtTime(const char* experiment, const char* modeOrModule, const char* state,
                                      double& value, const double& time) = 0;
  virtual IEventInstance* createEventInstance(const char* event, bool active, double time) = 0;
  virtual std::vector<IEventInstance*> getAllEvents(double start, double end) = 0;
  virtual IEventInstance** getEventInstances(const char* event, double start, double end, unsigned& count) = 0;
  virtual std::vector<IEventInstance*> findEventInstances(const std::string& event, double start, double end) = 0;
  virtual IEventInstance* getCountedEventInstance(const char* event, int count) = 0;
  virtual bool getEnvParam(const char* parameter, double time, double* values) = 0;
  virtual IPluginParameters* getPluginParameters() = 0;
  virtual ISettings* getSettings() = 0;
};

}  // namespace yrkng
