#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/PluginApi/IPluginHelpers.h"
#include "YRK/YRKNG/src/PluginApi/PluginVersion.h"

// The experiment plugin interface as plugin libraries see it. A library
// exports `extern "C" yrkng::IExperimentPlugin* createExpPlugin()`; its object
// reports kExperimentPluginVersion and, inside registerApi, registers member
// functions of its own class that the engine calls while it expands the
// experiment's observations and activities. The order of the virtual
// operations of both classes binds plugin libraries: never reorder, insert or
// remove one.

namespace yrkng {

class IExperimentPluginApi;

class IExperimentPlugin {
 public:
  virtual ~IExperimentPlugin() = default;
  virtual void registerApi(IExperimentPluginApi* api) = 0;
  virtual void finalise() = 0;
  virtual std::uint32_t getApiVersion() = 0;
};

// A timeline function: false when the user stopped the run.
typedef bool (IExperimentPlugin::*ExpTimelineFunction_t)();
// A PTR function: the pointing request text of an observation.
typedef std::string (IExperimentPlugin::*ExpPTRFunction_t)();

// What a timeline function may insert into the expansion.
enum ExpTimelineEntryType_e { ET_ACTIVITY = 0, ET_ACTION = 1 };

// What an experiment plugin calls. The getters and insertTimelineEntry refer
// to the instance whose expansion calls the function; objects returned by the
// get...() helpers stay the interface's, parameters and entries are the
// plugin's to delete.
class IExperimentPluginApi {
 public:
  virtual ~IExperimentPluginApi() = default;
  virtual bool registerPluginTimelineFunction(const std::string& name, ExpTimelineFunction_t function) = 0;
  virtual bool registerPluginPTRFunction(const std::string& name, ExpPTRFunction_t function) = 0;
  virtual std::string getInstanceLabel() = 0;
  virtual std::string getExperimentLabel() = 0;
  virtual double getStartTime() = 0;
  virtual double getEndTime() = 0;
  virtual IExpParam* getParameter(const std::string& name) = 0;
  virtual std::vector<IExpParam*> getParameters() = 0;
  virtual IExpTimelineEntry* insertTimelineEntry(ExpTimelineEntryType_e type, const std::string& name, double time,
                                                 double unused) = 0;
  virtual IPluginLogger* getLogger() = 0;
  virtual IDateHelper* getDateHelper() = 0;
  virtual IPluginParameters* getPluginParameters() = 0;
  virtual ISettings* getSettings() = 0;
  // Stops the run with the reason; does not return. The engine raises its
  // own abort_simulation here, so its handlers catch it whatever C++ runtime
  // the plugin was built with (a plugin's own throw of one is matched only
  // where the plugin and the library share the type's identity: not on macOS).
  virtual void abortSimulation(const std::string& reason) = 0;
};

}  // namespace yrkng
