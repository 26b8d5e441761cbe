#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/Core/ConflictProducer.h"
#include "YRK/YRKNG/src/Core/CoreServices.h"
#include "YRK/YRKNG/src/Core/Singleton.h"
#include "YRK/YRKNG/src/PluginApi/IEnv.h"
#include "YRK/YRKNG/src/PluginApi/IPluginApi.h"

class PluginParameters;
struct EHStateItem_s;
struct TEDataStore_s;

namespace yrkng {

class Trigger;
class VirtualChannel;
class YRKInput;
class YRKOutput;
class YRKOutputItem;
class YRKValueImpl;

// The engine side of the simulation plugin interface: it loads the simulation
// plugins (initialiseLibraries), takes their registrations, owns every trigger
// and value made for them, and receives the procedural core's occurrences
// through three hooks its constructor installs. A trigger number is a
// trigger's 1-based place in `triggers`; a hook id is the number written into
// a core record's slot, shared by every trigger registered on that slot.
class PluginApiImpl : public Singleton<PluginApiImpl>, public IPluginApi, public ITriggerConsumer {
 public:
  static constexpr TeardownSlot teardownSlot = TeardownSlot::PluginApiImpl;

  PluginApiImpl();
  ~PluginApiImpl() override;
  PluginApiImpl(const PluginApiImpl&) = delete;
  PluginApiImpl& operator=(const PluginApiImpl&) = delete;

  // --- loading, notifications, signals --------------------------------------
  // Loads the plugin library of every experiment description that names one,
  // in description order, and lets each plugin register; then closes
  // registration. Throws std::runtime_error for a library that cannot be
  // loaded or created or has another version, abort_simulation when a
  // plugin's initialise throws.
  void initialiseLibraries();
  // Checks the version of a plugin already created for `experiment` from
  // `library` and lets it register; takes the plugin over (also when it is
  // refused, then deleting it).
  void initialisePlugin(const std::string& experiment, const std::string& library, IPlugin* plugin);
  void notifySimulationStart();
  void notifySimulationEnd();
  // Signals of other engine parts: TT_EXTERNAL fires the external triggers,
  // TT_VC_DOWNLINK_START the triggers of the channel named by `value`.
  void triggerSignal(int type, const std::string& value) override;
  void triggerSignal(TriggerType_t type, YRKValue& value);
  int YRK_callback(unsigned hookId, void* data);
  int preTEStep();
  int postTEStep();
  void attachExtLogger(ILogger* logger);
  void setCorePtr(ICoreServices* corePointer) { core = corePointer; }
  bool getEnablePlugins() const { return enablePlugins; }
  void setEnablePlugins(bool enable) { enablePlugins = enable; }
  // The environment environment inputs read (none unless one is given).
  void setEnvironment(IEnv* environmentPointer) { environment = environmentPointer; }
  bool areLibrariesInitialised() const { return librariesInitialised; }
  std::size_t getNrOfTriggers() const { return triggers.size(); }
  Trigger* getTrigger(unsigned number) const;

  // --- registration (PluginRegistration.cpp, PluginValueRegistration.cpp) ---
  std::uint32_t registerCyclicTrigger(PluginTriggerFunction_t function, TriggerType_t type, const char* element,
                                      double cycle, double delay) override;
  std::uint32_t registerTrigger(PluginTriggerFunction_t function, TriggerType_t type, const char* element,
                                double delay) override;
  std::uint32_t registerEventCountTrigger(PluginTriggerFunction_t function, TriggerType_t type, const char* element,
                                          unsigned count, double delay) override;
  std::uint32_t registerExternalCyclicTrigger(PluginTriggerFunction_t function, TriggerType_t type,
                                              const char* element, const char* experiment, double cycle,
                                              double delay) override;
  std::uint32_t registerExternalTrigger(PluginTriggerFunction_t function, TriggerType_t type, const char* element,
                                        const char* experiment, double delay) override;
  YRKValue* registerInputParameter(const unsigned& trigger, InputParmType_t kind, DataType_t type,
                                   const char* element, unsigned size) override;
  YRKValue* registerExternalInputParameter(const unsigned& trigger, InputParmType_t kind, DataType_t type,
                                           const char* experiment, const char* element, unsigned size) override;
  bool addExistingInputParam(unsigned trigger, YRKValue* input) override;
  YRKValue* registerOutputValue(const unsigned& trigger, ResourceType_t resource, ResourceLevel_t level,
                                const char* module, const char* dataFlow) override;
  YRKValue* registerExternalOutputValue(const unsigned& trigger, const char* experiment, ResourceType_t resource,
                                        ResourceLevel_t level, const char* module, const char* dataFlow) override;
  YRKValue* registerOutputUpdate(const unsigned& trigger, OutputUpdate_t update, const char* label) override;
  YRKValue* registerExternalOutputUpdate(const unsigned& trigger, OutputUpdate_t update, const char* experiment,
                                         const char* label) override;
  void deactivateConstraintForcing(const unsigned& trigger, YRKValue* value) override;
  // A trigger for `fn` under hook id `id` (0: a fresh id, returned in `id`).
  unsigned createTrigger(PluginTriggerFunction_t function, unsigned& id, TriggerType_t type, const char* experiment,
                         const char* element);
  // An input as an input registration makes it, attached to nothing.
  YRKInput* createInputValue(InputParmType_t kind, DataType_t type, unsigned size, const char* experiment,
                             const char* element);

  // --- queries and data-store control (PluginQueries.cpp) -------------------
  double getSimTime() const override;
  double getAbsoluteTimeJ2000() const override;
  bool getOrbitTimingJ2000(int orbit, double* start, double* end) const override;
  int getCurrentOrbitNumber() const override;
  bool setDataStorePriority(const char* experiment, const char* store, unsigned priority) override;
  bool setVCDataStorePriority(const char* experiment, const char* channel, const char* store,
                              unsigned priority) override;
  bool setVCFileTransferListStore(const char* experiment, const char* channel, const char* store,
                                  const double& amount) override;
  bool removeVCDataStore(const char* experiment, const char* channel, const char* store) override;
  bool setVirtualChannelEnableStatus(const char* experiment, const char* channel, const bool& enabled) override;
  bool getDataStorePriority(const char* experiment, const char* store, unsigned& priority) override;
  bool getDataStoreFillState(const char* experiment, const char* store, double& fill) override;
  bool getDataStoreAccumState(const char* experiment, const char* store, double& accumulated) override;
  // True when the store was found and set.
  bool setDataStoreFillState(const char* experiment, const char* store, double& fill) override;
  YRKValue* getSPInitialValue(const char* experiment, const char* parameter, DataType_t type) override;
  YRKValue* getYRKConfigValue(const char* key) override;
  IPluginParameters* getPluginParameters() const override;

  // --- triggers, logging, abort ---------------------------------------------
  void deactivateTrigger(const unsigned& hookId) override;
  void log(LogLevel_t level, const char* text) const override;
  void log(LogLevel_t level, const std::string& text) const override;
  void logDebug(const char* text) const override;
  void logDebug(const std::string& text) const override;
  void logInfo(const char* text) const override;
  void logInfo(const std::string& text) const override;
  void logWarning(const char* text) const override;
  void logWarning(const std::string& text) const override;
  void logError(const char* text) const override;
  void logError(const std::string& text) const override;
  void logFatal(const char* text) const override;
  void logFatal(const std::string& text) const override;
  void abortSimulation(const std::string& reason) override;

 private:
  friend struct PluginRegistration;

  // The trigger of a number a registration returned; throws for any other.
  Trigger& registeredTrigger(unsigned number, const char* what) const;
  void loadLibrary(const char* experiment, const std::string& library);
  TEDataStore_s* findExecutorStore(const char* experiment, const char* store, const char* const messages[2]) const;
  DownlinkDevice* findDevice(const char* experiment, const char* channelName, VirtualChannel*& channel) const;

  bool librariesInitialised = false;
  std::vector<IPlugin*> plugins;
  std::vector<std::string> libraryNames;
  std::vector<Trigger*> triggers;
  std::vector<YRKInput*> inputs;
  std::vector<YRKOutput*> outputs;
  std::vector<YRKOutputItem*> outputItems;
  std::string currentExperiment;
  std::string currentLibrary;
  IPlugin* currentPlugin = nullptr;
  IEnv* environment = nullptr;
  std::uint64_t lastTriggerId = 0;
  std::multimap<std::uint32_t, std::uint32_t> triggerIds;
  std::vector<YRKValueImpl*> initialValues;
  std::vector<ILogger*> extLoggers;
  std::vector<std::pair<std::uint32_t, std::string>> vcTriggerIds;
  std::uint32_t externalTriggerId = 0;
  ICoreServices* core = nullptr;
  bool enablePlugins = true;
  std::vector<YRKValueImpl*> configValues;
  mutable PluginParameters* pluginParameters = nullptr;
};

// The hook functions the constructor installs in the procedural core.
int YRKNG_callback(unsigned hookId, void* data);
int YRKNG_functionPtr(unsigned kind);
int deactivationFunction(unsigned hookId, void* data);

}  // namespace yrkng
