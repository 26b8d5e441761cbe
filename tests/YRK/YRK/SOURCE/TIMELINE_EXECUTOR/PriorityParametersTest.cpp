#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// Priorities given by action parameters: a data store's downlink priority and
// a virtual channel's. An unsigned value beyond an int would wrap to a
// negative priority; it is refused with a conflict and changes nothing.
namespace {

const char* const kMemory =
    "Nr_of_experiments: 2\n"
    "Experiment: SSMM \"Mass memory\"\n"
    "  Nr_of_data_stores: 1\n"
    "  Data_store: SCI [SHARED] 10 [Mbytes] 1024 [bytes] 5 1\n"
    "  Nr_of_parameters: 4\n"
    "  Parameter: STORE \"Store of the priority\"\n"
    "    Raw_type: UINT\n"
    "    Resource: DATA_STORE\n"
    "  Parameter: PRIO \"Downlink priority\"\n"
    "    Raw_type: UINT\n"
    "    Resource: PRIORITY\n"
    "  Parameter: VC \"Virtual channel\"\n"
    "    Raw_type: STRING\n"
    "    Resource: VIRTUAL_CHANNEL_ID\n"
    "  Parameter: VCPRIO \"Virtual channel priority\"\n"
    "    Raw_type: UINT\n"
    "    Resource: VC_PRIORITY\n"
    "  Nr_of_actions: 2\n"
    "  Action: SETPRIO \"Set the store's priority\"\n"
    "    Action_type: COMMAND\n"
    "    Action_parameters: STORE PRIO\n"
    "  Action: VCPRIO \"Set the channel's priority\"\n"
    "    Action_type: COMMAND\n"
    "    Action_parameters: VC VCPRIO\n"
    "Experiment: CAM \"Camera, which makes SSMM a mass memory\"\n"
    "  Dataflow: TO SSMM\n";

class PriorityParametersTest : public ExecutorFixture {
protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describe(kMemory);
  }
  const TEDataStore_t* science() const { return experiment("SSMM")->dataStores[0]; }
};

TEST_F(PriorityParametersTest, AStorePriorityBeyondAnIntIsRefused) {
  struct Case {
    double value;
    int expectedPriority;
    std::vector<std::string> expectedConflicts;
  };
  const Case cases[] = {
      {7, 7, {}},
      {2147483648.0, 7, {"SSMM DS_PRIORITY 3: Invalid data store priority 2147483648 in param PRIO"}},
      {0, 0, {}},
      {4294967256.0, 0, {"SSMM DS_PRIORITY 3: Invalid data store priority 4294967256 in param PRIO"}},
      {2147483647.0, 2147483647, {}},
      {99, 99, {}},  // not downlinked
  };
  double time = 10.0;
  for (const Case& c : cases) {
    action(time, "SSMM", "SETPRIO", {{"STORE", uintValue(1)}, {"PRIO", uintValue(static_cast<unsigned>(c.value))}});
    time += 10.0;
  }
  initialise();
  ASSERT_EQ(science()->priority, 5);
  time = 10.0;
  for (const Case& c : cases) {
    step(time);
    EXPECT_EQ(science()->priority, c.expectedPriority) << c.value;
    EXPECT_EQ(conflicts, c.expectedConflicts) << c.value;
    time += 10.0;
  }
}

// The step's channel commands go to the next-generation core after the
// executor's step; a refused priority leaves the command without one.
TEST_F(PriorityParametersTest, AVirtualChannelPriorityBeyondAnIntIsRefused) {
  action(10.0, "SSMM", "VCPRIO", {{"VC", labelValue("VC_SCI")}, {"VCPRIO", uintValue(4294967256u)}});
  action(20.0, "SSMM", "VCPRIO", {{"VC", labelValue("VC_SCI")}, {"VCPRIO", uintValue(3)}});
  std::vector<std::string> commands;
  afterStep = [&commands] {
    for (int c = 0; c < TENrOfVirtualChannelCommands; ++c) {
      const TEVirtualChannelCommand_t* command = TEVirtualChannelCommandsList[c];
      commands.push_back(std::string(command->channelName) + " " +
                         (command->priorityDefined != 0 ? std::to_string(command->priority) : "-"));
    }
  };
  initialise();
  step(10.0);
  EXPECT_EQ(conflicts, std::vector<std::string>{"SSMM VC_CHANGE_PRIORITY 3: Invalid virtual channel priority "
                                                "4294967256 in param VCPRIO"});
  step(20.0);
  EXPECT_EQ(conflicts, std::vector<std::string>{});
  EXPECT_EQ(commands, (std::vector<std::string>{"VC_SCI -", "VC_SCI 3"}));
}

}  // namespace
