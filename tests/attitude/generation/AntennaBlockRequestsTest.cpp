#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/MgaHandler.h"

#include "tests/attitude/generation/AttitudeModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sims::ConfigDefinitions;
using sims::BlockDefinition;
using sims::PointingBlock;
using sims::TimelineDefinitions::CHECK_TRANSITIONS;
using Mga = BlockDefinition::MGARequest_e;
using Hga = BlockDefinition::HGARequest_e;

const double kInertialAttitude[4] = {0.0, 0.0, 0.0, 1.0};
const double kAtRest[3] = {0.0, 0.0, 0.0};

class AntennaBlockRequestsTest : public ::testing::Test {
protected:
  qent_test::AttitudeModule module;
};

TEST_F(AntennaBlockRequestsTest, SlewBetweenBlocksOfOneRequestKeepsIt) {
  module.setDouble(PID_AC_MGAFOV, 10.0);
  sims::MgaHandler mga(module.pointing.registry());
  ASSERT_TRUE(mga.configureConstraintChecks());
  ASSERT_TRUE(mga.notifyEnvironmentInitialised(module.pointing.environment.get()));
  struct Case {
    Mga before;
    Mga after;
    bool stowed;
  } cases[] = {{Mga::STOW, Mga::STOW, true}, {Mga::STOW, Mga::TRACK, false}, {Mga::UNDEFINED, Mga::UNDEFINED, false}};
  for (const Case& c : cases) {
    auto first = module.inertialBlock(1.0, 2.0, 0.5);
    auto second = module.inertialBlock(-1.0, 0.5, 2.0);
    first->setMGARequest(c.before, false);
    second->setMGARequest(c.after, false);
    PointingBlock previous(first.get(), 3000.0, 4000.0, nullptr);
    PointingBlock next(second.get(), 4600.0, 6000.0, nullptr);
    PointingBlock slew(4000.0, 4600.0);
    slew.setPreviousPointingBlock(&previous);
    slew.setNextPointingBlock(&next);
    ASSERT_TRUE(mga.update(4300.0, kInertialAttitude, kAtRest, kAtRest, module.pointing.environment.get(), true, &slew, nullptr))
        << module.texts();
    EXPECT_EQ(mga.getStatus(sims::MGA_CASE_COMBINED).status.isStowed, c.stowed);
    // The block's own request rules over the default.
    ASSERT_TRUE(mga.update(3500.0, kInertialAttitude, kAtRest, kAtRest, module.pointing.environment.get(), true, &previous,
                           first.get()));
    EXPECT_EQ(mga.getStatus(sims::MGA_CASE_PLUS_Y).status.isStowed, c.before == Mga::STOW);
  }
}

// The attitude that turns the Earth direction at t into `wanted` (antenna frame = body frame).
std::array<double, 4> earthSeenAlong(qent_test::AttitudeModule& module, double t, const double* wanted) {
  double earth[3];
  double craft[3];
  module.pointing.orbit.getObjectPosition(t, qent_test::OrbitEnvironment::EARTH, earth);
  module.pointing.orbit.getObjectPosition(t, qent_test::OrbitEnvironment::QENTSAT, craft);
  double d[3] = {earth[0] - craft[0], earth[1] - craft[1], earth[2] - craft[2]};
  const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (double& c : d) c /= n;
  // Rotation about d x wanted by the angle between them.
  double axis[3] = {d[1] * wanted[2] - d[2] * wanted[1], d[2] * wanted[0] - d[0] * wanted[2],
                    d[0] * wanted[1] - d[1] * wanted[0]};
  const double s = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  const double angle = std::atan2(s, d[0] * wanted[0] + d[1] * wanted[1] + d[2] * wanted[2]);
  return {axis[0] / s * std::sin(angle / 2), axis[1] / s * std::sin(angle / 2), axis[2] / s * std::sin(angle / 2),
          std::cos(angle / 2)};
}

TEST_F(AntennaBlockRequestsTest, LongMaintenanceBlocksRepositionTheHga) {
  module.setDouble(PID_AC_HGAELANGMIN, -30.0);
  module.setDouble(PID_AC_HGAELANGMAX, 30.0);
  module.setDouble(PID_AC_HGAREPOSDURATIONMIN, 100.0);
  sims::HgaHandler hga(module.pointing.registry());
  ASSERT_TRUE(hga.configureConstraintChecks());
  ASSERT_TRUE(hga.notifyEnvironmentInitialised(module.pointing.environment.get()));
  struct Case {
    const char* name;
    Hga request;
    bool withDefinition;
    double end;
    bool repositions;
  } cases[] = {{"maintenance", Hga::MAINT, true, 4000.0, true},
               {"tracking", Hga::TRACK, true, 4000.0, false},
               {"no definition", Hga::TRACK, false, 4000.0, true},
               {"maintenance, short", Hga::MAINT, true, 3050.0, false}};
  const double high[3] = {std::sqrt(0.5), 0.0, -std::sqrt(0.5)};  // elevation 45: out of range either way
  const double level[3] = {1.0, 0.0, 0.0};
  for (const Case& c : cases) {
    hga.resetConstraintFlags();
    auto definition = module.inertialBlock(1.0, 2.0, 0.5);
    // A maintenance request holds only in a maintenance block.
    definition->setIsMaintenanceBlock(c.request == Hga::MAINT);
    definition->setHGARequest(c.request, false);
    const PointingBlock block(definition.get(), 3000.0, c.end, nullptr);
    BlockDefinition* given = c.withDefinition ? definition.get() : nullptr;
    auto* environment = module.pointing.environment.get();
    // Unusable at first; a repositioning for the block ends with it and frees the path.
    ASSERT_TRUE(hga.update(3010.0, earthSeenAlong(module, 3010.0, high).data(), kAtRest, kAtRest, environment, true, &block,
                           given));
    ASSERT_TRUE(hga.update(c.end, earthSeenAlong(module, c.end, level).data(), kAtRest, kAtRest, environment, true, &block,
                           given));
    bool breakFlag = false;
    hga.getInError(false, false, CHECK_TRANSITIONS, breakFlag, true);
    EXPECT_EQ(breakFlag, !c.repositions) << c.name;
  }
}

}  // namespace
