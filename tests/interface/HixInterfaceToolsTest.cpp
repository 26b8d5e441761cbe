// The module interface's operations outside the runs: the direction cosine
// matrix, a request loaded into the set-up module, the default block with the
// block comparison, and the attitude-control tool's input files.
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "attitude/hix/HIX.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/AttitudeGenerationEngine.h"
#include "interface/HixInterface.h"
#include "tests/interface/AttitudeSession.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::kDemoDay;
using qent_test::takeLog;

const char kMars[] =
    "<block ref='OBS'><attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
    "<target ref='MARS'/><phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude></block>";
const char kInertial[] =
    "<block ref='OBS'><attitude ref='inertial'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
    "<target frame='EME2000'><x>0.6</x><y>0</y><z>-0.8</z></target>"
    "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude></block>";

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

}  // namespace
