#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "tests/attitude/SyntheticKernelModule.h"
#include "tests/attitude/generation/GenerationModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

// A block with internal slews between two neighbours, generated over the
// synthetic kernel set with every profile computed.
namespace {

using namespace qent_test;
using Block = sims::BlockDefinition;
using Env = SyntheticEnvironment;
using sims::AttitudeProfile;
using sims::AttitudeProfileList;
using ST = AttitudeProfileList::ProfileSubType_e;

class SyntheticKernelGenerationTest : public ::testing::Test, protected SyntheticKernelModule {
protected:
  void SetUp() override {
    ASSERT_TRUE(start()) << module.texts();
    parameters.config = module.config.get();
    parameters.fillDefaults();
    estimator = std::make_unique<sims::SlewEstimator>(&module.registry);
    module.registry.registerUnit(estimator.get());
    attitudes = std::make_unique<sims::AttitudeHandler>(&module.registry);
    module.registry.registerUnit(attitudes.get());
    ASSERT_TRUE(estimator->loadSettings());
    ASSERT_TRUE(attitudes->loadSettings());
    ASSERT_TRUE(attitudes->notifyEnvironmentInitialised()) << module.texts();
  }
  void TearDown() override { SyntheticKernelSet::unloadAll(); }

  std::unique_ptr<Block> build(bool tracking, double x = 0.0, double y = 0.0, double z = 0.0) {
    auto block = std::make_unique<Block>(&module.registry);
    block->setHGARequest(Block::HGARequest_e::TRACK, false);
    block->setBoresight(make.direction(0, 0, 1, Env::SPACECRAFT_FRAME), false);
    block->setPhaseAngleAlignAxis(make.direction(1, 0, 0, Env::SPACECRAFT_FRAME), make.direction(0, 0, 1, Env::J2000),
                                  false);
    if (tracking) {
      block->setTrackPointing(make.object(Env::PLANET));
    } else {
      block->setInertialPointing(make.direction(x, y, z, Env::J2000));
    }
    return block;
  }
  static std::array<double, 4> attitude(Block& block, double t) {
    double q[4] = {0, 0, 0, 0};
    EXPECT_TRUE(block.getAttitudeInert(t, q, Block::ReferenceTime_s(), Block::TimeRange_s()));
    return {q[0], q[1], q[2], q[3]};
  }
  static double alignment(const double* q, const std::array<double, 4>& p) {
    return std::fabs(q[0] * p[0] + q[1] * p[1] + q[2] * p[2] + q[3] * p[3]);
  }

  ParameterSetter parameters;
  std::unique_ptr<sims::SlewEstimator> estimator;
  std::unique_ptr<sims::AttitudeHandler> attitudes;
  BlockBuilder make{&module.registry};
};

TEST_F(SyntheticKernelGenerationTest, InternalSlewsLeadFromTheNeighboursToTheTrackingAndBack) {
  auto before = build(false, 0.3, -0.8, 0.5);
  auto current = build(true);
  auto after = build(false, -0.6, 0.2, 0.75);
  ASSERT_TRUE(current->setIntSlewsDuration(60.0, 300.0, 300.0, 60.0));
  ASSERT_TRUE(current->setHasInternalSlews(true));
  const double start = t0 + 1800.0;
  const double end = t0 + 5400.0;
  const sims::PointingBlock previous(before.get(), t0 + 600.0, start, nullptr);
  const sims::PointingBlock block(current.get(), start, end, nullptr);
  const sims::PointingBlock next(after.get(), end, t0 + 7200.0, nullptr);

  AttitudeProfileList list;
  ASSERT_TRUE(attitudes->generateAttitude(block, &previous, &next, sims::AttitudeDefinitions::PO_ALL, list))
      << module.texts();
  EXPECT_FALSE(list.getListHasGaps());
  const int subtypes[] = {ST::PST_INTERNAL_BORDER, ST::PST_INTERNAL_SLEW, ST::PST_POINTING, ST::PST_INTERNAL_SLEW,
                          ST::PST_INTERNAL_BORDER};
  const double edges[] = {start, start + 60.0, start + 360.0, end - 360.0, end - 60.0, end};
  ASSERT_EQ(list.getNrOfProfiles(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.getProfileSubType(i), subtypes[i]) << i;
    EXPECT_EQ(list.getProfileStartTime(i), edges[i]) << i;
    EXPECT_EQ(list.getProfileEndTime(i), edges[i + 1]) << i;
    EXPECT_TRUE(list.getProfileIsDefined(i)) << i;
  }

  // The pointing samples are the definition's attitudes, the boresight on Mars.
  const AttitudeProfile* pointing = list.getProfile(2);
  ASSERT_GT(pointing->getNrOfTableSamples(), 40);
  for (int k = 0; k < pointing->getNrOfTableSamples(); ++k) {
    const auto& sample = pointing->getSamplesTable()[k];
    const auto expected = attitude(*current, sample.time);
    EXPECT_NEAR(alignment(sample.quaternion, expected), 1.0, 1e-15) << k;
    EXPECT_GT(dot(attitudeMatrix(sample.quaternion) * Vec{0, 0, 1}, unit(spicePosition("MARS", "QENTSAT", sample.time))), 1.0 - 1e-12) << k;
  }
  // The borders hold the neighbours' attitudes frozen at the block's edges.
  const auto frozenBefore = attitude(*before, start);
  const auto frozenAfter = attitude(*after, end);
  for (int i : {0, 4}) {
    const AttitudeProfile* border = list.getProfile(i);
    for (int k = 0; k < border->getNrOfTableSamples(); ++k) {
      EXPECT_NEAR(alignment(border->getSamplesTable()[k].quaternion, i == 0 ? frozenBefore : frozenAfter), 1.0, 1e-15);
    }
  }
  // The slews start and end on those attitudes: at rest on the frozen side,
  // at the tracking rate on the block's side.
  struct End {
    double t;
    std::array<double, 4> attitude;
    bool atRest;
  } slewEnds[] = {{edges[1], frozenBefore, true},
                  {edges[2], attitude(*current, edges[2]), false},
                  {edges[3], attitude(*current, edges[3]), false},
                  {edges[4], frozenAfter, true}};
  for (const End& e : slewEnds) {
    const int entry = e.t == edges[1] || e.t == edges[2] ? 1 : 3;
    AttitudeProfile slew = *list.getProfile(entry);
    const sims::AttitudeValue value = slew.getAttitudeValue(e.t, AttitudeProfile::BODY_RATE);
    ASSERT_TRUE(value.getValueDefined());
    EXPECT_NEAR(alignment(value.getQuaternion(), e.attitude), 1.0, 1e-9) << e.t - t0;
    const double* rate = value.getBodyRate();
    const double rateNorm = std::sqrt(rate[0] * rate[0] + rate[1] * rate[1] + rate[2] * rate[2]);
    if (e.atRest) {
      EXPECT_LT(rateNorm, 1e-5) << e.t - t0;
    } else {
      EXPECT_GT(rateNorm, 0.01) << e.t - t0;
    }
  }
  // Nothing is configured to break: every entry checks clean.
  bool broken = true;
  ASSERT_TRUE(attitudes->checkAttitude(list, broken)) << module.texts();
  EXPECT_FALSE(broken);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.getProfileCheckingStatus(i), AttitudeProfileList::CS_NO_BREAK) << i;
  }
}

}  // namespace
