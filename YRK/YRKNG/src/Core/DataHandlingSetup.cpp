#include "YRK/YRKNG/src/Core/DataHandlingSetup.h"

#include "YRK/YRKNG/src/Core/SelectiveCyclicStore.h"

namespace yrkng {

namespace {

AbstractDataStore* mirroredStore(const DownlinkSetup& setup, const char* name) {
  for (AbstractDataStore* store : setup.mirroredStores)
    if (store->getName() == name) return store;
  return nullptr;
}

VirtualChannel* createChannel(const DRVirtualChannel_t& definition, const DownlinkSetup& setup) {
  auto* channel = new VirtualChannel(definition.label, true);
  channel->setReporter(setup.reporter);
  if (definition.nrOfDataStores > 0) {
    for (int i = 0; i < definition.nrOfDataStores; ++i)
      if (AbstractDataStore* store = mirroredStore(setup, definition.storeLabel[i]))
        channel->addDataStore(store, definition.storePriority[i]);
  } else if (definition.nrOfFileStores > 0) {
    auto* transfers = new FileTransferList();
    transfers->setSingleShot(setup.singleShotFileTransfers);
    transfers->setReportOverAndUnderrun(true);
    transfers->setReporter(setup.reporter);
    channel->setFileTransferList(transfers);
    for (int i = 0; i < definition.nrOfFileStores; ++i)
      if (AbstractDataStore* store = mirroredStore(setup, definition.storeLabel[i]))
        transfers->updateFileTransferEntry(store, definition.fileStoreSize[i] / setup.bytesPerMegaByte);
  } else {
    for (AbstractDataStore* store : setup.mirroredStores) channel->addDataStore(store, 1);
  }
  return channel;
}

}  // namespace

std::unique_ptr<CyclicDataStore> createMirrorStore(const DRDataStore_t& description, double bytesPerMegaByte,
                                                   ITimeKeeper* timeKeeper) {
  if (!description.cyclic) return nullptr;
  std::unique_ptr<CyclicDataStore> store;
  if (description.selective)
    store = std::make_unique<SelectiveCyclicStore>(description.memorySize, description.label);
  else
    store = std::make_unique<CyclicDataStore>(description.memorySize, description.label);
  store->setTimeKeeper(timeKeeper);
  if (description.packetSize > 0.0) store->setPacketSize(description.packetSize / bytesPerMegaByte);
  return store;
}

std::unique_ptr<DownlinkDevice> createDownlinkDevice(const std::string& experiment,
                                                     const DRVirtualChannel_t* const* definitions, int count,
                                                     const DownlinkSetup& setup) {
  auto device = std::make_unique<DownlinkDevice>(experiment);
  device->setTriggerConsumer(setup.triggerConsumer);
  device->setReporter(setup.reporter);
  for (int i = 0; i < count; ++i) device->addVirtualChannel(createChannel(*definitions[i], setup), definitions[i]->priority);
  return device;
}

}  // namespace yrkng
