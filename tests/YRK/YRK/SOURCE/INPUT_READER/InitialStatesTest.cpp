// The initial-state keywords: what each stores, how it is checked against the
// descriptions and refused when it defines something again.
#include <cstdio>
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

struct StateCase {
  std::string lines;  // header keyword lines
  std::vector<std::string> records;
  std::vector<std::string> findings;
};

class InitialStatesTest : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    describe();
  }
  void expectStates(const std::vector<StateCase>& cases) {
    for (const StateCase& c : cases) {
      readText("Version: 1\nRef_date: 01-Jan-2030\n" + c.lines + "Start_time: 00:00:00\nEnd_time: 1_00:00:00\n");
      EXPECT_EQ(describeInitialStates(), c.records) << c.lines;
      EXPECT_EQ(findings(), c.findings) << c.lines << allLines();
    }
  }
};

std::vector<std::string> finding(const std::string& text, const std::vector<std::string>& notes = {},
                                 const std::string& severity = kError) {
  std::vector<std::string> lines{severity + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

TEST_F(InitialStatesTest, ModesStateParametersAndModuleStates) {
  expectStates({
      {"Init_mode: CAM STANDBY\nInit_mode: cam standby\n", {"mode CAM STANDBY"},
       finding("Redundant initial mode standby for exp cam", {}, kWarning)},
      {"Init_mode: CAM STANDBY\nInit_mode: CAM SCIENCE\n", {"mode CAM STANDBY"},
       finding("Redefinition of initial mode for exp CAM", {"Mode SCIENCE incompatible with previous mode STANDBY"})},
      {"Init_mode: CAM NOMODE\n", {}, finding("Undefined mode NOMODE for experiment CAM")},
      {"Init_SP: CAM TEMP=25\nInit_SP: CAM TEMP=30\n", {"SP CAM TEMP 25"},
       finding("Redundant initial state parameter TEMP for exp CAM", {}, kWarning)},
      {"Init_SP: CAM TEMP=50\n", {}, finding("Eng value 50 for par TEMP out of limits", {"In experiment CAM"})},
      {"Init_SP: CAM GAIN=1\n", {}, finding("Undefined state parameter GAIN")},
      {"Init_SP: NOEXP TEMP=1\n", {}, finding("Undefined experiment NOEXP")},
      {"Init_MS: CAM DET ON\nInit_MS: CAM DET ON\n", {"MS CAM DET ON"},
       finding("Redundant initial module state ON", {"for experiment CAM module DET"}, kWarning)},
      {"Init_MS: CAM DET ON\nInit_MS: CAM DET OFF\n", {"MS CAM DET ON"},
       finding("Redefinition of initial module state",
               {"for experiment CAM module DET", "State OFF incompatible with previous state ON"})},
      {"Init_MS: CAM DET BROKEN\n", {}, finding("Undefined module state BROKEN", {"In experiment CAM module DET"})},
      {"Init_MS: CAM LENS ON\n", {}, finding("Undefined module LENS for experiment CAM")},
  });
}

TEST_F(InitialStatesTest, LocalMemoriesAndThePowerModel) {
  expectStates({
      {"Init_memory: CAM 5\n", {"memory CAM 5 0"}, {}},
      {"Init_memory: CAM 2048 [Kbytes] 1\n", {"memory CAM 2 1"}, {}},
      {"Init_memory: CAM 0\nInit_memory: CAM 1\n", {"memory CAM 0 0"},
       finding("Redefinition of initial memory state", {"for mass memory experiment CAM"})},
      {"Init_memory: CAM 11\n", {}, finding("Local memory value 11 exceeds maximum")},
      {"Init_memory: CAM -1\n", {}, finding("Local memory value -1 is negative")},
      {"Init_memory: CAM 5 -1\n", {}, finding("Accumulated data value -1 is negative")},
      {"Init_memory: MM 1\n", {}, finding("Initialisation of memory not allowed", {"Experiment MM has data stores defined"})},
      {"Init_PM: BATTERY_DOD 100\nInit_PM: battery_dod 0\n", {"PM 1 100"},
       finding("Redefinition of power model initial parameter", {"for power model initial param battery_dod"})},
      {"Init_PM: BATTERY_DOD 100.5\n", {},
       finding("Wrong value in power model initial parameter",
               {"for power model initial param BATTERY_DOD, value: 100.5, expected: 0..100"})},
      {"Init_PM: BATTERY_DOD -1\n", {},
       finding("Wrong value in power model initial parameter",
               {"for power model initial param BATTERY_DOD, value: -1, expected: 0..100"})},
      {"Init_PM: VOLTAGE 5\n", {},
       finding("Invalid power model initial parameter", {"for power model initial param VOLTAGE"})},
  });
}

TEST_F(InitialStatesTest, DataStoresOfTheMassMemory) {
  expectStates({
      {"Init_data_store: MM SCI 100 [Mbytes] 20\nInit_data_store: MM SCI 1\n", {"store SCI MM 100 20"},
       finding("Redefinition of initial memory state", {"for data store SCI in mass memory MM"})},
      {"Init_data_store: MM SCI 600\n", {}, finding("Local memory value 600 exceeds maximum")},
      {"Init_data_store: MM NONE 1\n", {}, finding("No data store NONE defined in mass memory MM")},
      {"Init_data_store: CAM SCI 1\n", {},
       finding("Initialisation of data store not allowed", {"No data stores defined for experiment CAM"})},
      {"Init_ds_priority: MM SCI 4\nInit_ds_priority: MM SCI 5\n", {"priority SCI MM 4"},
       finding("Redefinition of initial memory priority", {"for data store SCI in mass memory MM"})},
      {"Init_ds_priority: MM SCI -1\n", {}, finding("Priority value -1 is negative")},
      {"Init_ds_priority: MM SCI\n", {}, finding("No priority defined for data store SCI in mass memory MM")},
      {"Init_ds_file: SCI MM F1 1 2 01-Jan-2030 - 02-Jan-2030_10:00:00 - -\n",
       {format("file SCI MM F1 1 2 %.0f 0 %.0f 0 0", timeValue("01-Jan-2030"), timeValue("02-Jan-2030_10:00:00"))},
       {}},
      {"Init_ds_paramId: MM SCI FILL OPEN_FILE_SIZE\nInit_ds_paramId: MM SCI TEMP2 open_file_size\n",
       {"paramId SCI MM FILL OPEN_FILE_SIZE"},
       finding("Undefined state parameter TEMP2 for experiment MM")},
      {"Init_ds_paramId: MM SCI FILL OPEN_FILE_SIZE\nInit_ds_paramId: MM HKS FILL OPEN_FILE_SIZE\n"
       "Init_ds_paramId: MM SCI FILL OPEN_FILE_ELAPSED_TIME\n",
       {"paramId SCI MM FILL OPEN_FILE_SIZE", "paramId HKS MM FILL OPEN_FILE_SIZE"},
       finding("Redefinition of initial memory state parameter", {"for data store SCI in mass memory MM"})},
      {"Init_ds_paramId: MM SCI FILL SIZE\n", {},
       finding("Invalid datastore parameter resource for state parameter FILL of experiment MM")},
      {"Init_FTS_datavolume: 2 5\nInit_FTS_datavolume: 2 0\n", {"FTS 2 5"},
       finding("Redefinition of initial FTS data volume", {"for data store id 2"})},
      {"Init_FTS_datavolume: 1 5\n", {}, finding("No FTS found for data store id 1")},
      {"Init_FTS_datavolume: -1 5\n", {}, finding("Mass memory id -1 is negative")},
      {"Init_FTS_datavolume: 2 -1\n", {}, finding("Data volume value -1 is negative")},
      // An empty file-transfer store is a valid start.
      {"Init_FTS_datavolume: 2 0\n", {"FTS 2 0"}, {}},
  });
}

TEST_F(InitialStatesTest, DataflowsOfPIDs) {
  expectStates({
      {"Init_exp_pid: CAM 100\nInit_exp_pid: CAM 101\n", {"expPID CAM 100"},
       finding("Redefinition of initial memory state", {"for experiment PID dataflow CAM"})},
      {"Init_exp_pid: CAM 102\n", {}, finding("Invalid PID number 102", {"PID definition not found in experiment CAM"})},
      {"Init_exp_pid: MM 102\n", {}, finding("Invalid PID number 102", {"Experiment MM has no PID definitions"})},
      {"Init_exp_pid: CAM 70000\n", {}, finding("PID 70000 is out of range. Value is negative or exceeds maximum")},
      {"Init_exp_pid: CAM -1\n", {}, finding("PID -1 is out of range. Value is negative or exceeds maximum")},
      {"Init_module_pid: CAM DET 100\nInit_module_pid: CAM DET 101\n", {"modulePID CAM DET 100"},
       finding("Redefinition of initial memory state", {"for module PID dataflow DET"})},
      {"Init_module_pid: CAM LENS 100\n", {}, finding("Undefined module LENS for experiment CAM")},
      {"Init_action_pid: CAM TAKE 101\nInit_action_pid: CAM TAKE 100\n", {"actionPID CAM TAKE 101"},
       finding("Redefinition of initial memory state", {"for action PID dataflow TAKE"})},
      {"Init_action_pid: CAM NOPE 101\n", {}, finding("Undefined action NOPE for experiment CAM")},
      {"Init_pid_routing: CAM 100 enable 1\nInit_pid_routing: CAM 100 DISABLE 2\n", {"routing CAM 100 1 1"},
       finding("Redefinition of initial pid routing", {"for PID routing 100"})},
      {"Init_pid_routing: CAM 100 OFF 1\n", {}, finding("Invalid pid state in routing", {"for PID routing 100"})},
      // A signed store is no identifier: the item check refuses it first.
      {"Init_pid_routing: CAM 100 ENABLE -1\n", {},
       finding("Invalid identifier -1",
               {"Keyword Init_pid_routing expects the following data items:",
                "identifier | identifier | identifier | identifier"})},
      {"Init_pid_routing: CAM 100 ENABLE S1\n", {}, finding("Invalid integer value S1")},
  });
}

TEST_F(InitialStatesTest, ExcludedExperimentsAndCrossCheckingOff) {
  // Two PID checks hold whatever the switch.
  crossCheckingOff();
  expectStates({
      {"Init_mode: NOEXP ANY\nInit_exp_pid: CAM 102\n", {"mode NOEXP ANY", "expPID CAM 102"}, {}},
      {"Init_module_pid: CAM ANY 102\n", {},
       finding("Invalid PID number 102", {"PID definition not found in experiment CAM"})},
      {"Init_pid_routing: NOEXP 100 ENABLE 1\n", {}, finding("Undefined experiment NOEXP")},
  });
  IRSetCrossChecking(1);
  char camLabel[] = "CAM";
  char* excluded[] = {camLabel};
  CRInclExclExps = CR_SELECTION_EXCLUDE;
  CRInclExclList = excluded;
  CRNrOfInclExclExps = 1;
  expectStates({{"Init_mode: CAM STANDBY\nInit_memory: CAM 5\nInit_exp_pid: CAM 100\nInit_mode: MM ANY\n", {},
                 finding("Undefined mode ANY for experiment MM")}});
  EXPECT_EQ(IRAllowNegativeDR("CAM", "HEATER"), 1);
  CRInclExclExps = CR_SELECTION_NONE;
  CRInclExclList = nullptr;
  CRNrOfInclExclExps = 0;
  EXPECT_EQ(IRAllowNegativeDR("CAM", "HEATER"), 0);
  EXPECT_EQ(IRAllowNegativeDR("CAM", "DET"), 1);
}

TEST_F(InitialStatesTest, StatesOfEarlierFilesOfAnAccumulatedReadAreRedefinedByLaterOnes) {
  write("second.itl", "Version: 1\nRef_date: 01-Jan-2030\nInit_mode: CAM SCIENCE\nStart_time: 00:00:00\n"
                      "End_time: 1_00:00:00\n");
  readText("Version: 1\nRef_date: 01-Jan-2030\nInit_mode: CAM STANDBY\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n");
  InputReaderSetTimelineName("second.itl");
  logger.clear();
  InputReaderReadFiles();
  EXPECT_EQ(describeInitialStates(), std::vector<std::string>{"mode CAM STANDBY"});
  EXPECT_EQ(findings(), finding("Redefinition of initial mode for exp CAM",
                                {"Mode SCIENCE incompatible with previous mode STANDBY"}));
}

}  // namespace
