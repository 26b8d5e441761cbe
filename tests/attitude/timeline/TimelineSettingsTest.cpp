#include "attitude/generation/AttitudeHandler.h"
#include "attitude/generation/SlewEstimator.h"
#include "tests/attitude/generation/ConstraintDouble.h"
#include "tests/attitude/timeline/TimelineModule.h"

#include <gtest/gtest.h>

// The timeline's settings and the configuration of the units it checks.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using Lines = std::vector<std::string>;

// A timeline handler on a module where the listed parameters have no value.
struct PartialModule : ParameterSetter {
  PointingModule pointing;
  std::unique_ptr<sims::SlewEstimator> estimator;
  std::unique_ptr<sims::AttitudeHandler> attitudes;
  std::unique_ptr<sims::TimelineHandler> timeline;

  explicit PartialModule(std::vector<ParameterID_e> undefined) {
    config = pointing.module.config.get();
    fillDefaults(undefined);
    estimator = std::make_unique<sims::SlewEstimator>(pointing.registry());
    pointing.module.registry.registerUnit(estimator.get());
    attitudes = std::make_unique<sims::AttitudeHandler>(pointing.registry());
    pointing.module.registry.registerUnit(attitudes.get());
    timeline = std::make_unique<sims::TimelineHandler>(pointing.registry());
    pointing.clearMessages();
  }
  Lines messages() const { return messageLines(*pointing.module.messages, "TimelineHandler"); }
};

TEST(TimelineSettingsTest, AMissingParameterStopsTheLoadingAtItsPlace) {
  PartialModule module({PID_SE_DURATIONMAX});
  module.setDouble(PID_AG_DURATIONMIN, 25.0);
  module.setDouble(PID_SE_DURATIONMIN, 45.0);
  EXPECT_FALSE(module.timeline->loadSettings());
  EXPECT_EQ(module.messages(), (Lines{"F Cannot get configuration parameter SE_DURATIONMAX"}));

  // The composite report switch is named without the underscores of its key.
  PartialModule composite({PID_SE_REPORT_COMPOSITE_SLEW_SOLUTION});
  EXPECT_FALSE(composite.timeline->loadSettings());
  EXPECT_EQ(composite.messages(), (Lines{"F Cannot get configuration parameter SE_REPORTCOMPOSITESLEWSOLUTION"}));
}

TEST(TimelineSettingsTest, OffLoadingAndFlipDurationsMustBePositive) {
  // The table's defaults of both are 0.
  PartialModule module({});
  EXPECT_TRUE(module.timeline->loadSettings());
  EXPECT_EQ(module.messages(), (Lines{"W Wrong parameter AC_WOLDURATION, value must be greater than 0",
                                      "W Wrong parameter AC_FLIPDURATION, value must be greater than 0"}));
}

TEST(TimelineSettingsTest, TheConstraintSettingsAreReadAtEachConfiguration) {
  // The maximum angular acceleration is never used, but must have a value.
  PartialModule module({PID_AC_SCANGACCMAX});
  EXPECT_FALSE(module.timeline->configureConstraintChecks());
  EXPECT_EQ(module.messages(), (Lines{"F Cannot get configuration parameter AC_SCANGACCMAX"}));
  // The solar-array settings come after it and were not read.
  EXPECT_FALSE(module.timeline->hasSaConstraintsDefined());
  module.setDouble(PID_AC_SCANGACCMAX, 1.0);
  EXPECT_TRUE(module.timeline->configureConstraintChecks());
  EXPECT_TRUE(module.timeline->hasSaConstraintsDefined());
}

TEST(TimelineSettingsTest, ExternalConstraintsAreConfiguredAfterTheUnitsAndMayRefuse) {
  // The constraints outlive the module that calls them.
  std::vector<std::string> journal;
  ConstraintDouble first;
  first.name = "first";
  first.journal = &journal;
  ConstraintDouble second;
  second.name = "second";
  second.journal = &journal;
  TimelineModule module;
  module.timeline->registerExternalConstraint(&first);
  module.timeline->registerExternalConstraint(&second);
  module.clearMessages();
  // After the configuration, the units configured late still hear of the environment.
  EXPECT_TRUE(module.timeline->configureConstraintChecks());
  EXPECT_EQ(journal, (Lines{"first configure", "second configure", "first notify", "second notify"}));

  journal.clear();
  first.acceptConfiguration = false;
  EXPECT_FALSE(module.timeline->configureConstraintChecks());
  EXPECT_EQ(journal, (Lines{"first configure"}));
  EXPECT_EQ(module.messages(), Lines{});  // the constraint says why, not the timeline
  module.timeline.reset();                // the constraints are cleaned, not deleted
  EXPECT_GT(first.cleanups, 0);
}

}  // namespace
