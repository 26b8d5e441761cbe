#include "attitude/generation/AttitudeHandler.h"

#include "tests/attitude/generation/AttitudeModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using namespace sims::ConfigDefinitions;
using sims::AttitudeProfile;
using sims::AttitudeProfileList;
using sims::BlockDefinition;
using sims::PointingBlock;
using sims::MessageDefinitions::MS_ERROR;
using sims::MessageDefinitions::MS_INFO;
using sims::MessageDefinitions::MS_WARNING;
using Mode = BlockDefinition::PointingMode_e;
using Strings = std::vector<std::string>;
using ST = AttitudeProfileList::ProfileSubType_e;
constexpr auto kSlewsOnly = sims::AttitudeDefinitions::PO_SLEW;
constexpr auto kAll = sims::AttitudeDefinitions::PO_ALL;

// One generated slot: start, end, subtype and composite index.
using Slot = std::tuple<double, double, int, int>;
std::vector<Slot> slotsOf(const AttitudeProfileList& list) {
  std::vector<Slot> slots;
  for (int i = 0; i < list.getNrOfProfiles(); ++i) {
    slots.emplace_back(list.getProfileStartTime(i), list.getProfileEndTime(i), list.getProfileSubType(i),
                       list.getProfileCompositeIndex(i));
  }
  return slots;
}

double alignment(const double* a, const std::array<double, 4>& b) {
  return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
}

class AttitudeGenerationTest : public ::testing::Test {
protected:
  void SetUp() override {
    previousDefinition = module.inertialBlock(1.0, 2.0, 0.5);
    currentDefinition = module.block(Mode::TRACK);
    nextDefinition = module.inertialBlock(-1.0, 0.5, 2.0);
  }

  // Generates the current block over [start, end] between the neighbours.
  bool generate(double start, double end, const PointingBlock* previous, const PointingBlock* next,
                sims::AttitudeDefinitions::ProfileOption_e option, AttitudeProfileList& list,
                const BlockDefinition::ReferenceTime_s* refs = nullptr) {
    module.clearMessages();
    const PointingBlock block(currentDefinition.get(), start, end, refs);
    return module.handler->generateAttitude(block, previous, next, option, list);
  }

  qent_test::AttitudeModule module;
  std::unique_ptr<BlockDefinition> previousDefinition;
  std::unique_ptr<BlockDefinition> currentDefinition;
  std::unique_ptr<BlockDefinition> nextDefinition;
};

TEST_F(AttitudeGenerationTest, BlockTimesAndEnvironmentAreChecked) {
  struct Case {
    double start, end;
    Strings errors;
    Strings infos;
  } cases[] = {
      {0.0, 5000.0, {"AttitudeHandler: Undefined start time for current pointing block"}, {}},
      {4000.0, 0.0, {"AttitudeHandler: Undefined end time for current pointing block"}, {}},
      {5000.0, 4000.0,
       {"AttitudeHandler: Invalid time range for current pointing block"},
       {"AttitudeHandler: The end time must be after the start time"}},
      {4000.0, 4009.999, {"AttitudeHandler: Invalid block duration shorter than minimum allowed"}, {}},
      {4000.0, 4010.0, {}, {}},
      {9.9 * 86400.0, 10.1 * 86400.0,
       {"AttitudeHandler: Time range required for attitude generation is not covered by the environment"},
       {}},
  };
  for (const Case& c : cases) {
    AttitudeProfileList list;
    EXPECT_EQ(generate(c.start, c.end, nullptr, nullptr, kSlewsOnly, list), c.errors.empty()) << c.start;
    EXPECT_EQ(module.textsOf(MS_ERROR), c.errors);
    EXPECT_EQ(module.textsOf(MS_INFO), c.infos);
    EXPECT_EQ(list.getNrOfProfiles(), c.errors.empty() ? 1 : 0);
  }
}

TEST_F(AttitudeGenerationTest, PlainBlockIsSampledFromItsDefinition) {
  AttitudeProfileList list;
  ASSERT_TRUE(generate(4000.0, 4125.0, nullptr, nullptr, kSlewsOnly, list));
  EXPECT_EQ(slotsOf(list), (std::vector<Slot>{{4000.0, 4125.0, ST::PST_POINTING, 0}}));
  EXPECT_FALSE(list.getProfileIsDefined(0));
  EXPECT_EQ(list.getProfileType(0), AttitudeProfileList::PT_BLOCK);

  currentDefinition->setSkipConstraintChecks(true);
  ASSERT_TRUE(generate(4000.0, 4125.0, nullptr, nullptr, kAll, list));
  const AttitudeProfile* profile = list.getProfile(0);
  ASSERT_TRUE(profile->getProfileDefined());
  EXPECT_TRUE(profile->getSkipChecksFlag());
  ASSERT_EQ(profile->getNrOfTableSamples(), 4);
  const double times[] = {4000.0, 4060.0, 4120.0, 4125.0};
  for (int k = 0; k < 4; ++k) {
    const auto& sample = profile->getSamplesTable()[k];
    EXPECT_EQ(sample.time, times[k]);
    EXPECT_NEAR(alignment(sample.quaternion, module.attitude(*currentDefinition, times[k])), 1.0, 1e-14);
    if (k > 0) {
      const double* before = profile->getSamplesTable()[k - 1].quaternion;
      EXPECT_GT(before[0] * sample.quaternion[0] + before[1] * sample.quaternion[1] +
                    before[2] * sample.quaternion[2] + before[3] * sample.quaternion[3],
                0.0);
    }
  }
}

TEST_F(AttitudeGenerationTest, AProfileStepTooSmallForTheBlockIsRefused) {
  // 1000 s at 1e-7 s would be 1e10 samples held at once; at most 1e7 are taken.
  module.setDouble(sims::ConfigDefinitions::PID_AG_PROFILETIMESTEP, 1e-7);
  ASSERT_TRUE(module.handler->loadSettings());
  AttitudeProfileList list;
  EXPECT_FALSE(generate(4000.0, 5000.0, nullptr, nullptr, kAll, list));
  EXPECT_EQ(module.textsOf(MS_ERROR),
            (Strings{"ConfigHandler: Invalid value for configuration parameter PID_AG_PROFILETIMESTEP of type PT_DOUBLE",
                     "AttitudeHandler: Attitude profile cannot be sampled"}));
  EXPECT_TRUE(module.mentions("Parameter value 1e-07 [s] below lower allowed limit 0.0001 [s]")) << module.texts();
}

TEST_F(AttitudeGenerationTest, InternalSlotsFitBetweenTheNeighbours) {
  const PointingBlock previous(previousDefinition.get(), 3000.0, 4000.0, nullptr);
  const PointingBlock next(nextDefinition.get(), 5000.0, 6000.0, nullptr);
  const PointingBlock shortNext(nextDefinition.get(), 4500.0, 6000.0, nullptr);
  const int border = ST::PST_INTERNAL_BORDER;
  const int slew = ST::PST_INTERNAL_SLEW;
  const int pointing = ST::PST_POINTING;
  struct Case {
    const char* name;
    std::array<double, 4> durations;
    double end;
    const PointingBlock* previous;
    const PointingBlock* next;
    std::vector<Slot> slots;
    Strings infos;
  } cases[] = {
      {"both sides fit",
       {20, 100, 150, 30},
       5000.0,
       &previous,
       &next,
       {{4000, 4020, border, 0}, {4020, 4120, slew, 0}, {4120, 4820, pointing, 0}, {4820, 4970, slew, 0},
        {4970, 5000, border, 0}},
       {}},
      {"no neighbour", {20, 100, 150, 30}, 5000.0, nullptr, nullptr, {{4000, 5000, pointing, 0}}, {}},
      {"slews shortened",
       {0, 600, 600, 0},
       5000.0,
       &previous,
       &next,
       {{4000, 4495, slew, 0}, {4495, 4505, pointing, 0}, {4505, 5000, slew, 0}},
       {"AttitudeHandler: Minimum duration required 1210 [s] above provided duration 1000 [s]",
        "AttitudeHandler: Internal slots will be shortened to fit block duration",
        "AttitudeHandler: Internal slew before: 495 [s] - Pointing block: 10 [s] - Internal slew after: 495 [s]"}},
      {"border and slews shortened",
       {50, 600, 600, 0},
       5000.0,
       &previous,
       &next,
       {{4000, 4010, border, 0}, {4010, 4500, slew, 0}, {4500, 4510, pointing, 0}, {4510, 5000, slew, 0}},
       {"AttitudeHandler: Minimum duration required 1260 [s] above provided duration 1000 [s]",
        "AttitudeHandler: Internal slots will be shortened to fit block duration",
        "AttitudeHandler: Internal slew before: 490 [s] - Pointing block: 10 [s] - Internal slew after: 490 [s]"}},
      {"side before only",
       {0, 600, 100, 0},
       4500.0,
       &previous,
       nullptr,
       {{4000, 4490, slew, 0}, {4490, 4500, pointing, 0}},
       {"AttitudeHandler: Minimum duration required 610 [s] above provided duration 500 [s]",
        "AttitudeHandler: Internal slots will be shortened to fit block duration",
        "AttitudeHandler: Internal slew before: 490 [s] - Pointing block: 10 [s] - Internal slew after: 0 [s]"}},
      {"first block of a timeline",
       {20, 100, 150, 30},
       4500.0,
       nullptr,
       &shortNext,
       {{4000, 4320, pointing, 0}, {4320, 4470, slew, 0}, {4470, 4500, border, 0}},
       {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(currentDefinition->setIntSlewsDuration(c.durations[0], c.durations[1], c.durations[2], c.durations[3]));
    ASSERT_TRUE(currentDefinition->setHasInternalSlews(true));
    AttitudeProfileList list;
    ASSERT_TRUE(generate(4000.0, c.end, c.previous, c.next, kSlewsOnly, list)) << c.name << module.texts();
    EXPECT_EQ(slotsOf(list), c.slots) << c.name;
    EXPECT_EQ(module.textsOf(MS_INFO), c.infos) << c.name;
    EXPECT_EQ(module.textsOf(MS_WARNING).size(), c.infos.empty() ? 0u : 1u) << c.name;
    // Option 1 estimates the slews and leaves every other slot undefined.
    for (int i = 0; i < list.getNrOfProfiles(); ++i) {
      EXPECT_EQ(list.getProfileIsDefined(i), list.getProfileSubType(i) == ST::PST_INTERNAL_SLEW) << c.name << i;
    }
  }
}

TEST_F(AttitudeGenerationTest, InternalSlewsJoinTheFrozenAttitudesOfTheNeighbours) {
  ASSERT_TRUE(currentDefinition->setIntSlewsDuration(20, 100, 150, 30));
  ASSERT_TRUE(currentDefinition->setHasInternalSlews(true));
  const PointingBlock previous(previousDefinition.get(), 3000.0, 4000.0, nullptr);
  const PointingBlock next(nextDefinition.get(), 5000.0, 6000.0, nullptr);
  AttitudeProfileList list;
  ASSERT_TRUE(generate(4000.0, 5000.0, &previous, &next, kAll, list)) << module.texts();
  ASSERT_EQ(list.getNrOfProfiles(), 5);
  EXPECT_FALSE(list.getListHasGaps());
  const auto before = module.attitude(*previousDefinition, 4000.0);
  const auto after = module.attitude(*nextDefinition, 5000.0);
  // Borders hold the neighbours' attitudes at the block's edges; the slews
  // run from them to the block's own pointing and back out.
  struct Check {
    double t;
    std::array<double, 4> expected;
  } checks[] = {{4000.0, before},
                {4010.0, before},
                {4020.0, before},
                {4120.0, module.attitude(*currentDefinition, 4120.0)},
                {4500.0, module.attitude(*currentDefinition, 4500.0)},
                {4820.0, module.attitude(*currentDefinition, 4820.0)},
                {4970.0, after},
                {4999.0, after}};
  for (const Check& check : checks) {
    const sims::AttitudeValue value = list.getAttitudeValue(check.t, AttitudeProfile::QUATERNION);
    ASSERT_TRUE(value.getValueDefined()) << check.t;
    EXPECT_NEAR(alignment(value.getQuaternion(), check.expected), 1.0, 1e-9) << check.t;
  }
}

TEST_F(AttitudeGenerationTest, InternalSlotsNeedContiguousNeighboursWithoutTheirOwn) {
  ASSERT_TRUE(currentDefinition->setIntSlewsDuration(20, 100, 150, 30));
  ASSERT_TRUE(currentDefinition->setHasInternalSlews(true));
  auto withInternal = module.inertialBlock(1.0, 2.0, 0.5);
  withInternal->setIntSlewsDuration(0, 50, 50, 0);
  withInternal->setHasInternalSlews(true);
  const PointingBlock gapBefore(previousDefinition.get(), 3000.0, 3990.0, nullptr);
  const PointingBlock overlapBefore(previousDefinition.get(), 3000.0, 4010.0, nullptr);
  const PointingBlock internalBefore(withInternal.get(), 3000.0, 4000.0, nullptr);
  const PointingBlock gapAfter(nextDefinition.get(), 5010.0, 6000.0, nullptr);
  const PointingBlock overlapAfter(nextDefinition.get(), 4990.0, 6000.0, nullptr);
  struct Case {
    const PointingBlock* previous;
    const PointingBlock* next;
    const char* error;
    const char* info;
  } cases[] = {
      {&gapBefore, nullptr, "Invalid time gap before current block due to internal slews",
       "Reference block before and current block shall be contiguous"},
      {&overlapBefore, nullptr, "Invalid end time for reference block before due to internal slews",
       "Reference block before and current block shall be contiguous"},
      {&internalBefore, nullptr, "Invalid block with internal slews",
       "Reference block before and current block cannot have both internal slews"},
      {nullptr, &gapAfter, "Invalid time gap after current block due to internal slews",
       "Reference block after and current block shall be contiguous"},
      {nullptr, &overlapAfter, "Invalid start time for reference block after due to internal slews",
       "Reference block after and current block shall be contiguous"},
  };
  for (const Case& c : cases) {
    AttitudeProfileList list;
    EXPECT_FALSE(generate(4000.0, 5000.0, c.previous, c.next, kSlewsOnly, list));
    EXPECT_EQ(module.textsOf(MS_ERROR), Strings{std::string("AttitudeHandler: ") + c.error});
    EXPECT_EQ(module.textsOf(MS_INFO), Strings{std::string("AttitudeHandler: ") + c.info});
    EXPECT_EQ(list.getNrOfProfiles(), 0);
  }
  struct Duration {
    std::array<double, 4> durations;
    double end;
    const char* error;
  } durations[] = {
      {{5, 100, 100, 0}, 5000.0, "Invalid duration for border before internal slew shorter than minimum allowed"},
      {{0, 9, 100, 0}, 5000.0, "Invalid duration for internal slew before shorter than minimum allowed"},
      {{0, 100, 9, 5}, 5000.0, "Invalid duration for internal slew after shorter than minimum allowed"},
      {{0, 100, 100, 5}, 5000.0, "Invalid duration for border after internal slew shorter than minimum allowed"},
      {{10, 10, 10, 10}, 4049.0, "Invalid block duration shorter than minimum required to include internal slew(s)"},
  };
  const PointingBlock previous(previousDefinition.get(), 3000.0, 4000.0, nullptr);
  for (const Duration& d : durations) {
    ASSERT_TRUE(currentDefinition->setIntSlewsDuration(d.durations[0], d.durations[1], d.durations[2], d.durations[3]));
    const PointingBlock next(nextDefinition.get(), d.end, 6000.0, nullptr);
    AttitudeProfileList list;
    EXPECT_FALSE(generate(4000.0, d.end, &previous, &next, kSlewsOnly, list));
    EXPECT_EQ(module.textsOf(MS_ERROR), Strings{std::string("AttitudeHandler: ") + d.error});
  }
}

TEST_F(AttitudeGenerationTest, CompositePhasesNumberTheirSubPointings) {
  const int border = ST::PST_COMPOSITE_BORDER;
  const int borderSlew = ST::PST_COMPOSITE_SLEW;
  const int pointing = ST::PST_POINTING;
  const int slew = ST::PST_POINTING_MANOEUVRE;
  auto raster = module.block(Mode::INERTIAL);
  raster->setOffsetRefAxis(module.make.scAxis(1, 0, 0), false);
  // Three points of 100 s, 30 s between them, from 100 s after the block start.
  ASSERT_TRUE(raster->setRasterOffsetAngles(100.0, 3, 1, -1.0, 0.0, {1.0}, {0.0}, {30.0}, 10.0, {100.0},
                                            BlockDefinition::LineAxis_e::X_AXIS, false))
      << module.texts();
  auto scan = module.block(Mode::INERTIAL);
  scan->setOffsetRefAxis(module.make.scAxis(1, 0, 0), false);
  // Two sweeps of 100 s, 30 s between them and 20 s border slews.
  ASSERT_TRUE(scan->setScanOffsetAngles(100.0, 1, 2, 0.0, 0.0, 1.0, 1.0, 100.0, 0.0, 30.0, 10.0, 20.0,
                                        BlockDefinition::LineAxis_e::X_AXIS, false, false));
  BlockDefinition::ReferenceTime_s early;
  early.compositeRefTime = 4001.0;
  BlockDefinition::ReferenceTime_s borderOfOneSecond;
  borderOfOneSecond.compositeRefTime = 4021.0;
  struct Case {
    const char* name;
    BlockDefinition* definition;
    const BlockDefinition::ReferenceTime_s* refs;
    std::vector<Slot> slots;
    const char* error;
  } cases[] = {
      {"raster",
       raster.get(),
       nullptr,
       {{4000, 4100, border, 0}, {4100, 4200, pointing, 1}, {4200, 4230, slew, 0}, {4230, 4330, pointing, 2},
        {4330, 4360, slew, 0}, {4360, 4460, pointing, 3}, {4460, 5000, border, 0}},
       nullptr},
      {"raster, 1 s border",
       raster.get(),
       &early,
       {{4000, 4001, border, 0}, {4001, 4101, pointing, 1}, {4101, 4131, slew, 0}, {4131, 4231, pointing, 2},
        {4231, 4261, slew, 0}, {4261, 4361, pointing, 3}, {4361, 5000, border, 0}},
       nullptr},
      {"scan with border slews",
       scan.get(),
       nullptr,
       {{4000, 4080, border, 0}, {4080, 4100, borderSlew, 0}, {4100, 4200, pointing, 1}, {4200, 4230, slew, 0},
        {4230, 4330, pointing, 2}, {4330, 4350, borderSlew, 0}, {4350, 5000, border, 0}},
       nullptr},
      {"scan, border slews out of the block", scan.get(), &early, {}, "Composite pointing does not fit in pointing block"},
      {"scan, 1 s border", scan.get(), &borderOfOneSecond, {}, "Invalid pointing duration shorter than minimum allowed"},
  };
  for (const Case& c : cases) {
    currentDefinition = std::make_unique<BlockDefinition>(*c.definition);
    AttitudeProfileList list;
    EXPECT_EQ(generate(4000.0, 5000.0, nullptr, nullptr, kSlewsOnly, list, c.refs), c.error == nullptr) << c.name;
    EXPECT_EQ(slotsOf(list), c.slots) << c.name << module.texts();
    if (c.error != nullptr) {
      EXPECT_EQ(module.textsOf(MS_ERROR), Strings{std::string("AttitudeHandler: ") + c.error});
    }
  }
}

TEST_F(AttitudeGenerationTest, FlipPhasesAlternateAttitudesAndManoeuvres) {
  const double starts[] = {100.0, 300.0, 500.0};
  const double durations[] = {50.0, 50.0, 50.0};
  ASSERT_TRUE(currentDefinition->setPhaseAngleFlipPowOpt(module.make.scAxis(1, 0, 0), 3, starts, durations, false))
      << module.texts();
  AttitudeProfileList list;
  ASSERT_TRUE(generate(4000.0, 5000.0, nullptr, nullptr, kSlewsOnly, list)) << module.texts();
  const int pointing = ST::PST_POINTING;
  const int flip = ST::PST_POINTING_MANOEUVRE;
  EXPECT_EQ(slotsOf(list), (std::vector<Slot>{{4000, 4100, pointing, 0},
                                               {4100, 4150, flip, 0},
                                               {4150, 4300, pointing, 0},
                                               {4300, 4350, flip, 0},
                                               {4350, 4500, pointing, 0},
                                               {4500, 4550, flip, 0},
                                               {4550, 5000, pointing, 0}}));
  // Power-optimised flips count from the block start, kept as the phase-angle epoch.
  double epoch = 0.0;
  ASSERT_TRUE(currentDefinition->getPhaseAngleRefTime(epoch));
  EXPECT_EQ(epoch, 4000.0);

  module.setDouble(PID_AC_FLIPMARGIN, 150.0);
  module.reload();
  EXPECT_FALSE(generate(4000.0, 5000.0, nullptr, nullptr, kSlewsOnly, list));
  EXPECT_EQ(module.textsOf(MS_ERROR), Strings{"AttitudeHandler: Flip manoeuvre does not fit in pointing block"});
  EXPECT_EQ(module.textsOf(MS_INFO),
            Strings{"AttitudeHandler: Manoeuvre starts before the start of the block + 150 sec margin"});
  module.setDouble(PID_AC_FLIPMARGIN, 0.0);
  module.reload();
  EXPECT_FALSE(generate(4000.0, 4540.0, nullptr, nullptr, kSlewsOnly, list));
  EXPECT_EQ(module.textsOf(MS_ERROR), Strings{"AttitudeHandler: Flip manoeuvre does not fit in pointing block"});
  EXPECT_EQ(module.textsOf(MS_INFO),
            Strings{"AttitudeHandler: Manoeuvre ends after the end of the block - 0 sec margin"});
}

}  // namespace
