/*
 * Mirrors the executor's data stores and downlink devices, drives them through each time step and
 * writes the results back into its records. initialiseSimulation builds the mirrors for a run,
 * simulationTimeStep is then called once per step, and finaliseSimulation closes the reports and
 * clears the run. Within a step, inbound volume, transfers, channel commands and downlink follow
 * in that order, each working on the fills the previous one left. A StorePair ties a record to its
 * mirror and to the record's last remembered fill, from which net changes are measured when
 * snapshots are off.
 */
#include "YRK/YRKNG/src/Core/YRKNGCore.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWHeaderTexts.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Core/DataHandlingSetup.h"
#include "YRK/YRKNG/src/Core/ExecutorInterface.h"
#include "YRK/YRKNG/src/Core/PowerModelMgr.h"
#include "YRK/YRKNG/src/Core/TEPidOutputObject.h"
#include "YRK/YRKNG/src/Core/VirtualChannelCommands.h"

namespace yrkng {

namespace {

// Report files of the configuration's output file list, with their names.
enum { kOldestDataReport = 33, kPidReport = 34, kCyclicLatencyReport = 35 };
// Names both the files written and those listed by reportFileNames; an identifier without a row
// here would get an empty name.
const std::pair<int, const char*> kReportNames[] = {{kOldestDataReport, "ds_oldest_data.out"},
                                                    {kPidReport, "pid_data_rates.out"},
                                                    {kCyclicLatencyReport, "cyclic_ds_latency.out"}};

const char* reportName(int report) {
  for (const auto& [id, name] : kReportNames) {
    if (id == report) return name;
  }
  return "";
}

VirtualChannelCommand commandOf(const TEVirtualChannelCommand_t& entry) {
  VirtualChannelCommand command;
  command.experimentName = entry.experimentName;
  command.channelName = entry.channelName;
  command.actionName = entry.actionName;
  command.enableDefined = entry.enableDefined != 0;
  command.enable = entry.enable;
  command.priorityDefined = entry.priorityDefined != 0;
  command.priority = entry.priority;
  command.storeDefined = entry.storeDefined != 0;
  command.storeName = entry.storeName;
  command.entryUpdate = entry.entryUpdate;
  command.storePriorityDefined = entry.storePriorityDefined != 0;
  command.storePriority = entry.storePriority;
  command.volumeDefined = entry.volumeDefined != 0;
  command.volume = entry.volume / TEBytesPerMegaByte;
  return command;
}

// Moves a signed volume into or out of a store.
void applyNetVolume(AbstractDataStore& store, double volume) {
  // A volume of -3 becomes a removal of 3; zero touches nothing.
  if (volume > 0.0)
    store.addDataToStore(volume);
  else if (volume < 0.0)
    store.removeDataFromStore(-volume);
}

}  // namespace

YRKNGCore::YRKNGCore(PluginConnection plugins) : pluginConnection(std::move(plugins)) {
  if (pluginConnection.registerCore) pluginConnection.registerCore(this);
  latencyModel.setTimeKeeper(&timeKeeper);
}

YRKNGCore::~YRKNGCore() {
  resetSimulation();
  initialised = false;
}

void YRKNGCore::init() {
  // Hooks and power models are registered once per core, however often init is called.
  if (initialised) return;
  PowerModelMgr::installHooks();
  PowerModelFactory::registerPowerModels();
  initialised = true;
}

void YRKNGCore::initialiseSimulation() {
  // Clears what an earlier run left if it ended without finaliseSimulation.
  resetSimulation();
  // The singletons were torn down after the previous run: the power model
  // and the plugin interface's view of the core are set up again.
  PowerModelFactory::ensurePowerModel();
  if (pluginConnection.registerCore) pluginConnection.registerCore(this);
  // Read once per run, as readFromYRKStores and updateDataStores must agree on it: either the
  // first books the inflow and the second the drain, or the first books the net change alone.
  executorSnapshots = CRGetYRKBooleanSetting(COMPUTE_DS_LATENCY) != 0;
  // Stores come first: the downlinks and the reports take pointers to them.
  createDataStores();
  createDownlinks();
  pidOutput = std::make_unique<TEPidOutputObject>(TEPID, TENrOfPIDs);
  if (generateOutputFiles) setUpReports();
  // Looked up again for every run: the event handler's items of an earlier
  // run are gone, and a run without the event watches nothing.
  endOfPassItem = CRLatencyEoPEventDefined != 0
                      ? EventHandlerGetEventState(CRLatencyEoPEventLabel, nullptr, nullptr, &endOfPassState)
                      : nullptr;
}

void YRKNGCore::setUpReports() {
  // The reports go beside the output writer's; without its directory there
  // is nowhere to write them.
  const char* created = OutputWriterDirectoryName();
  if (created == nullptr) return;
  const std::string directory = created;
  // A report not asked for leaves its writer null, which the step and finaliseSimulation test.
  if (CRGetOutputFileWritten(kOldestDataReport) != 0) {
    oldestDataWriter = std::make_unique<ObjectWriter>(false);
    oldestDataWriter->setTimeKeeper(&timeKeeper);
    for (StorePair& pair : stores)
      oldestDataWriter->addWritableObject(pair.store.get());
    oldestDataWriter->initialiseWriter(directory, reportName(kOldestDataReport));
  }
  if (CRGetOutputFileWritten(kPidReport) != 0) {
    pidWriter = std::make_unique<ObjectWriter>(true);
    pidWriter->setTimeKeeper(&timeKeeper);
    pidWriter->addWritableObject(pidOutput.get());
    pidWriter->initialiseWriter(directory, reportName(kPidReport));
  }
  if (CRGetOutputFileWritten(kCyclicLatencyReport) != 0) {
    latencyModel.setEnabled(true);
    latencyModel.initialiseWriter(directory, reportName(kCyclicLatencyReport));
  }
}

std::vector<std::string> YRKNGCore::reportFileNames() {
  std::vector<std::string> names;
  for (const auto& [id, name] : kReportNames) {
    // Asks the configuration and not the writers, so a name is listed even when there is no output
    // directory.
    if (CRGetOutputFileWritten(id) != 0) names.emplace_back(name);
  }
  return names;
}

void YRKNGCore::createDataStores() {
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    for (int s = 0; s < experiment->nrOfDataStores; ++s) {
      TEDataStore_t* record = experiment->dataStores[s];
      std::unique_ptr<CyclicDataStore> store = createMirrorStore(*record->description, TEBytesPerMegaByte, &timeKeeper);
      // A record without a mirror is left out of `stores`, so the loops over the pairs pass it by.
      if (!store) continue;
      // Selective stores keep no latency periods.
      if (!record->description->selective) latencyModel.addDataStore(store.get());
      store->setExecutorStore(record);
      const double fill = record->resources.value[TE_RES_MEMORY];
      if (fill > 0.0) store->setInitialFillState(fill, TECurrentDateTime);
      // The initial fill is also the first mirroredFill. Starting at 100 with the record at 130 in
      // the first step, the net change is 30; measured from 0 it would be 130 and book the 100
      // twice.
      stores.push_back({record, std::move(store), fill});
    }
  }
}

void YRKNGCore::createDownlinks() {
  DownlinkSetup setup;
  for (StorePair& pair : stores) setup.mirroredStores.push_back(pair.store.get());
  setup.singleShotFileTransfers = CRGetYRKBooleanSetting(SINGLE_SHOT_FTS) != 0;
  setup.bytesPerMegaByte = TEBytesPerMegaByte;
  setup.reporter = this;
  setup.triggerConsumer = pluginConnection.signalReceiver ? pluginConnection.signalReceiver() : nullptr;
  for (int e = 0; e < TENrOfExperiments; ++e) {
    TEExperiment_t* experiment = TEExperiment[e];
    if (experiment->hasVirtualChannels == 0) continue;
    const DRExperiment_t* description = experiment->description;
    devices.push_back({experiment, createDownlinkDevice(experiment->label, description->virtualChannel,
                                                        description->nrOfVirtualChannels, setup)});
  }
}

void YRKNGCore::simulationTimeStep() {
  // Comes before any volume is booked, so a new latency period opens ahead of this step's data.
  checkEndOfPassCriteria();
  readFromYRKStores();
  readFromYRKDataTransfers();
  readFromYRKVirtualChannelChanges();
  readFromYRKDownlink();
  TEUpdateDataValues(2, 0);
  updateDataStores();
  TECheckTotalResources(1);
  TEUpdateProfiles();
  TECheckConstraints();
  rememberMirroredFills();
  if (endOfPassInStep && generateOutputFiles) {
    if (oldestDataWriter) oldestDataWriter->writeEntry();
    endOfPassInStep = false;
  }
  // An interval below one step would divide by zero: every step is reported.
  if (stepCount % std::max(1, OWGetReportingInterval()) == 0 && pidWriter) pidWriter->writeEntry();
  // Counted after the test, so the first step is reported; an interval of 3 gives steps 0, 3 and
  // 6.
  ++stepCount;
}

void YRKNGCore::checkEndOfPassCriteria() {
  if (endOfPassItem == nullptr) return;
  // Both conditions are needed: the state alone would trigger again in each step it lasts.
  if (endOfPassItem->currentState == endOfPassState && endOfPassItem->stateChanged != 0) {
    endOfPassInStep = true;
    latencyModel.triggerNewLatencyPeriod();
  }
}

void YRKNGCore::readFromYRKStores() {
  // With snapshots, fills of 100 at the start and 130 after generation plus 5 transferred in give
  // 35. Without them, a record at 120 against a remembered 100 gives 20, and a record that fell
  // gives a removal.
  for (StorePair& pair : stores) {
    TEDataStore_t* record = pair.record;
    // Without the executor's snapshots the generated volume is unknown: the
    // store follows the record's net change since the last step instead.
    const double inbound = executorSnapshots
                               ? record->fillAfterGeneration - record->fillAtStepStart + record->transferredIn
                               : record->resources.value[TE_RES_MEMORY] - pair.mirroredFill;
    applyNetVolume(*pair.store, inbound);
  }
}

void YRKNGCore::readFromYRKDataTransfers() {
  // Request times count from the timeline reference date and become absolute dates by adding it.
  const double referenceDate = IRGetTimelineRefDate();
  for (StorePair& pair : stores) {
    for (int i = 0; i < TENrOfDataTransferRequests; ++i) {
      const TEDataTransferRequest_t* request = TEDataTransferRequest[i];
      if (request->source != pair.record) continue;
      pair.store->performBoundTransfer({request->startTime + referenceDate, request->endTime + referenceDate,
                                        request->volume, request->hasVolume != 0});
    }
  }
}

void YRKNGCore::readFromYRKVirtualChannelChanges() {
  std::vector<VirtualChannelCommand> commands;
  for (int i = 0; i < TENrOfVirtualChannelCommands; ++i) commands.push_back(commandOf(*TEVirtualChannelCommandsList[i]));
  std::vector<DownlinkDevice*> targets;
  for (DevicePair& pair : devices) targets.push_back(pair.device.get());
  applyVirtualChannelCommands(commands, targets, [this](const std::string& name) { return getStore(name); }, *this);
}

void YRKNGCore::readFromYRKDownlink() {
  // Keeps the fill from before the devices run; the last loop measures against it what they
  // removed. From 80 down to 50, 30 is added to the accumulated volume and the memory becomes 50.
  for (StorePair& pair : stores) pair.record->fillAfterDownlink = pair.store->getFillState();
  for (DevicePair& pair : devices) {
    TEExperiment_t* experiment = pair.experiment;
    DownlinkDevice& device = *pair.device;
    if (experiment->dataAccounting != 0 && experiment->downlinkRate > 0.0) {
      if (!device.getDownlinkActive()) device.setDownlinkActive(true);
      // Bits per second over bits per megabyte, times seconds, gives megabytes; of 50 offered with
      // 12 unused, 38 are accumulated.
      const double amount = experiment->downlinkRate / TEBitsPerMegaByte * TEBookingTime;
      const double unused = device.processDownlink(amount);
      experiment->resources.value[TE_RES_ACCUMULATED] += amount - unused;
    } else if (device.getDownlinkActive()) {
      device.setDownlinkActive(false);
    }
  }
  for (StorePair& pair : stores) {
    TEDataStore_t* record = pair.record;
    const double fill = pair.store->getFillState();
    // Stores the downlink did not touch are skipped, so their records keep the executor's own
    // values.
    if (fill == record->fillAfterDownlink) continue;
    record->resources.value[TE_RES_ACCUMULATED] += record->fillAfterDownlink - fill;
    record->resources.value[TE_RES_MEMORY] = fill;
  }
}

void YRKNGCore::updateDataStores() {
  // With 130 after generation and 110 after the downlink, -20 is applied and the mirror gives up
  // 20. A mirror already at the record's fill has nothing left to apply.
  for (StorePair& pair : stores) {
    TEDataStore_t* record = pair.record;
    // What the executor drained from the record after its generation; without
    // its snapshots the drain was part of the net change already mirrored.
    if (executorSnapshots && pair.store->getFillState() != record->fillAfterDownlink)
      applyNetVolume(*pair.store, record->fillAfterDownlink - record->fillAfterGeneration);
  }
  // A loop of its own, so each store updates its state only after all volumes are booked.
  for (StorePair& pair : stores) pair.store->updateStoreState();
}

void YRKNGCore::rememberMirroredFills() {
  // Must follow the executor's last change to the memory in the step; a later change would count
  // as inflow of the next one.
  for (StorePair& pair : stores) pair.mirroredFill = pair.record->resources.value[TE_RES_MEMORY];
}

void YRKNGCore::finaliseSimulation() {
  if (oldestDataWriter) oldestDataWriter->finaliseWriter();
  if (pidWriter) pidWriter->finaliseWriter();
  latencyModel.finaliseWriter();
  resetSimulation();
}

void YRKNGCore::resetSimulation() {
  // Runs at the start of a run, at its end and in the destructor, so it must also cope with
  // nothing to clear.
  latencyModel.resetLatencyModel();
  // The writers and devices refer to the stores: they go first.
  oldestDataWriter.reset();
  // The writer goes before pidOutput, whose address it was given.
  pidWriter.reset();
  pidOutput.reset();
  devices.clear();
  stores.clear();
  stepCount = 0;
}

DownlinkDevice* YRKNGCore::getDeviceByName(const std::string& name) {
  // Labels are compared through YRKCompareLabels, store names in getStore exactly. The pointers
  // both return last only until resetSimulation.
  for (DevicePair& pair : devices)
    if (YRKCompareLabels(pair.experiment->label, name.c_str()) != 0) return pair.device.get();
  return nullptr;
}

AbstractDataStore* YRKNGCore::getStore(const std::string& name) {
  for (StorePair& pair : stores)
    if (pair.store->getName() == name) return pair.store.get();
  return nullptr;
}

void YRKNGCore::reportConflict(const Conflict& conflict) {
  // The executor's flag is the inverse: a raised conflict passes 0, one not raised passes 1.
  TEReportConflict(conflict.object.c_str(), conflict.type.c_str(), conflict.text.c_str(), conflict.group.c_str(),
                   conflict.severity, conflict.raised ? 0 : 1);
}

// The text the engine writes into its report headers.
std::string YRKNGCore::getYrkVersion() { return OW_ENGINE_VERSION; }

}  // namespace yrkng
