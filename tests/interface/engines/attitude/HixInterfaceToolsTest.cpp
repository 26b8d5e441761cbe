// The module interface's operations outside the runs: the direction cosine
// matrix, a request loaded into the set-up module, the default block with the
// block comparison, and the attitude-control tool's input files.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "attitude/hix/HIX.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/attitude/HixInterface.h"
#include "interface/engines/attitude/SlewEstimationEngine.h"
#include "tests/interface/engines/attitude/AttitudeSession.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::kDemoDay;
using qent_test::kInertial;
using qent_test::kMars;
using qent_test::takeLog;

// The toolkit's rotation of the quaternion (x, y, z, w), whose transpose the
// direction cosine matrix is.
void toolkitMatrix(const double* q, double m[3][3]) {
  const double scalarFirst[4] = {q[3], q[0], q[1], q[2]};
  q2m_c(scalarFirst, m);
}

TEST(HixInterfaceMatrix, TheDirectionCosineMatrixIsTheTransposeOfTheToolkitsRotation) {
  const double h = std::sqrt(0.5);
  for (const auto& q : std::vector<std::array<double, 4>>{
           {0.0, 0.0, 0.0, 1.0}, {h, 0.0, 0.0, h}, {0.1, -0.5, 0.7, std::sqrt(1.0 - 0.01 - 0.25 - 0.49)}}) {
    double dcm[3][3];
    double m[3][3];
    EXPECT_EQ(HixInterface::q2dcm(q.data(), dcm), 0);
    toolkitMatrix(q.data(), m);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(dcm[i][j], m[j][i], 1e-15) << i << j;
    }
  }
}

class HixInterfaceTools : public ::testing::Test {
protected:
  void SetUp() override { ReportHandler::resetErrorJson(); }
  // The engine over the demo's attitude configuration with one text replaced.
  void start(const std::string& from = "", const std::string& to = "") {
    if (!from.empty()) {
      std::string config = qent_test::readText(session.path("attitude/hix_config.xml"));
      config.replace(config.find(from), from.size(), to);
      qent_test::writeText(session.path("attitude/hix_config.xml"), config);
    }
    session.read();
    engine = std::make_unique<AttitudeGenerationEngine>(session.handler, session.config.get());
    ASSERT_EQ(engine->init(), 0);
    hix = engine->getHixInterface();
    takeLog();
  }
  void TearDown() override {
    engine.reset();
    kclear_c();
  }
  // A new definition read from the block text (owned by the test).
  sims::BlockDefinition* definition(const char* text) {
    owned.push_back(std::make_unique<sims::BlockDefinition>(*hix->getModule()->getNewBlockDefinition()));
    EXPECT_TRUE(hix->getModule()->getBlockFromDefinition(text, *owned.back(), true));
    return owned.back().get();
  }

  qent_test::AttitudeSession session;
  std::unique_ptr<AttitudeGenerationEngine> engine;
  HixInterface* hix = nullptr;
  std::vector<std::unique_ptr<sims::BlockDefinition>> owned;
};

TEST_F(HixInterfaceTools, ARequestLoadedIntoTheSetUpModule) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::string file = session.path("attitude/ptr.xml");
  std::string none;
  ASSERT_EQ(hix->loadTimeline(file, none, none, nullptr), 0);
  const auto log = takeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "INFO Loading Timeline " + file);
  for (const char* line : {"INFO Checking Timeline", "INFO Initalizing Timeline"}) {
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
  EXPECT_EQ(hix->getTimelineStartTime().getSeconds(), kDemoDay);
  EXPECT_EQ(hix->getTimelineEndTime().getSeconds(), kDemoDay + 6 * 3600.0);

  qent_test::writeText(session.path("broken.xml"), "<prm><body>");
  file = session.path("broken.xml");
  EXPECT_EQ(hix->loadTimeline(file, none, none, nullptr), -1);
}

TEST_F(HixInterfaceTools, TheDefaultBlockFillsAGapAndComparesEqualToItsText) {
  // Gaps longer than ten minutes take the default block.
  ASSERT_NO_FATAL_FAILURE(start(R"(<Param id="AG_GAPDURATIONMIN" type="PT_DOUBLE">0.0</Param>)",
                                R"(<Param id="AG_GAPDURATIONMIN" type="PT_DOUBLE">600.0</Param>)"));
  ASSERT_EQ(hix->initTimeline(kDemoDay, kDemoDay + 3 * 3600.0), 0);
  ASSERT_EQ(hix->setDefaultBlock(kInertial), 0);
  ASSERT_EQ(hix->insertTimelineBlock(kMars, kDemoDay, kDemoDay + 3600.0), 0);
  ASSERT_EQ(hix->insertTimelineBlock(kMars, kDemoDay + 7200.0, kDemoDay + 3 * 3600.0), 0);
  ASSERT_EQ(hix->checkTimeline(nullptr), 0) << ::testing::PrintToString(takeLog());
  // Mars, slew, the default block, slew, Mars.
  sims::HIX* module = hix->getModule();
  std::vector<const sims::PointingBlock*> blocks;
  for (int i = 0; i < module->getNrOfTimelineBlocks(); ++i) {
    if (module->getTimelineBlock(i)->getBlockReference() != sims::BlockReference::SLEW) {
      blocks.push_back(module->getTimelineBlock(i));
    }
  }
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_GT(blocks[1]->getStartTime(), kDemoDay + 3600.0);
  EXPECT_LT(blocks[1]->getEndTime(), kDemoDay + 7200.0);
  const sims::BlockReference filled(blocks[1]->getBlockDefinition());
  EXPECT_TRUE(hix->compareBlocks(filled, sims::BlockReference(definition(kInertial))));
  EXPECT_FALSE(hix->compareBlocks(filled, sims::BlockReference(blocks[0]->getBlockDefinition())));
  EXPECT_TRUE(hix->compareBlocks(sims::BlockReference(blocks[0]->getBlockDefinition()),
                                 sims::BlockReference(blocks[2]->getBlockDefinition())));
  // A name that no predefined block has cannot be compared.
  EXPECT_FALSE(hix->compareBlocks(filled, sims::BlockReference("NO_SUCH_BLOCK")));
}

// The slew between a block and the block after it, as the module places it
// when the current block gives up its end.
TEST_F(HixInterfaceTools, TheSlewEstimatorPlacesTheSlewBeforeTheBlockAfter) {
  ASSERT_NO_FATAL_FAILURE(start());
  SlewEstimationEngine* estimator = hix->getSlewEstimator();
  ASSERT_NE(estimator, nullptr);
  AbsTime slewStart;
  AbsTime slewEnd;
  double duration = -1.0;
  EXPECT_EQ(estimator->calculateSlew(slewStart, slewEnd, duration), -1);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"ERROR No current block to estimate a slew for"});

  // The environment covers the period of the segment timeline.
  ASSERT_EQ(hix->initTimeline(kDemoDay, kDemoDay + 3 * 3600.0), 0);
  ASSERT_EQ(estimator->setCurrentBlock(kInertial, kDemoDay, kDemoDay + 3600.0), 0);
  // The current block is stretched up to the slew, which ends at the start of the block after.
  ASSERT_EQ(estimator->setCurrentBlock(kMars, kDemoDay, kDemoDay + 60.0), 0);  // replaces the first
  ASSERT_EQ(estimator->setBlockAfter(kInertial, kDemoDay + 3600.0, kDemoDay + 7200.0), 0);
  estimator->setBlockPos(sims::AttitudeDefinitions::RP_BEFORE);
  estimator->setSlewType(sims::AttitudeDefinitions::RF_STRETCH_LATE);
  ASSERT_EQ(estimator->calculateSlew(slewStart, slewEnd, duration), 0) << ::testing::PrintToString(takeLog());
  EXPECT_DOUBLE_EQ(slewEnd.getSeconds(), kDemoDay + 3600.0);
  EXPECT_GT(slewStart.getSeconds(), kDemoDay);
  EXPECT_LT(slewStart.getSeconds(), slewEnd.getSeconds());
  EXPECT_DOUBLE_EQ(duration, slewEnd.getSeconds() - slewStart.getSeconds());

  // A block the module cannot read leaves the slot as it was: the same slew.
  takeLog();
  EXPECT_EQ(estimator->setCurrentBlock("<block ref='OBS'><attitude ref='nope'/></block>", kDemoDay, kDemoDay + 60.0),
            -1);
  const auto log = takeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "ERROR In line 1 of file <timeline blocks> FDXmlParser: Invalid pointing nope");
  AbsTime againStart;
  AbsTime againEnd;
  double again = 0.0;
  ASSERT_EQ(estimator->calculateSlew(againStart, againEnd, again), 0);
  EXPECT_EQ(again, duration);
}

// The tool's fixed period, inertial pointing throughout, on kernels that cover it.
TEST_F(HixInterfaceTools, TheAttitudeControlToolsInputsOverItsFixedPeriod) {
  ASSERT_NO_FATAL_FAILURE(start());
  const double begin = 1025620800.0;  // 2032-07-02T02:40:00
  const double end = begin + 98690.0;  // 2032-07-03T06:04:50
  const auto kernels = qent_kernels::writeKernelSet(session.dir / "kernels2032", {"2032-07-02T00:00:00", "2032-07-04T00:00:00"});
  kclear_c();
  furnsh_c(kernels.metaKernel.c_str());
  ASSERT_EQ(hix->initTimeline(begin, end), 0);
  ASSERT_EQ(hix->insertTimelineBlock(kInertial, begin, end), 0);
  ASSERT_EQ(hix->checkTimeline(nullptr), 0) << ::testing::PrintToString(takeLog());

  std::string params = session.path("params.m");
  std::string unwritable = session.path("none/params.m");
  std::string attitude = session.path("attitude.txt");
  takeLog();
  ASSERT_EQ(engine->writeKeloInputs(params, attitude), 0);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"INFO Writing Kelo Input Params: " + params + " and attitude file: " +
                                                attitude});
  EXPECT_EQ(hix->writeKeloInputs(unwritable, attitude), -1);
  // The gravity-gradient entry only reads the profiles: it answers 0 and writes no file.
  const std::string ggtProfile = session.path("ggt.csv");
  EXPECT_EQ(engine->generateGGTprofileOnTimelineAttitude(ggtProfile), 0);
  EXPECT_FALSE(std::filesystem::exists(ggtProfile));
  // The initial conditions are those of the step 2 s after the start.
  sims::TimelineDefinitions::AttitudeData_s initial;
  ASSERT_EQ(hix->simTimelineStep(AbsTime(begin + 2.0), initial), 0);
  const auto lines = qent_test::splitLines(qent_test::readText(params));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "% Simulation epoch");
  EXPECT_EQ(lines[1], "% Scenario start date = 2032-07-02T02:40:00.000 end date = '2032-07-03T06:04:50.000'");
  EXPECT_EQ(lines[2], "refDate = '2032-07-02T16:22:25'; ");
  EXPECT_EQ(lines[3], "tSimu = 98690;");
  EXPECT_EQ(lines[10], "InitialRW_Rates = [0 0 0 0];  % RW initial rates");
  double rate[3];
  ASSERT_EQ(std::sscanf(lines[6].c_str(), "InitialRate     = [%lf, %lf, %lf];", &rate[0], &rate[1], &rate[2]), 3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(rate[k], initial.bodyRate[k], 1e-14) << k;
  double m[3][3];
  toolkitMatrix(initial.quaternion.data(), m);
  for (int i = 0; i < 3; ++i) {
    double row[3];
    ASSERT_EQ(std::sscanf(lines[7 + i].c_str() + 19, "%lf %lf %lf", &row[0], &row[1], &row[2]), 3) << lines[7 + i];
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(row[j], m[j][i], 1e-12) << i << j;
  }

  // Every second, both ends included, scalar first.
  const auto texts = qent_test::splitLines(qent_test::readText(attitude));
  ASSERT_EQ(texts.size(), 2u + 98690u);
  EXPECT_EQ(texts.front(), "Time Absolute_Quaternion_Value Absolute_Quaternion_Axis_1 Absolute_Quaternion_Axis_2 "
                           "Absolute_Quaternion_Axis_3");
  EXPECT_EQ(texts.back().substr(0, 20), "2032-07-03T06:04:50 ");
  const std::size_t at = 1 + 40000;
  std::istringstream row(texts[at]);
  std::string time;
  double wxyz[4];
  row >> time >> wxyz[0] >> wxyz[1] >> wxyz[2] >> wxyz[3];
  EXPECT_EQ(time, "2032-07-02T13:46:40");
  sims::TimelineDefinitions::AttitudeData_s step;
  ASSERT_EQ(hix->simTimelineStep(AbsTime(begin + 40000.0), step), 0);
  const double q[4] = {step.quaternion[3], step.quaternion[0], step.quaternion[1], step.quaternion[2]};
  const double sign = q[0] * wxyz[0] + q[1] * wxyz[1] + q[2] * wxyz[2] + q[3] * wxyz[3] < 0.0 ? -1.0 : 1.0;
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(sign * q[k], wxyz[k], 1e-12) << k;
}

}  // namespace
