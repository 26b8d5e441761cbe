#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRKNG/src/Core/CyclicDataStore.h"
#include "YRK/YRKNG/src/Core/ConflictProducer.h"
#include "YRK/YRKNG/src/Core/CoreServices.h"
#include "YRK/YRKNG/src/Core/DataLatencyModel.h"
#include "YRK/YRKNG/src/Core/DownlinkDevice.h"
#include "YRK/YRKNG/src/Core/ObjectWriter.h"
#include "YRK/YRKNG/src/Core/TimeKeeper.h"

struct TEDataStore_s;
struct TEExperiment_s;
struct EHStateItem_s;

namespace yrkng {

// How the core reaches the plugin interface. The plugin interface is rebuilt
// for every run (it is a torn-down singleton), so both are asked again at each
// simulation start; either may be empty (no plugin interface).
struct PluginConnection {
  // Tells the plugin interface which core answers its store and device look-ups.
  std::function<void(ICoreServices*)> registerCore;
  // The receiver of the downlink devices' signals.
  std::function<ITriggerConsumer*()> signalReceiver;
};

// The next-generation side of each simulation step: it mirrors the executor's
// cyclic data stores in ring stores, downlinks through the virtual channels of
// the experiments that define them, writes the fills back into the executor's
// records, runs the rest of the executor's resource cycle, and writes the
// oldest-data, PID and latency reports. The experiment simulator owns it,
// calls `init` once, `initialiseSimulation` after the executor's own
// initialisation, `simulationTimeStep` right after each executor step, and
// `finaliseSimulation` at the end.
class YRKNGCore : public IConflictReporter, public ICoreServices {
public:
  explicit YRKNGCore(PluginConnection plugins = {});
  ~YRKNGCore() override;
  YRKNGCore(const YRKNGCore&) = delete;
  YRKNGCore& operator=(const YRKNGCore&) = delete;

  // Installs the power-model hooks and registers the configured power model;
  // once per object.
  void init();
  bool isInitialised() const { return initialised; }
  void setGenerateOutputFiles(bool flag) { generateOutputFiles = flag; }
  bool getGenerateOutputFiles() const { return generateOutputFiles; }

  void initialiseSimulation();
  void simulationTimeStep();
  // Completes the reports and destroys everything built for the run.
  void finaliseSimulation();
  void resetSimulation();

  DownlinkDevice* getDeviceByName(const std::string& name) override;
  AbstractDataStore* getStore(const std::string& name) override;
  void reportConflict(const Conflict& conflict) override;
  static std::string getYrkVersion();
  // The names of the reports of this engine that the configuration selects,
  // written beside the output writer's reports.
  static std::vector<std::string> reportFileNames();

  // The parts of the step and of the simulation start, in their order.
  void checkEndOfPassCriteria();
  void readFromYRKStores();
  void readFromYRKDataTransfers();
  void readFromYRKVirtualChannelChanges();
  void readFromYRKDownlink();
  void updateDataStores();
  void createDataStores();
  void createDownlinks();

  int getStepCount() const { return stepCount; }
  const DataLatencyModel& getLatencyModel() const { return latencyModel; }

private:
  struct StorePair {
    TEDataStore_s* record;
    std::unique_ptr<CyclicDataStore> store;  // or a selective one
    // The record's fill the store matched at the end of the last step, the
    // reference of the mirror while the executor keeps no fill snapshots.
    double mirroredFill;
  };
  struct DevicePair {
    TEExperiment_s* experiment;
    std::unique_ptr<DownlinkDevice> device;
  };

  void setUpReports();
  void rememberMirroredFills();

  YRKNGTimeKeeper timeKeeper;
  DataLatencyModel latencyModel;
  PluginConnection pluginConnection;
  std::vector<StorePair> stores;
  std::vector<DevicePair> devices;
  std::unique_ptr<IWritableObject> pidOutput;
  int stepCount = 0;
  std::unique_ptr<ObjectWriter> oldestDataWriter;
  std::unique_ptr<ObjectWriter> pidWriter;
  bool initialised = false;
  bool generateOutputFiles = false;
  // The executor keeps its fill snapshots only with "COMPUTE_DS_LATENCY" on;
  // read at each simulation start.
  bool executorSnapshots = false;
  bool endOfPassInStep = false;
  EHStateItem_s* endOfPassItem = nullptr;
  int endOfPassState = 0;
};

}  // namespace yrkng
