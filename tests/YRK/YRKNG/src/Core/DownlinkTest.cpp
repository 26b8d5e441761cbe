/*
 * Checks how a downlink volume is passed down: the device offers it to its channels in priority
 * order, and a channel spends it on round robin stores or on a file transfer list. Each downlink
 * call returns the megabytes it could not use, which the next channel is offered. Stores reduced
 * to a plain level keep the expected numbers simple sums, and a recorder collects the conflicts
 * and start signals.
 */
#include <gtest/gtest.h>

#include <memory>

#include "YRK/YRKNG/src/Core/DownlinkDevice.h"

namespace {

using yrkng::DownlinkDevice;
using yrkng::FileTransferList;
using yrkng::VirtualChannel;

// A store that is only a level: what is removed leaves it.
class LevelStore : public yrkng::AbstractDataStore {
public:
  // A packet size of 0, the default, means the store has none.
  LevelStore(const std::string& storeName, double fill, double packet = 0.0) : AbstractDataStore(1000.0, storeName) {
    level = fill;
    packetSize = packet;
  }
  void updateStoreState() override {}
  double getFillState() override { return level; }
  bool addDataToStore(const double& v) override {
    level += v;
    return true;
  }
  bool removeDataFromStore(const double& v) override {
    // Not limited at zero: taking more than the store holds would show as a negative level, so a
    // check for 0 also proves that no one took too much.
    level -= v;
    removed += v;
    return true;
  }
  void setInitialFillState(double v, double) override { level = v; }
  void resetDataStore() override {}
  bool performBoundTransfer(DataTransfer_t) override { return false; }
  void newLatencyPeriod(yrkng::DataLatencyPeriod*) override {}

  double level;
  double removed = 0.0;
};

// Keeps conflicts and signals in the order they arrive, so tests can compare whole sequences.
class Recorder : public yrkng::IConflictReporter, public yrkng::ITriggerConsumer {
public:
  void reportConflict(const yrkng::Conflict& conflict) override { conflicts.push_back(conflict); }
  void triggerSignal(int type, const std::string& value) override {
    EXPECT_EQ(type, 14);
    triggers.push_back(value);
  }
  std::vector<yrkng::Conflict> conflicts;
  std::vector<std::string> triggers;
};

TEST(VirtualChannel, BestPriorityWithDataIsServedFirstAndNinetyNineNever) {
  LevelStore high("HIGH", 3.0), low("LOW", 5.0), last("LAST", 4.0), never("NEVER", 9.0);
  VirtualChannel channel("VC1", true);
  channel.setUsePacketsInDownlink(false);
  // Added from worst to best priority, so the order of adding can't produce the expected result by
  // chance.
  channel.addDataStore(&never, 99);
  channel.addDataStore(&last, 98);
  channel.addDataStore(&low, 2);
  channel.addDataStore(&high, 1);
  EXPECT_DOUBLE_EQ(channel.downlink(2.0), 0.0);
  EXPECT_DOUBLE_EQ(high.removed, 2.0);
  EXPECT_DOUBLE_EQ(low.removed, 0.0);
  // HIGH empties, then the list moves to priority 2, then to 98.
  EXPECT_DOUBLE_EQ(channel.downlink(7.0), 0.0);
  EXPECT_DOUBLE_EQ(high.level, 0.0);
  EXPECT_DOUBLE_EQ(low.level, 0.0);
  // The 7 MB are the last 1 of HIGH, the 5 of LOW and 1 of LAST, which keeps 3 of its 4.
  EXPECT_DOUBLE_EQ(last.level, 3.0);
  EXPECT_DOUBLE_EQ(channel.downlink(10.0), 7.0);  // 3 MB from LAST; NEVER keeps its 9
  EXPECT_DOUBLE_EQ(never.level, 9.0);
}

TEST(VirtualChannel, PacketsGoInWholeRoundsAndTheRestStartsAPacket) {
  LevelStore a("A", 5.0, 1.0), b("B", 3.0, 1.0);
  VirtualChannel channel("VC1", true);
  channel.addDataStore(&a, 1);
  channel.addDataStore(&b, 1);
  // Two whole rounds of 1 MB packets take 2 MB from each store. The 0.5 MB left is less than a
  // packet and goes to A, the next in turn.
  EXPECT_DOUBLE_EQ(channel.downlink(4.5), 0.0);
  EXPECT_DOUBLE_EQ(a.removed, 2.5);
  EXPECT_DOUBLE_EQ(b.removed, 2.0);
  ASSERT_EQ(channel.getStores().size(), 2u);
  // partialPacket is the part of a started packet already sent; 0 means that the store is at a
  // packet boundary.
  EXPECT_DOUBLE_EQ(channel.getStores()[0].partialPacket, 0.5);
  EXPECT_DOUBLE_EQ(channel.getStores()[1].partialPacket, 0.0);
  // The started packet is finished first.
  channel.downlink(0.5);
  EXPECT_DOUBLE_EQ(a.removed, 3.0);
  EXPECT_DOUBLE_EQ(channel.getStores()[0].partialPacket, 0.0);
}

TEST(VirtualChannel, PacketModeServesStoresWithoutPacketSizeAndEnds) {
  LevelStore plain("PLAIN", 3.0), other("OTHER", 2.0);
  VirtualChannel channel("VC1", true);
  channel.addDataStore(&plain, 1);
  channel.addDataStore(&other, 1);
  EXPECT_DOUBLE_EQ(channel.downlink(4.0), 0.0);
  // Only the sum is checked, since how the 4 MB are shared between the two is left open.
  EXPECT_DOUBLE_EQ(plain.removed + other.removed, 4.0);
  // Of the 5 MB at the start 1 is left, so 3 of the 4 offered come back.
  EXPECT_DOUBLE_EQ(channel.downlink(4.0), 3.0);
  EXPECT_DOUBLE_EQ(plain.level + other.level, 0.0);
}

TEST(VirtualChannel, RoundRobinStoresAndFileTransfersExcludeEachOther) {
  LevelStore store("DS", 5.0);
  VirtualChannel roundRobin("VC1", true), transfers("VC2", true);
  // The first store added settles what the channel is: after addDataStore it refuses transfers,
  // and after updateDataStore it refuses round robin stores and their priorities.
  EXPECT_TRUE(roundRobin.addDataStore(&store, 1));
  EXPECT_FALSE(roundRobin.updateDataStore(&store, 1.0));
  EXPECT_TRUE(transfers.updateDataStore(&store, 1.0));
  EXPECT_FALSE(transfers.addDataStore(&store, 1));
  EXPECT_FALSE(transfers.changeDataStorePriority(&store, 2));
  EXPECT_TRUE(roundRobin.changeDataStorePriority(&store, 4));
  // With a single store in the channel, the current priority follows that store's change.
  EXPECT_EQ(roundRobin.getCurrentPriority(), 4);
  LevelStore absent("ABSENT", 1.0);
  EXPECT_FALSE(roundRobin.changeDataStorePriority(&absent, 2));
}

TEST(FileTransferList, SingleShotStopsRepeatingRearmsInTheSameStep) {
  LevelStore first("FTS1", 10.0), second("FTS2", 10.0);
  for (bool singleShot : {true, false}) {
    // Both passes use the same stores, so levels and counts start afresh.
    first.level = second.level = 10.0;
    first.removed = second.removed = 0.0;
    VirtualChannel channel("VC", true);
    auto* list = new FileTransferList();
    list->setSingleShot(singleShot);
    channel.setFileTransferList(list);
    channel.updateDataStore(&first, 2.0);
    channel.updateDataStore(&second, 1.0);
    // The requests sum to 3 MB. Single shot hands back the fourth; otherwise both transfers start
    // over and the first one takes it.
    const double left = channel.downlink(4.0);
    if (singleShot) {
      EXPECT_DOUBLE_EQ(left, 1.0);
      EXPECT_DOUBLE_EQ(first.removed, 2.0);
      EXPECT_DOUBLE_EQ(second.removed, 1.0);
      // Both transfers are done and not re-armed, so the whole offer comes back.
      EXPECT_DOUBLE_EQ(channel.downlink(4.0), 4.0);
      channel.setIsActive(true);  // re-arms the transfers
      EXPECT_DOUBLE_EQ(channel.downlink(4.0), 1.0);
    } else {
      EXPECT_DOUBLE_EQ(left, 0.0);
      EXPECT_DOUBLE_EQ(first.removed, 3.0);  // 2, then 1 of the re-armed 2
      EXPECT_DOUBLE_EQ(second.removed, 1.0);
    }
  }
}

TEST(VirtualChannel, AGivenListReplacesTheChannelsOwn) {
  // The channel owns its list: the replaced one is released (the sanitizer
  // build sees a leak otherwise), and the new one serves.
  LevelStore store("DS", 5.0);
  VirtualChannel channel("VC", true);
  // No list was given, so the channel makes its own to hold this request.
  channel.updateDataStore(&store, 1.0);
  auto* replacement = new FileTransferList();
  replacement->setSingleShot(true);
  channel.setFileTransferList(replacement);
  EXPECT_EQ(channel.getFileTransferList(), replacement);
  // Releasing the old list without comparing pointers would destroy the one being set.
  channel.setFileTransferList(replacement);  // the same list stays
  // The request for 1 MB went with the old list, and the new one is empty, so nothing is sent.
  EXPECT_DOUBLE_EQ(channel.downlink(2.0), 2.0);
  channel.updateDataStore(&store, 1.5);
  EXPECT_DOUBLE_EQ(channel.downlink(2.0), 0.5);
}

TEST(FileTransferList, OverRequestIsReportedAndChargedInFull) {
  Recorder recorder;
  LevelStore store("FTS_DS", 1.5);
  FileTransferList list;
  list.setReporter(&recorder);
  list.setReportOverAndUnderrun(true);
  list.setSingleShot(true);
  list.updateFileTransferEntry(&store, 4.0);
  // A new entry checks its request before it learns to report; the next check reports.
  EXPECT_TRUE(recorder.conflicts.empty());
  list.updateFileTransferEntry(&store, 4.0);
  ASSERT_EQ(recorder.conflicts.size(), 1u);
  const yrkng::Conflict& conflict = recorder.conflicts[0];
  EXPECT_EQ(conflict.object, "File Transfer List");
  EXPECT_EQ(conflict.type, "File Transfer Overrun");
  EXPECT_EQ(conflict.group, "FTS");
  EXPECT_EQ(conflict.severity, 2);
  EXPECT_EQ(conflict.text,
            "Overrun file transfer from Data Store FTS_DS - data requested 4.000000 but only 1.500000 available in memory");
  // The store has 1.5 MB of the 4 requested, so half of the 3 MB offered comes back. The transfer
  // counts as finished all the same and leaves the active entries.
  EXPECT_DOUBLE_EQ(list.downlink(3.0), 1.5);
  EXPECT_DOUBLE_EQ(store.level, 0.0);
  EXPECT_TRUE(list.getActiveEntries().empty());
  list.removeFileTransferEntry(&store);
  EXPECT_TRUE(list.getEntries().empty());
}

TEST(DownlinkDevice, ChannelsInPriorityOrderWithStartSignals) {
  Recorder recorder;
  LevelStore a("A", 2.0), b("B", 10.0);
  DownlinkDevice device("CAM");
  device.setTriggerConsumer(&recorder);
  EXPECT_DOUBLE_EQ(device.processDownlink(5.0), 5.0);  // no channel
  auto* second = new VirtualChannel("SECOND", true);
  auto* first = new VirtualChannel("FIRST", true);
  auto* idle = new VirtualChannel("IDLE", false);
  auto* empty = new VirtualChannel("EMPTY", true);
  second->addDataStore(&b, 1);
  first->addDataStore(&a, 1);
  // Added out of order on purpose. IDLE shares priority 1 with FIRST and stands before it, but
  // being inactive it is passed over without a signal.
  device.addVirtualChannel(empty, 9);
  device.addVirtualChannel(second, 2);
  device.addVirtualChannel(idle, 1);
  device.addVirtualChannel(first, 1);
  // A gives its 2 MB and B the other 3, so nothing is left to offer EMPTY and it doesn't signal.
  EXPECT_DOUBLE_EQ(device.processDownlink(5.0), 0.0);
  EXPECT_DOUBLE_EQ(a.removed, 2.0);
  EXPECT_DOUBLE_EQ(b.removed, 3.0);
  EXPECT_EQ(recorder.triggers, (std::vector<std::string>{"FIRST", "SECOND"}));
  // Within the period no new signal; after a stop, each served channel signals again.
  device.processDownlink(1.0);
  EXPECT_EQ(recorder.triggers.size(), 2u);
  device.setDownlinkActive(false);
  // B has 10 - 3 - 1 = 6 MB left, so 14 of 20 come back. A channel signals once it is offered
  // volume, even with nothing to send, which is why FIRST and EMPTY appear.
  EXPECT_DOUBLE_EQ(device.processDownlink(20.0), 14.0);
  EXPECT_EQ(recorder.triggers, (std::vector<std::string>{"FIRST", "SECOND", "FIRST", "SECOND", "EMPTY"}));
  // An inactive channel is still found by name, and the name is matched with its case.
  EXPECT_EQ(device.getVirtualChannel("IDLE"), idle);
  EXPECT_EQ(device.getVirtualChannel("idle"), nullptr);
}

TEST(DownlinkDevice, EqualPrioritiesKeepTheirOrderAndClashesAreResolved) {
  DownlinkDevice device("CAM");
  auto* early = new VirtualChannel("EARLY", true);
  auto* late = new VirtualChannel("LATE", true);
  auto* other = new VirtualChannel("OTHER", true);
  device.addVirtualChannel(early, 3);
  device.addVirtualChannel(late, 3);
  device.addVirtualChannel(other, 1);
  EXPECT_EQ(device.getChannels()[1].channel, early);
  EXPECT_EQ(device.getChannels()[2].channel, late);
  // Of two channels with the same priority the earlier keeps its value and the later moves to the
  // next: LATE goes from 3 to 4.
  device.checkPriorities();
  EXPECT_EQ(device.getChannels()[1].priority, 3);
  EXPECT_EQ(device.getChannels()[2].channel, late);
  EXPECT_EQ(device.getChannels()[2].priority, 4);
  // The change also sorts the list again, so LATE moves from last to first.
  EXPECT_TRUE(device.updateVirtualChannelPriority("LATE", 0));
  EXPECT_EQ(device.getChannels()[0].channel, late);
  EXPECT_FALSE(device.updateVirtualChannelPriority("NONE", 0));
}

}  // namespace
