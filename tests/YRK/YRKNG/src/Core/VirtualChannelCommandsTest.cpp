#include "YRK/YRKNG/src/Core/VirtualChannelCommands.h"

#include <gtest/gtest.h>

#include <map>

#include "StoreFixture.h"

namespace {

using yrkng::VirtualChannelCommand;

VirtualChannelCommand command(const std::string& experiment, const std::string& channel, const std::string& action) {
  VirtualChannelCommand made;
  made.experimentName = experiment;
  made.channelName = channel;
  made.actionName = action;
  return made;
}

class Conflicts : public yrkng::IConflictReporter {
public:
  void reportConflict(const yrkng::Conflict& conflict) override { received.push_back(conflict); }
  std::vector<yrkng::Conflict> received;
};

class VirtualChannelCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* science = new yrkng::VirtualChannel("VC_SCI", true);
    auto* files = new yrkng::VirtualChannel("VC_FTS", true);
    science->addDataStore(&bulk, 2);
    files->updateDataStore(&bulk, 1.0);
    device.addVirtualChannel(science, 1);
    device.addVirtualChannel(files, 2);
  }
  void apply(const std::vector<VirtualChannelCommand>& commands) {
    yrkng::applyVirtualChannelCommands(
        commands, {&device},
        [this](const std::string& name) -> yrkng::AbstractDataStore* {
          return name == "DS_BULK" ? &bulk : nullptr;
        },
        conflicts);
  }

  ManualClock clock;
  TestCyclicStore bulk{100.0, clock};
  yrkng::DownlinkDevice device{"CAM"};
  Conflicts conflicts;
};

TEST_F(VirtualChannelCommandsTest, MissingObjectsAndRefusedChangesBecomeConflicts) {
  VirtualChannelCommand noDevice = command("SPEC", "VC_SCI", "ACT_1");
  VirtualChannelCommand noChannel = command("cam", "VC_NONE", "ACT_2");
  VirtualChannelCommand noStore = command("CAM", "VC_SCI", "ACT_3");
  noStore.enableDefined = true;  // applied before the store is looked up
  noStore.enable = 0;
  noStore.storeDefined = true;
  noStore.storeName = "DS_NONE";
  VirtualChannelCommand refusedPriority = command("CAM", "VC_FTS", "ACT_4");
  refusedPriority.storeDefined = refusedPriority.storePriorityDefined = true;
  refusedPriority.storeName = "DS_BULK";
  refusedPriority.entryUpdate = 1;
  VirtualChannelCommand refusedTransfer = command("CAM", "VC_SCI", "ACT_5");
  refusedTransfer.storeDefined = refusedTransfer.volumeDefined = true;
  refusedTransfer.storeName = "DS_BULK";
  refusedTransfer.entryUpdate = 1;
  refusedTransfer.volume = 2.0;
  apply({noDevice, noChannel, noStore, refusedPriority, refusedTransfer});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SPEC", "Experiment SPEC requested in action ACT_1 does not have virtual channels"},
      {"CAM", "Action ACT_2: Could not find Virtual Channel VC_NONE in experiment cam"},
      {"CAM", "Action ACT_3: Could not find Data Store DS_NONE"},
      {"CAM", "Action ACT_4: Cannot update Round Robin store DS_BULK to virtual channel VC_FTS as it already has a "
              "File Transfer"},
      {"CAM", "Action ACT_5: Cannot add File Transfer store DS_BULK to virtual channel VC_SCI as it already has a "
              "Round Robin store"}};
  ASSERT_EQ(conflicts.received.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(conflicts.received[i].object, expected[i].first);
    EXPECT_EQ(conflicts.received[i].text, expected[i].second);
    EXPECT_EQ(conflicts.received[i].type, "UPDATE_VC");
    EXPECT_EQ(conflicts.received[i].group, "ACTION");
    EXPECT_EQ(conflicts.received[i].severity, 3);
  }
  EXPECT_FALSE(device.getVirtualChannel("VC_SCI")->getIsActive());
}

TEST_F(VirtualChannelCommandsTest, PrioritiesStoresAndTransfersChangeAsCommanded) {
  VirtualChannelCommand raise = command("CAM", "VC_FTS", "ACT");
  raise.priorityDefined = true;
  raise.priority = 1;  // clashes with VC_SCI: resolved after the step's commands
  VirtualChannelCommand reprioritise = command("CAM", "VC_SCI", "ACT");
  reprioritise.storeDefined = reprioritise.storePriorityDefined = true;
  reprioritise.storeName = "DS_BULK";
  reprioritise.entryUpdate = 1;
  reprioritise.storePriority = 5;
  VirtualChannelCommand transfer = command("CAM", "VC_FTS", "ACT");
  transfer.storeDefined = transfer.volumeDefined = true;
  transfer.storeName = "DS_BULK";
  transfer.entryUpdate = 1;
  transfer.volume = 3.0;
  apply({raise, reprioritise, transfer});
  EXPECT_TRUE(conflicts.received.empty());
  EXPECT_EQ(device.getChannels()[0].channel->getChannelName(), "VC_SCI");
  EXPECT_EQ(device.getChannels()[1].channel->getChannelName(), "VC_FTS");
  EXPECT_EQ(device.getChannels()[1].priority, 2);
  EXPECT_EQ(device.getVirtualChannel("VC_SCI")->getStores()[0].priority, 5);
  EXPECT_DOUBLE_EQ(device.getVirtualChannel("VC_FTS")->getFileTransferList()->getEntries()[0]->getRequestedAmount(),
                   3.0);
  // Entry update 0 takes the store off the channel.
  VirtualChannelCommand remove = command("CAM", "VC_SCI", "ACT");
  remove.storeDefined = true;
  remove.storeName = "DS_BULK";
  apply({remove});
  EXPECT_TRUE(device.getVirtualChannel("VC_SCI")->getStores().empty());
}

}  // namespace
