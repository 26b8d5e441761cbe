#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"

// Where data go: the source flows of experiments and modules, flow
// definitions, PIDs, the re-routing of an experiment, module, action or PID
// (refused when it makes the routing invalid), and the data volumes of a step.

namespace {

// "kind/type exp store hk bus pid" of flow data.
std::string route(const TEFlowData_t* data) {
  if (data == nullptr) return "none";
  return std::to_string(data->kind) + "/" + std::to_string(data->flowType) + " exp " + std::to_string(data->experiment) +
         " store " + std::to_string(data->dataStore) + (data->housekeeping != 0 ? " hk" : "") +
         (data->viaBus != 0 ? " bus " + std::to_string(data->dataBus) : "") +
         (data->pidNumber >= 0 ? " pid " + std::to_string(data->pidNumber) : "");
}

}  // namespace

class RoutingTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("storage.edf");
  }
  TEExperiment_t* camera() const { return experiment("CAM"); }
};

TEST_F(RoutingTest, SourceFlowsDefinitionsAndPIDsAreResolved) {
  initialise();
  ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
  // TO into a mass memory with stores: the store named like the sender, over the bus.
  EXPECT_EQ(route(camera()->sourceFlow.data), "1/3 exp 0 store 0 bus 0");
  // The checker found no store of the altimeter: its own data are unmapped.
  EXPECT_EQ(route(experiment("ALTIM")->sourceFlow.data), "7/0 exp 0 store -1");
  // The nominal flow goes through Dataflow_PID 100 to the store with ID 1.
  EXPECT_EQ(route(camera()->nominalFlow.data), "1/3 exp 0 store 0 bus 0 pid 100");
  EXPECT_EQ(route(&camera()->nominalFlowData), "6/3 exp 0 store 0 bus 0 pid 100");
  ASSERT_EQ(camera()->nrOfDataFlowDefs, 2);
  EXPECT_EQ(route(&camera()->dataFlowDefs[0]->target), "6/3 exp 0 store 0");
  EXPECT_EQ(route(&camera()->dataFlowDefs[1]->target), "6/3 exp 0 store 1 hk pid 101");
  EXPECT_EQ(route(&TEGetPID(100)->flowData), "6/3 exp 0 store 0");
  EXPECT_EQ(route(&TEGetPID(101)->flowData), "6/3 exp 0 store 1 hk");
  EXPECT_EQ(route(&TEGetPID(102)->flowData), "6/3 exp 0 store 2");
  // The detector's default state has no PID: it shares the experiment's flow.
  const TEModule_t* detector = module("CAM", "DET");
  EXPECT_STREQ(detector->stateLabel, "OFF");
  EXPECT_EQ(detector->nominalFlow.data, camera()->nominalFlow.data);
  EXPECT_EQ(detector->nominalFlow.ownsData, 0);
}

TEST_F(RoutingTest, AModuleStateWithAPIDRoutesItsModule) {
  initialise();
  ASSERT_EQ(TEUpdateModuleState("CAM", "DET", "ON", "test", TE_CHANGE_DIRECT), 1) << allLines();
  const TEModule_t* detector = module("CAM", "DET");
  EXPECT_EQ(detector->statePID, 101);
  EXPECT_EQ(route(detector->nominalFlow.data), "1/3 exp 0 store 1 hk bus 0 pid 101");
  ASSERT_EQ(detector->nrOfStateRates, 1);
  EXPECT_EQ(detector->stateRates[0]->target.data, detector->nominalFlow.data);
}

TEST_F(RoutingTest, ReroutingsThatBreakTheRoutingAreRefusedAndTheOldRoutingStays) {
  initialise();
  const TEFlowData_t before = *camera()->nominalFlow.data;
  // No PID 999: refused; the experiment keeps PID 100 and its routing.
  EXPECT_EQ(TEUpdateExpPID(1, 999), 0);
  EXPECT_EQ(camera()->nominalPID, 100);
  EXPECT_EQ(route(camera()->nominalFlow.data), route(&before));
  // PID 100 to a store ID the mass memory does not have: refused, kept.
  EXPECT_EQ(TEUpdatePIDDataStore(100, 9), 0);
  EXPECT_EQ(TEGetPID(100)->dataStoreId, 1);
  EXPECT_EQ(route(&TEGetPID(100)->flowData), "6/3 exp 0 store 0");
  // A valid re-routing is in force.
  EXPECT_EQ(TEUpdateExpPID(1, 102), 1);
  EXPECT_EQ(route(camera()->nominalFlow.data), "1/3 exp 0 store 2 bus 0 pid 102");
  EXPECT_EQ(TENrOfDirectErrors, 0) << allLines();
}

TEST_F(RoutingTest, RefusedInitialRoutingsAreReportedAsConflicts) {
  IRInitExpPID_t expPID = {"CAM", 999};
  IRInitExpPID_t* expPIDs[1] = {&expPID};
  IRInitActionPID_t actionPID = {"CAM", "DUMP", 997};
  IRInitActionPID_t* actionPIDs[1] = {&actionPID};
  IRInitModulePID_t modulePID = {"CAM", "DET", 998};
  IRInitModulePID_t* modulePIDs[1] = {&modulePID};
  IRinitPIDdataflows.expPID = expPIDs;
  IRinitPIDdataflows.nrOfExpPIDs = 1;
  IRinitPIDdataflows.actionPID = actionPIDs;
  IRinitPIDdataflows.nrOfActionPIDs = 1;
  IRinitPIDdataflows.modulePID = modulePIDs;
  IRinitPIDdataflows.nrOfModulePIDs = 1;
  initialise();
  IRinitPIDdataflows = IRInitPIDDataflows_t{};
  EXPECT_EQ(conflicts, (std::vector<std::string>{"CAM EXPERIMENT_PID 3: Experiment PID 999 causes invalid routing",
                                                 "CAM ACTION_PID 3: Action DUMP PID 997 causes invalid routing"}));
  EXPECT_EQ(TEExecutionState, TE_STATE_INITIALISED);
  EXPECT_EQ(actionOf("CAM", "DUMP")->nominalPID, -1);
  // A module whose PID cannot be routed keeps an unmapped route of its own.
  const TEModule_t* detector = module("CAM", "DET");
  EXPECT_EQ(detector->nominalPID, 998);
  EXPECT_EQ(route(detector->nominalFlow.data), "7/0 exp -1 store -1");
}

TEST_F(RoutingTest, InitialPIDRoutingMovesThePIDsData) {
  IRInitPIDRouting_t routing = {"CAM", 102, 1, 1};
  IRInitPIDRouting_t* routings[1] = {&routing};
  IRinitPIDdataflows.pidRouting = routings;
  IRinitPIDdataflows.nrOfPIDRoutings = 1;
  initialise();
  IRinitPIDdataflows = IRInitPIDDataflows_t{};
  EXPECT_EQ(TEGetPID(102)->enabled, 1);
  EXPECT_EQ(TEGetPID(102)->dataStoreId, 1);
  EXPECT_EQ(route(&TEGetPID(102)->flowData), "6/3 exp 0 store 0");
}

TEST_F(RoutingTest, FlowDataVolumesAreCheckedAndQueued) {
  initialise();
  TEDataFlowDef_t* science = camera()->dataFlowDefs[0];
  TEFlowData_t unmapped = TEEmptyFlowData();
  unmapped.kind = TE_FLOW_UNMAPPED;
  const struct {
    const TEFlowData_t* flow;
    TEDataFlowDef_t* definition;
    double volume;
    const char* conflict;  // "" when none
    int queued;
  } cases[] = {
      {&science->target, science, -8.0, "CAM FLOW_DV_NEGATIVE 3: Negative data volume -8 in flow SCIENCE", 0},
      {&science->target, nullptr, -8.0, "CAM DEF_DV_NEGATIVE 3: Negative data volume -8 in default flow", 0},
      {&science->target, science, 0.0, "", 0},
      {&unmapped, science, 8.0, "CAM FLOW_DV_UNMAPPED 3: Unmapped data volume in flow SCIENCE", 0},
      {&unmapped, nullptr, 8.0, "CAM DEF_DV_UNMAPPED 3: Unmapped data volume in default flow", 0},
      {&science->target, science, 8.0, "", 1},
  };
  for (const auto& c : cases) {
    TEResetConflicts();
    TEResetDataTransfers();
    TEAddFlowDataVolume(1, c.flow, c.definition, 1, c.volume, 0.5);
    std::string conflict;
    if (TENrOfConflicts == 1)
      conflict = std::string(TEConflict[0].object) + " " + TEConflict[0].conflict + " " +
                 std::to_string(TEConflict[0].severity) + ": " + TEConflict[0].description;
    EXPECT_EQ(conflict, c.conflict) << c.volume;
    ASSERT_EQ(camera()->nrOfDataVolumes, c.queued) << c.volume;
  }
  const TEDataVolume_t* queued = camera()->dataVolumes[0];
  EXPECT_DOUBLE_EQ(queued->volume, 8.0);
  EXPECT_EQ(queued->definition, science);
  EXPECT_EQ(queued->flow.hasFactor, 1);
  EXPECT_DOUBLE_EQ(queued->flow.factor, 0.5);
}

TEST_F(RoutingTest, ActionVolumesGoToLocalMemoryWhenTheExperimentHasOne) {
  DRGetExperimentL("CAM")->localMemory = 20.0;
  initialise();
  const int dump = id("CAM", "DUMP");
  TEAddDataVolume(dump, &camera()->nominalFlow, 2048.0);
  TEAddDataVolume(dump, &camera()->nominalFlow, -1024.0);
  ASSERT_EQ(camera()->nrOfDataVolumes, 2);
  EXPECT_EQ(route(&camera()->dataVolumes[0]->flow), "4/0 exp -1 store -1");
  EXPECT_DOUBLE_EQ(camera()->dataVolumes[0]->volume, 2048.0);
  // A negative volume leaves local memory: it goes to the flow's store through it.
  EXPECT_EQ(route(&camera()->dataVolumes[1]->flow), "5/3 exp 0 store 0 pid 100");
  EXPECT_DOUBLE_EQ(camera()->dataVolumes[1]->volume, 1024.0);
  EXPECT_DOUBLE_EQ(camera()->pendingDataVolume, 1024.0 / TEBytesPerMegaByte);
  TEResetDataTransfers();
  EXPECT_EQ(camera()->nrOfDataVolumes, 0);
}

class PIDTableTest : public ExecutorFixture {};

TEST_F(PIDTableTest, APIDNumberDeclaredTwiceStopsTheInitialisation) {
  const struct {
    const char* secondExperiment;
    const char* code;
  } cases[] = {{"B", "2068"}, {"A", "2069"}};
  for (const auto& c : cases) {
    DRDisableDataCheck();
    std::string edf = "Nr_of_experiments: 2\nExperiment: A \"First\"\n  Nr_of_PIDs: 1\n  PID: 7 ENABLE 1\n"
                      "Experiment: B \"Second\"\n";
    edf += std::string("Link_section: EXPERIMENT ") + c.secondExperiment + "\n  Nr_of_PIDs: 1\n  PID: 7 ENABLE 1\n";
    describe(edf);
    initialise();
    EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED) << c.code;
    EXPECT_TRUE(logged(std::string("An internal error [code ") + c.code + "] has occurred")) << allLines();
    TimelineExecutorCleanup();
    DescriptionReaderCleanup();
  }
}
