#include <cstdio>
#include <stdexcept>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPeriods.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEPeriods.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Core/AbstractDataStore.h"
#include "YRK/YRKNG/src/Core/DownlinkDevice.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginApiImpl.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginLookups.h"

namespace yrkng {

namespace {

constexpr double kBitsPerMegabyte = 8388608.0;  // 8 x 2^20

std::string formatted(const char* format, const char* first, const char* second = "") {
  char text[1280];
  std::snprintf(text, sizeof text, format, first, second);
  return text;
}

// The messages of the executor's store operations: unknown experiment, unknown store.
const char* const kSetPriority[2] = {"Invalid experiment %s requested for setting data store priority",
                                     "Invalid data store %s requested for setting data store priority"};
const char* const kGetPriority[2] = {"Invalid experiment %s requested for getting data store priority",
                                     "Invalid data store %s requested for getting data store priority"};
const char* const kGetFill[2] = {"Invalid experiment %s requested for getting data store fill state",
                                 "Invalid data store %s requested for getting data store fill state"};
const char* const kGetAccumulated[2] = {
    "Invalid experiment %s requested for getting data store accumulated memory state",
    "Invalid data store %s requested for getting data store accumulated memory state"};
const char* const kSetFill[2] = {"Invalid experiment %s requested for setting data store memory state",
                                 "Invalid data store %s requested for setting data store memory state"};

constexpr const char* kNoCore =
    "Cannot find YRKNGCore, internal error in PluginApiImpl::setDataStorePriority, contact the software devs";

// New data: added to the store's last packet (a new one when there is none)
// at the rate the step gives them.
void addPacketData(TEDataStore_t* store, double added) {
  TELatencyItem_t* last = store->nrOfLatencyItems > 0 ? store->latencyItems[store->nrOfLatencyItems - 1] : nullptr;
  if (last == nullptr) {
    last = TE_APPEND_NEW(store->latencyItems, store->nrOfLatencyItems);
    if (last == nullptr) return;
    last->time = TECurrentDateTime - IRGetTimelineRefDate();
    last->volume = 0.0;
    last->marker = 0;
    last->period = store->description->selective != 0 ? -1 : TEGetNrOfLatencyPeriods() - 1;
    store->lastItemRate = 0.0;
    store->lastItemFromStep = 0;
  }
  last->volume += added;
  store->lastItemRate += TEBookingTime > 0.0 ? added * kBitsPerMegabyte / TEBookingTime : 0.0;
  if (store->lastItemRate > 0.0) store->lastItemFromStep = 1;
}

void emptyPacket(TEDataStore_t* store, int index) {
  TEFreeMemory(store->latencyItems[index]);
  store->latencyItems[index] = nullptr;
}

// Removed data leave the oldest packets first.
void removePacketData(TEDataStore_t* store, double amount) {
  int index = store->firstItem;
  if (index < 0 || index >= store->nrOfLatencyItems || store->latencyItems[index] == nullptr) {
    index = 0;
    while (index < store->nrOfLatencyItems && store->latencyItems[index] == nullptr) ++index;
  }
  while (amount > 0.0 && index < store->nrOfLatencyItems) {
    TELatencyItem_t* packet = store->latencyItems[index];
    if (packet->volume > amount) {
      packet->volume -= amount;
      return;
    }
    if (packet->volume == amount) {
      emptyPacket(store, index);
      store->firstItem = -1;
      return;
    }
    amount -= packet->volume;
    emptyPacket(store, index);
    do ++index;
    while (index < store->nrOfLatencyItems && store->latencyItems[index] == nullptr);
  }
}

}  // namespace

// --- times and orbits --------------------------------------------------------

double PluginApiImpl::getSimTime() const { return TECurrentDateTime - IRGetTimelineRefDate(); }
double PluginApiImpl::getAbsoluteTimeJ2000() const { return TECurrentDateTime; }

bool PluginApiImpl::getOrbitTimingJ2000(int orbit, double* start, double* end) const {
  const double first = CRGetOrbitStartDate(orbit);
  const double last = CRGetOrbitEndDate(orbit);
  if (start != nullptr) *start = first;
  if (end != nullptr) *end = last;
  return first != 0.0 && last != 0.0;
}

int PluginApiImpl::getCurrentOrbitNumber() const { return CRGetOrbitNumber(TECurrentDateTime); }

// --- the executor's data stores ------------------------------------------------

TEDataStore_s* PluginApiImpl::findExecutorStore(const char* experiment, const char* store,
                                                const char* const messages[2]) const {
  const int id = TEGetExperimentID(experiment != nullptr ? experiment : "");
  if (id < 0) {
    logError(formatted(messages[0], experiment != nullptr ? experiment : ""));
    return nullptr;
  }
  const TEExperiment_t* record = TEExperiment[id];
  for (int i = 0; i < record->nrOfDataStores; ++i)
    if (YRKCompareLabels(record->dataStores[i]->description->label, store != nullptr ? store : ""))
      return record->dataStores[i];
  logError(formatted(messages[1], store != nullptr ? store : ""));
  return nullptr;
}

bool PluginApiImpl::setDataStorePriority(const char* experiment, const char* store, unsigned priority) {
  TEDataStore_t* found = findExecutorStore(experiment, store, kSetPriority);
  if (found == nullptr) return false;
  found->priority = static_cast<int>(priority);
  return true;
}

bool PluginApiImpl::getDataStorePriority(const char* experiment, const char* store, unsigned& priority) {
  const TEDataStore_t* found = findExecutorStore(experiment, store, kGetPriority);
  if (found == nullptr) return false;
  priority = static_cast<unsigned>(found->priority);
  return true;
}

bool PluginApiImpl::getDataStoreFillState(const char* experiment, const char* store, double& fill) {
  const TEDataStore_t* found = findExecutorStore(experiment, store, kGetFill);
  if (found == nullptr) return false;
  fill = found->resources.value[TE_RES_MEMORY];
  return true;
}

bool PluginApiImpl::getDataStoreAccumState(const char* experiment, const char* store, double& accumulated) {
  const TEDataStore_t* found = findExecutorStore(experiment, store, kGetAccumulated);
  if (found == nullptr) return false;
  accumulated = found->resources.value[TE_RES_ACCUMULATED];
  return true;
}

// A store that cannot be found is left alone, here and in the core's mirror
// of it: a failed call changes nothing.
bool PluginApiImpl::setDataStoreFillState(const char* experiment, const char* store, double& fill) {
  TEDataStore_t* found = findExecutorStore(experiment, store, kSetFill);
  if (found == nullptr) return false;
  const double old = found->resources.value[TE_RES_MEMORY];
  if (fill > old) addPacketData(found, fill - old);
  if (fill < old) removePacketData(found, old - fill);
  found->resources.value[TE_RES_MEMORY] = fill;
  if (core != nullptr) {
    if (AbstractDataStore* mirror = core->getStore(found->description->label)) {
      if (fill - old > 0.0)
        mirror->addDataToStore(fill - old);
      else
        mirror->removeDataFromStore(old - fill);
      mirror->updateStoreState();
    }
  }
  return true;
}

// --- virtual channels of the core ----------------------------------------------

DownlinkDevice* PluginApiImpl::findDevice(const char* experiment, const char* channelName,
                                          VirtualChannel*& channel) const {
  channel = nullptr;
  if (core == nullptr) {
    logError(kNoCore);
    return nullptr;
  }
  const char* label = experiment != nullptr ? experiment : "";
  DownlinkDevice* device = core->getDeviceByName(label);
  if (device == nullptr) {
    logError(formatted("No Experiment with name %s valid for virtual channels", label));
    return nullptr;
  }
  channel = device->getVirtualChannel(channelName != nullptr ? channelName : "");
  if (channel == nullptr) {
    logError(formatted("Experiment %s does not have a virtual channel with name %s", label,
                       channelName != nullptr ? channelName : ""));
    return nullptr;
  }
  return device;
}

namespace {

AbstractDataStore* coreStore(ICoreServices* core, const PluginApiImpl& api, const char* store) {
  AbstractDataStore* found = core->getStore(store != nullptr ? store : "");
  if (found == nullptr) api.logError(formatted("Cannot find data store %s (or data store is not Cyclic)", store ? store : ""));
  return found;
}

}  // namespace

bool PluginApiImpl::setVCDataStorePriority(const char* experiment, const char* channelName, const char* store,
                                           unsigned priority) {
  VirtualChannel* channel = nullptr;
  if (findDevice(experiment, channelName, channel) == nullptr) return false;
  AbstractDataStore* found = coreStore(core, *this, store);
  if (found == nullptr) return false;
  if (!channel->addDataStore(found, static_cast<int>(priority))) {
    logError(formatted("Virtual Channel %s has a file transfer list, cannot add/modify data store %s for round robin",
                       channelName, store));
    return false;
  }
  return true;
}

bool PluginApiImpl::setVCFileTransferListStore(const char* experiment, const char* channelName, const char* store,
                                               const double& amount) {
  VirtualChannel* channel = nullptr;
  if (findDevice(experiment, channelName, channel) == nullptr) return false;
  AbstractDataStore* found = coreStore(core, *this, store);
  if (found == nullptr) return false;
  if (!channel->updateDataStore(found, amount)) {
    logError(formatted("Virtual Channel %s has a round robin list, cannot add/modify data store %s for file transfer",
                       channelName, store));
    return false;
  }
  return true;
}

bool PluginApiImpl::removeVCDataStore(const char* experiment, const char* channelName, const char* store) {
  VirtualChannel* channel = nullptr;
  if (findDevice(experiment, channelName, channel) == nullptr) return false;
  AbstractDataStore* found = coreStore(core, *this, store);
  if (found == nullptr) return false;
  channel->removeDataStore(found);
  return true;
}

bool PluginApiImpl::setVirtualChannelEnableStatus(const char* experiment, const char* channelName,
                                                  const bool& enabled) {
  VirtualChannel* channel = nullptr;
  if (findDevice(experiment, channelName, channel) == nullptr) return false;
  channel->setIsActive(enabled);
  return true;
}

// --- settings ----------------------------------------------------------------------

YRKValue* PluginApiImpl::getSPInitialValue(const char* experiment, const char* parameterLabel, DataType_t type) {
  const char* label = parameterLabel != nullptr ? parameterLabel : "";
  if (librariesInitialised)
    throw std::runtime_error(formatted("Attempt to get state parameter %s value after initialisation ", label));
  const DRExperiment_t* description = DRGetExperimentL(experiment != nullptr ? experiment : "");
  if (description == nullptr)
    throw std::runtime_error(formatted("Attempt to register an input parameter to an experiment that doesnt exist: %s",
                                       experiment != nullptr ? experiment : ""));
  const DRParameter_s* parameter = findStateParameter(description, label);
  if (parameter == nullptr) return nullptr;
  const int typeClass = typeClassOf(*parameter);
  if (typeClass == 0) return nullptr;
  checkClassFit(typeClass, type, label);
  YRKValueImpl* value = new YRKValueImpl(type, 1);
  initialValues.push_back(value);
  if (parameter->hasDefault != 0 && parameter->defaultValue != nullptr) {
    const DRParamValue_t& initial = *parameter->defaultValue;
    switch (type) {
      case DT_BOOL: value->setBool(initial.uintValue != 0, 0); break;
      case DT_UINT: value->setUInt(initial.uintValue, 0); break;
      case DT_INT: value->setInt(initial.intValue, 0); break;
      case DT_DOUBLE: value->setDouble(initial.realValue, 0); break;
      default: value->setString(initial.text); break;
    }
  }
  return value;
}

YRKValue* PluginApiImpl::getYRKConfigValue(const char* keyText) {
  const std::string key = keyText != nullptr ? keyText : "";
  if (key != "OutputDir" && key != "ExecutionDir")
    throw std::runtime_error(formatted("Plugin developer error - YRK Config Value %s not valid", key.c_str()));
  YRKValueImpl* value = new YRKValueImpl(DT_STRING, 1);
  configValues.push_back(value);
  if (key == "OutputDir") {
    if (const char* directory = OutputWriterDirectoryName()) value->setString(directory);
  } else if (CRExecDirectoryDefined != 0) {
    value->setString(CRExecutionDirectory);
  }
  // An unset directory reads as empty, not as the one blank of a new text.
  if (!value->isUpdated()) value->setString("");
  value->resetUpdateFlag();
  return value;
}

IPluginParameters* PluginApiImpl::getPluginParameters() const {
  if (pluginParameters == nullptr) pluginParameters = PluginParameters::fromInputReader();
  return pluginParameters;
}

}  // namespace yrkng
