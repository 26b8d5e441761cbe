#include "DescriptionReaderFixture.h"

namespace {

class ExperimentKeywordsTest : public DescriptionReaderFixture {};

TEST_F(ExperimentKeywordsTest, CountersAnnounceZeroForNothingUsable) {
  loadExperiment("Nr_of_modules: 0\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Warning: Counter value set to 0, no instances", "   In file zorix.edf at line 2"}));
  loadExperiment("Nr_of_modules: -2\nModule: M\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid counter value, set to 0", "   In file zorix.edf at line 2"}));
  EXPECT_TRUE(logged("Error: Too many instances in section Module")) << allLines();
  // The count of data-rate parameters is written as an identifier: one that is no number announces nothing.
  loadExperiment("Mode: M\n  Nr_of_data_rate_params: MANY\n  Data_rate_parameter: P\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid counter value, set to 0", "   In file zorix.edf at line 3"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Too many instances in section Nominal DR param",
                        "   In file zorix.edf at line 4", "   Info: Exceeded maximum of 0, instance ignored"}));
  loadExperiment("Mode: M\n  Nr_of_data_rate_params: 1\n  Data_rate_parameter: P\n");
  EXPECT_EQ(DRGetModeL("EXP", "M")->nrOfNominalDataRates, 1) << allLines();
}

struct VersionCase {
  bool mayDiffer;
  const char* second;
  const char* kept;
  std::vector<std::string> lines;
};

TEST_F(ExperimentKeywordsTest, MDBVersionsOfTheFilesMustAgree) {
  const VersionCase cases[] = {
      {false, "01012031", "01022031",
       {"DescriptionReader: Error: Incompatible MDB version found", "   In file zorix.edf at line 3",
        "   Info: New version 01012031 differs from current version 01022031"}},
      {false, "01022031", "01022031", {}},
      {true, "01012031", "01022031", {}},
      {true, "02022031", "02022031", {}},
      {true, "01032030", "01022031", {}},
      {true, "V2",
       "01022031",
       {"DescriptionReader: Warning: MDB versions could not be compared", "   In file zorix.edf at line 3",
        "   Info: Invalid new version name format V2", "   Info: Expected version name format DDMMYYYY",
        "   Info: Current MDB version 01022031 will be maintained"}},
  };
  for (const VersionCase& c : cases) {
    CRSetting[VERSIONS_MAY_DIFFER].value.boolValue = c.mayDiffer ? 1 : 0;
    load("MDB_version: 01022031 \"first\"\nExperiment: EXP\n  MDB_version: " + std::string(c.second) + "\n");
    EXPECT_STREQ(DRGetMDBVersion()->label, c.kept) << c.second;
    if (c.lines.empty()) {
      EXPECT_EQ(DRGetErrorSeverity(), YRK_SEVERITY_OK) << c.second << allLines();
    } else {
      EXPECT_TRUE(hasLines(c.lines)) << c.second;
    }
  }
  EXPECT_EQ(DRGetMDBVersion()->hasDescription, 1);
  EXPECT_STREQ(DRGetMDBVersion()->description, "first");
}

struct DataflowCase {
  std::string line;
  int type;
  const char* target;
  const char* store;
  const char* bus;
  std::vector<std::string> lines;
};

TEST_F(ExperimentKeywordsTest, DataflowsNameTargetStoreAndBus) {
  const DataflowCase cases[] = {
      {"Dataflow: TO MM BUS", DR_DATAFLOW_TO, "MM", nullptr, "BUS", {}},
      {"Dataflow: TO_DS MM STORE BUS", DR_DATAFLOW_TO_DS, "MM", "STORE", "BUS", {}},
      {"Dataflow: TO_DS MM", 0, nullptr, nullptr, nullptr,
       {"DescriptionReader: Error: Experiment dataflow MM needs data store"}},
      {"Dataflow: COMPRESS MM", 0, nullptr, nullptr, nullptr,
       {"DescriptionReader: Error: Experiment dataflow COMPRESS not allowed"}},
      {"Dataflow: TO MM BUS EXTRA", 0, nullptr, nullptr, "BUS",
       {"DescriptionReader: Error: Too many identifiers for dataflow"}},
      {"Dataflow: TO_FLOW FLOW BUS", DR_DATAFLOW_TO_FLOW, nullptr, nullptr, nullptr,
       {"DescriptionReader: Error: Data bus BUS not allowed on flow FLOW"}},
  };
  for (const DataflowCase& c : cases) {
    // A linked experiment section gives the keywords of the experiment again.
    loadExperiment("Dataflow: FROM OLD OLDBUS\nLink_section: EXPERIMENT EXP\n" + c.line + "\n");
    const DRExperiment_t* record = experiment();
    EXPECT_EQ(record->dataflow, c.type) << c.line;
    EXPECT_STREQ(record->dataflowTarget, c.target) << c.line;
    EXPECT_STREQ(record->dataflowStore, c.store) << c.line;
    EXPECT_STREQ(record->dataBus, c.bus) << c.line;
    if (!c.lines.empty()) {
      EXPECT_TRUE(hasLines(c.lines)) << c.line;
    }
  }
  EXPECT_STREQ(experiment()->dataflowTargetFlow, "FLOW");
}

TEST_F(ExperimentKeywordsTest, PIDNumbersOutOfRangeStayReported) {
  loadExperiment("Dataflow_PID: 70000\nDataflow_aux_PID: -1\n");
  EXPECT_EQ(experiment()->dataflowPID, 70000);
  EXPECT_EQ(experiment()->dataflowAuxPID, -1);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid PID number 70000", "   In file zorix.edf at line 2",
                        "   Info: PID number must be from 0 to 65535"}));
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid PID number -1", "   In file zorix.edf at line 3",
                        "   Info: PID number -1 (no PID) not allowed here"}));
}

// A number too large for a double, or too large once converted into the
// keyword's unit, is no value: never an infinite or an unconverted one.
TEST_F(ExperimentKeywordsTest, RealValuesThatOverflowAreInvalid) {
  const struct {
    const char* line;
    const char* refused;  // null when the value is read
    double value;
  } cases[] = {{"Local_memory: 1e999", "1e999", 0},
               {"Local_memory: 1e300 [Kbytes]", nullptr, 1e300 / 1024.0},
               {"Local_memory: 1e307 [Kbytes]", nullptr, 1e307 / 1024.0},
               {"Local_memory: 1e307 [Mbytes]", nullptr, 1e307},
               {"Local_memory: 1e307 [bits]", nullptr, 1e307 / 8388608.0}};
  for (const auto& c : cases) {
    loadExperiment(std::string(c.line) + "\n");
    if (c.refused != nullptr) {
      EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid real value " + std::string(c.refused),
                            "   In file zorix.edf at line 2"}))
          << c.line;
    } else {
      ASSERT_NE(experiment(), nullptr) << c.line << allLines();
      EXPECT_DOUBLE_EQ(experiment()->localMemory, c.value) << c.line;
    }
    DescriptionReaderCleanup();
  }
  // 1e307 minutes are 6e308 seconds, beyond a double.
  loadExperiment("Action: ACT\n  Duration: 1e307 [min]\n");
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid real value 1e307", "   In file zorix.edf at line 3"}));
}

TEST_F(ExperimentKeywordsTest, ValuesListsAndFactors) {
  loadExperiment(
      "LoadLibrary: libcam\n"
      "Local_memory: 2 [Kbytes]\n"
      "Data_volume_data_rate: -3 [Kbits/sec]\n"
      "HK_data_volume: 1 [Mbytes] HK_ON\n"
      "TM_frame_overhead: 2 [Kbits/sec]\n"
      "Global_actions: A B\n"
      "Output_events: E1 E2\n"
      "Exp_power_factor: -0.5\n"
      "Exp_datarate_factor_param: RATE_FACTOR\n"
      "Power_profile_check: NEVER\n"
      "Link_section: EXPERIMENT EXP\n"
      "  Global_actions: C\n");
  const DRExperiment_t* record = experiment();
  EXPECT_STREQ(record->library, "libcam");
  EXPECT_EQ(record->hasLibrary, 1);
  EXPECT_DOUBLE_EQ(record->localMemory, 2.0 / 1024.0);
  EXPECT_EQ(record->dataVolumeDataRate, -3072.0);
  EXPECT_TRUE(hasLines({"DescriptionReader: Error: Invalid data volume data rate -3", "   In file zorix.edf at line 4",
                        "   Info: Data rate must be a non-negative value"}));
  EXPECT_EQ(record->hkDataVolume, 1.0);
  EXPECT_STREQ(record->hkDataStore, "HK_ON");
  EXPECT_STREQ(record->hkSecondStore, "HK_ON");
  EXPECT_EQ(record->tmFrameOverhead, 2048.0);
  ASSERT_EQ(record->nrOfGlobalActions, 1);
  EXPECT_STREQ(record->globalAction[0], "C");
  EXPECT_EQ(record->nrOfOutputEvents, 2);
  EXPECT_EQ(record->powerFactor, -0.5);
  EXPECT_TRUE(logged("Error: Invalid factor -0.5, values shall be at least 0.0"));
  EXPECT_EQ(record->dataRateFactor, 1.0);
  EXPECT_STREQ(record->dataRateFactorParameter, "RATE_FACTOR");
  EXPECT_EQ(record->powerProfileCheck, 3);
}

}  // namespace
