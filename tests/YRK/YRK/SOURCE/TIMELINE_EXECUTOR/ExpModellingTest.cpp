#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "tests/support/TestNames.h"

// The modelling of an experiment from its description (fixture
// resources.edf): the mode's nominal or equivalent values, modules expanded
// into their sub-modules as far as the detail level allows, running actions
// with their increases and compression.
namespace {

struct DetailCase {
  int detailLevel;
  double power, peak, low, dataRate;
};

class ExpModellingTest : public ExecutorFixture, public ::testing::WithParamInterface<DetailCase> {
 protected:
  void TearDown() override {
    CRDetailLevel = savedDetail;
    ExecutorFixture::TearDown();
  }
  int savedDetail = CRDetailLevel;
};

TEST_P(ExpModellingTest, TheDetailLevelDecidesWhatIsModelled) {
  const DetailCase& c = GetParam();
  CRDetailLevel = c.detailLevel;
  initialiseOnFixture("resources.edf");
  ASSERT_EQ(TEUpdateMode("IMG", "OBSERVE", "test", 0), 1) << allLines();
  TEExperiment_t* img = experiment("IMG");
  img->resources.value[TE_RES_PEAK_POWER] = 99.0;  // modelling starts from zero
  TEComputeExpModelling(img);
  EXPECT_EQ(img->work.modellingPower.value, c.power);
  EXPECT_EQ(img->resources.value[TE_RES_PEAK_POWER], c.peak);
  EXPECT_EQ(img->resources.value[TE_RES_LOW_POWER], c.low);
  EXPECT_EQ(img->work.modellingDataRate.value, c.dataRate);
  EXPECT_EQ(img->changes.totalsChanged, 1);
  EXPECT_EQ(img->work.modellingSnapshot.value[TE_RES_PEAK_POWER], c.peak);
}

// Detail 3 and 2 model the LEVEL2 sub-modules (mode 5 W, detector 4/6/2 W,
// processor 3 W; 500 + 1000 bits/sec); detail 1 keeps the LEVEL1 box whole,
// which has no states of its own; detail 0 takes the mode's equivalent values.
INSTANTIATE_TEST_SUITE_P(
    Levels, ExpModellingTest,
    ::testing::Values(DetailCase{3, 12.0, 14.0, 10.0, 1500.0}, DetailCase{2, 12.0, 14.0, 10.0, 1500.0},
                      DetailCase{1, 5.0, 5.0, 5.0, 500.0}, DetailCase{0, 12.0, 15.0, 10.0, 1500.0}),
    qent_test::namedBy([](const DetailCase& c) { return qent_test::words("detail level", c.detailLevel); }));

void PrintTo(const DetailCase& c, std::ostream* os) { *os << "detail level " << c.detailLevel; }

class ActionModellingTest : public ExecutorFixture {
 protected:
  void initialiseObservingOnly() {
    describeFixture("resources.edf");
    initialiseObserving();
  }

  // The imager observing from the start of the timeline.
  void initialiseObserving() {
    initialise();
    ASSERT_EQ(TEExecutionState, TE_STATE_INITIALISED) << allLines();
    ASSERT_EQ(TEUpdateMode("IMG", "OBSERVE", "test", 0), 1) << allLines();
  }
};

TEST_F(ActionModellingTest, ARunningActionAddsItsPowerAndBooksItsRateAtTheCompressedTarget) {
  describeFixture("resources.edf");
  action(10.0, "IMG", "BURST");
  initialiseObserving();
  step(0.0);
  step(10.0);
  TEExperiment_t* img = experiment("IMG");
  ASSERT_EQ(actionOf("IMG", "BURST")->state, 1);
  EXPECT_EQ(img->work.modellingPower.value, 14.0);
  EXPECT_EQ(img->resources.value[TE_RES_PEAK_POWER], 18.0);
  EXPECT_EQ(img->resources.value[TE_RES_LOW_POWER], 11.0);
  EXPECT_EQ(img->resources.value[TE_RES_AVG_POWER], 14.0 * img->description->powerFactor);
  EXPECT_EQ(img->work.modellingDataRate.value, 1500.0) << "the compressed rate does not join the default flow";
  const TEFlowMap_t* compressed = nullptr;
  for (int m = 0; m < img->nrOfFlowMaps; ++m)
    if (img->flowMaps[m]->target.hasFactor != 0) compressed = img->flowMaps[m];
  ASSERT_NE(compressed, nullptr);
  EXPECT_EQ(compressed->target.factor, 0.5);
  EXPECT_EQ(compressed->rate, 800.0);
  EXPECT_EQ(compressed->definition, nullptr);
  step(120.0);  // the action has ended: its share is gone
  EXPECT_EQ(img->work.modellingPower.value, 12.0);
  for (int m = 0; m < img->nrOfFlowMaps; ++m) EXPECT_EQ(img->flowMaps[m]->target.hasFactor, 0);
}

TEST_F(ActionModellingTest, ARunTimeOverrideReplacesTheModesRateOfItsDefinition) {
  initialiseOnFixture("resources.edf");
  ASSERT_EQ(TEUpdateMode("IMG", "CALIB", "test", 0), 1);
  TEExperiment_t* img = experiment("IMG");
  TEDataFlowDef_t* sci = img->dataFlowDefs[0];
  TEComputeExpModelling(img);
  EXPECT_EQ(sci->modelling.value, 200.0);
  EXPECT_EQ(img->work.modellingDataRate.value, 0.0);
  TERunTimeFlowOverride_t* override = TE_APPEND_NEW(img->mode->runTimeFlowOverride, img->mode->nrOfRunTimeFlowOverrides);
  ASSERT_NE(override, nullptr);
  override->flowDefIndex = 0;
  override->value = 700.0;
  TEComputeExpModelling(img);
  EXPECT_EQ(sci->modelling.value, 700.0) << "the mode's own 200 bits/sec to SCI are replaced";
  override->value = -5.0;
  TEComputeExpModelling(img);
  EXPECT_EQ(sci->modelling.value, 0.0);
  EXPECT_EQ(override->reported, 1) << "the negative override is being reported";
  override->flowDefIndex = 3;  // no such definition: the modelling stops before storing its sums
  img->work.modellingPower.value = -1.0;
  TEComputeExpModelling(img);
  EXPECT_EQ(img->work.modellingPower.value, -1.0);
  EXPECT_EQ(TEExecutionState, TE_STATE_STOPPED);
}

TEST_F(ActionModellingTest, ModuleProfilesReplaceTheStatesPowerAndRate) {
  initialiseObservingOnly();
  TEExperiment_t* img = experiment("IMG");
  TEModule_t* ccd = module("IMG", "CCD");
  ccd->powerProfile.active = ccd->dataRateProfile.active = 1;
  ccd->powerProfile.tracked = TETrackedValue_t{1, 9.0, 0};
  ccd->dataRateProfile.tracked = TETrackedValue_t{1, 400.0, 0};
  TEComputeExpModelling(img);
  // Mode 5 W + detector profile 9 W + processor 3 W; the profile's 400 bits/sec
  // replace the detector state's 1000 in the default flow.
  EXPECT_EQ(img->work.modellingPower.value, 17.0);
  EXPECT_EQ(ccd->resources.value[TE_RES_AVG_POWER], 9.0);
  EXPECT_EQ(img->work.modellingDataRate.value, 900.0);
  img->powerProfile.tracked = TETrackedValue_t{1, 30.0, 0};
  TEComputeExpModelling(img);
  EXPECT_EQ(img->work.modellingPower.value, 17.0) << "the sum keeps the module's share";
  EXPECT_EQ(ccd->resources.value[TE_RES_AVG_POWER], 0.0) << "the experiment's profile stands for it";
  ccd->powerProfile = ccd->dataRateProfile = img->powerProfile = TEStepProfile_t{};
}

TEST_F(ActionModellingTest, RunTimeValuesOfPluginsReplaceTheDescriptions) {
  initialiseObservingOnly();
  TEExperiment_t* img = experiment("IMG");
  TEModule_t* ccd = module("IMG", "CCD");
  img->mode->runTimePowerSet = 1;
  img->mode->runTimePower = 8.0;
  TEComputeExpModelling(img);
  EXPECT_EQ(img->work.modellingPower.value, 15.0) << "8 W in place of the mode's 5 W";
  EXPECT_EQ(img->resources.value[TE_RES_PEAK_POWER], 14.0) << "peaks keep the nominal power";
  ccd->runTimePowerSet = 1;
  ccd->runTimePower = 1.0;
  TEComputeExpModelling(img);
  EXPECT_EQ(img->work.modellingPower.value, 12.0);
  // A run-time rate of the mode replaces the mode's own 500 bits/sec in the
  // default flow; the detector's 1000 stay.
  img->mode->runTimeDataRateSet = 1;
  img->mode->runTimeDataRate = 250.0;
  TEComputeExpModelling(img);
  EXPECT_EQ(img->work.modellingDataRate.value, 1250.0);
  img->mode->runTimePowerSet = img->mode->runTimeDataRateSet = 0;
  ccd->runTimePowerSet = 0;
}

TEST_F(ActionModellingTest, ATopLevelModuleWhoseStatesHaveOnlyPowerAddsIt) {
  initialiseOnFixture("instruments.edf");
  ASSERT_EQ(TEUpdateMode("CAM", "SCIENCE", "test", 0), 1);  // DET ON: 10 W, no rates
  TEExperiment_t* cam = experiment("CAM");
  TEComputeExpModelling(cam);
  EXPECT_EQ(cam->work.modellingPower.value, 10.0);
  EXPECT_EQ(module("CAM", "DET")->resources.value[TE_RES_AVG_POWER], 10.0);
}

TEST_F(ActionModellingTest, AnActionWithOnlyAPowerIncreaseAddsItsPower) {
  describeFixture("resources.edf");
  action(10.0, "IMG", "HEAT");
  initialiseObserving();
  step(0.0);
  step(10.0);
  ASSERT_EQ(actionOf("IMG", "HEAT")->state, 1);
  EXPECT_EQ(experiment("IMG")->work.modellingPower.value, 19.0);
}

TEST_F(ActionModellingTest, AConfiguredModeRateReplacesTheModesOwnRateInTheDefaultFlow) {
  describeFixture("resources.edf");
  configure("Resource: ACQUISITION_RATE MODE IMG OBSERVE 300\n");
  ASSERT_LT(ConfigReaderCrossCheck(1, 0), YRK_SEVERITY_ERROR) << allLines();
  initialiseObserving();
  step(0.0);
  TEExperiment_t* img = experiment("IMG");
  ASSERT_EQ(img->modeAcquisitionRate, 1);
  EXPECT_EQ(img->work.modeRates[1].present, 1);
  EXPECT_EQ(img->work.modeRates[1].value, 300.0);
  // The mode's 500 bits/sec are replaced by the configured 300; the detector's
  // own 1000 bits/sec stay.
  EXPECT_EQ(img->work.modellingDataRate.value, 1300.0);
  step(10.0);
  ASSERT_EQ(TEUpdateMode("IMG", "STANDBY", "test", 0), 1);
  step(20.0);
  EXPECT_EQ(img->work.modellingDataRate.value, 0.0) << "no configured rate in STANDBY";
}

}  // namespace
