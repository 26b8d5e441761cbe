/*
 * Checks the two functions that turn the executor's descriptions into the core's own objects.
 * createMirrorStore makes a store from a DRDataStore_t, and createDownlinkDevice makes a device
 * whose channels refer to mirrored stores by name. The helpers build the plain records both
 * functions read.
 */
#include "YRK/YRKNG/src/Core/DataHandlingSetup.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "StoreFixture.h"
#include "YRK/YRKNG/src/Core/SelectiveCyclicStore.h"

namespace {

constexpr double kBytesPerMegaByte = 1048576.0;

// The capacity is in megabytes already; only the packet size is in bytes and gets converted,
// 524288 / 1048576 = 0.5.
DRDataStore_t storeDescription(const char* label, int cyclic, int selective, double packetBytes) {
  DRDataStore_t description{};
  std::snprintf(description.label, sizeof description.label, "%s", label);
  description.cyclic = cyclic;
  description.selective = selective;
  description.memorySize = 64.0;
  description.packetSize = packetBytes;
  return description;
}

// A channel definition owning its lists.
struct ChannelDefinition {
  // The record points into this object's own vectors. A copy would still point into its source, so
  // definitions are used in place and their lists left alone after construction.
  ChannelDefinition(const char* label, int priority, std::vector<std::string> stores, std::vector<int> priorities,
                    std::vector<double> fileSizes)
      : names(std::move(stores)), storePriorities(std::move(priorities)), sizes(std::move(fileSizes)) {
    std::snprintf(record.label, sizeof record.label, "%s", label);
    record.priority = priority;
    // Taken from the member, not from the argument, which has been moved from by now.
    for (std::string& name : names) labels.push_back(name.data());
    record.storeLabel = labels.data();
    record.storePriority = storePriorities.data();
    record.fileStoreSize = sizes.data();
    record.nrOfDataStores = static_cast<int>(storePriorities.size());
    record.nrOfFileStores = static_cast<int>(sizes.size());
  }
  std::vector<std::string> names;
  std::vector<char*> labels;
  std::vector<int> storePriorities;
  std::vector<double> sizes;
  DRVirtualChannel_t record{};
};

TEST(DataHandlingSetup, OnlyCyclicStoresAreMirroredWithTheirKindAndPacketSize) {
  ManualClock clock;
  // A store that isn't cyclic gives null, even with a valid packet size.
  EXPECT_EQ(yrkng::createMirrorStore(storeDescription("PLAIN", 0, 0, 1024.0), kBytesPerMegaByte, &clock), nullptr);
  auto cyclic = yrkng::createMirrorStore(storeDescription("RING", 1, 0, 524288.0), kBytesPerMegaByte, &clock);
  auto selective = yrkng::createMirrorStore(storeDescription("SEL", 1, 1, -1.0), kBytesPerMegaByte, &clock);
  ASSERT_NE(cyclic, nullptr);
  ASSERT_NE(selective, nullptr);
  EXPECT_EQ(dynamic_cast<yrkng::SelectiveCyclicStore*>(cyclic.get()), nullptr);
  EXPECT_NE(dynamic_cast<yrkng::SelectiveCyclicStore*>(selective.get()), nullptr);
  EXPECT_EQ(cyclic->getName(), "RING");
  EXPECT_DOUBLE_EQ(cyclic->getCapacity(), 64.0);
  EXPECT_DOUBLE_EQ(cyclic->getPacketSize(), 0.5);
  EXPECT_DOUBLE_EQ(selective->getPacketSize(), 0.0);  // the file layer's -1 is no packet size
  // The store dates its blocks by the clock it was given.
  cyclic->addDataToStore(1.0);
  EXPECT_DOUBLE_EQ(cyclic->getOldestData(), clock.date);
}

TEST(DataHandlingSetup, ChannelsServeTheirStoresTransfersOrEveryStore) {
  // DS_UNKNOWN isn't mirrored and drops out together with its priority 1, so DS_HK must keep its 5
  // and not slide to the value before it.
  ChannelDefinition roundRobin("VC_RR", 2, {"DS_SCI", "DS_UNKNOWN", "DS_HK"}, {3, 1, 5}, {});
  // File sizes instead of priorities make this a transfer channel. 2097152 bytes are 2 MB for
  // DS_HK, and the entry of the unknown store is left out.
  ChannelDefinition transfers("VC_FTS", 1, {"DS_HK", "DS_UNKNOWN"}, {}, {2097152.0, 1048576.0});
  // With neither priorities nor sizes the channel serves all mirrored stores, each at priority 1.
  ChannelDefinition everything("VC_ALL", 3, {}, {}, {});
  const DRVirtualChannel_t* definitions[] = {&roundRobin.record, &transfers.record, &everything.record};
  yrkng::DownlinkSetup setup;
  yrkng::CyclicDataStore sci(64.0, "DS_SCI"), hk(64.0, "DS_HK");
  setup.mirroredStores = {&sci, &hk};
  setup.singleShotFileTransfers = true;
  auto device = yrkng::createDownlinkDevice("CAM", definitions, 3, setup);
  EXPECT_EQ(device->getDeviceName(), "CAM");
  ASSERT_EQ(device->getChannels().size(), 3u);
  // The device orders channels by priority, so VC_FTS with 1 comes before VC_RR with 2, though it
  // was defined later.
  EXPECT_EQ(device->getChannels()[0].channel->getChannelName(), "VC_FTS");
  EXPECT_EQ(device->getChannels()[1].channel->getChannelName(), "VC_RR");
  EXPECT_TRUE(device->getChannels()[0].channel->getIsActive());
  const auto& rr = device->getVirtualChannel("VC_RR")->getStores();
  ASSERT_EQ(rr.size(), 2u);
  EXPECT_EQ(rr[0].store, &sci);
  EXPECT_EQ(rr[0].priority, 3);
  EXPECT_EQ(rr[1].store, &hk);
  EXPECT_EQ(rr[1].priority, 5);
  const yrkng::FileTransferList* list = device->getVirtualChannel("VC_FTS")->getFileTransferList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->getSingleShot());
  // The test sets only the single shot flag; reporting is expected to be on without it.
  EXPECT_TRUE(list->getReportOverAndUnderrun());
  ASSERT_EQ(list->getEntries().size(), 1u);
  EXPECT_DOUBLE_EQ(list->getEntries()[0]->getRequestedAmount(), 2.0);
  const auto& all = device->getVirtualChannel("VC_ALL")->getStores();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].priority, 1);
  EXPECT_EQ(all[1].priority, 1);
}

}  // namespace
