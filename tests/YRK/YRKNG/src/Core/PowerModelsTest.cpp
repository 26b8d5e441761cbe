#include <cmath>

#include "PowerConfigFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/Core/PowerModelDefinitions.h"
#include "YRK/YRKNG/src/Core/PowerModelMgr.h"
#include "YRK/YRKNG/src/Core/PowerModel_Default.h"
#include "YRK/YRKNG/src/Core/PowerModel_Simplified.h"
#include "YRK/YRKNG/src/Core/PowerModel_VOXA.h"

namespace {

namespace pmd = yrkng::PowerModelDefinitions;
constexpr double kHalfPi = 1.5707963267948966;

struct Flags {
  bool overdraw = false, battery = false, soft = false, hard = false;
  bool operator==(const Flags& o) const {
    return overdraw == o.overdraw && battery == o.battery && soft == o.soft && hard == o.hard;
  }
};

// One update of a model with a demand; returns the power it delivers.
double update(yrkng::IPowerModel& model, double demand, double stepLength, Flags& flags) {
  TEValue3_t total{demand, demand, demand};
  double power = 0.0;
  model.updatePowerModel(stepLength, &total, &power, &flags.overdraw, &flags.battery, &flags.soft, &flags.hard);
  return power;
}

class PowerModelsTest : public PowerConfigFixture {
protected:
  // A battery of 100 Wh with limits at 40 % and 80 % depth of discharge.
  void configureBattery() {
    setParameter(CR_PM_BATTERY_CAPACITY, 100.0);
    setParameter(CR_PM_BATTERY_DOD_SOFT_LIMIT, 40.0);
    setParameter(CR_PM_BATTERY_DOD_HARD_LIMIT, 80.0);
    setParameter(CR_PM_BATTERY_CHARGE_EFF, 0.9);
    setParameter(CR_PM_BATTERY_DISCHARGE_EFF, 0.8);
    setParameter(CR_PM_BATTERY_CHARGE_AUXLOSSES, 0.0);
    setParameter(CR_PM_BATTERY_DISCHARGE_AUXLOSSES, 10.0);
  }
  // An array of 10 m2, 20 % efficient, in a flux of 1000 W/m2.
  void configureArray() {
    setParameter(CR_PM_SA_AREA, 10.0);
    setParameter(CR_PM_SA_EFFICIENCY, 0.2);
    setParameter(CR_PM_SA_AUXLOSSES, 100.0);
  }
};

TEST_F(PowerModelsTest, BatteryUpdateLimitsPowerAndChargeAndRaisesFlags) {
  struct Case {
    double charge;
    double p;
    double charged;
    Flags flags;
  };
  // maxCharge 90, soft limit at 60, hard at 20; power limits 50 W charge, 100 W discharge; one hour steps.
  const Case cases[] = {{70.0, 10.0, 80.0, {}},
                        {70.0, 80.0, 90.0, {}},                          // 50 W at most, and 90 Wh at most
                        {50.0, 30.0, 80.0, {}},                          // back above the soft limit: no flag
                        {70.0, -10.0, 60.0, {false, false, true, false}},  // exactly at the soft limit: reached
                        {70.0, -30.0, 40.0, {false, false, true, false}},
                        {70.0, -150.0, 0.0, {true, true, true, true}},   // 100 W at most, down to empty
                        {30.0, -10.0, 20.0, {false, false, true, true}}};
  for (const Case& c : cases) {
    pmd::BatteryModel_t battery{100.0, c.charge, 90.0, 60.0, 20.0, 1.0, 0.0, 1.0, 0.0, 50.0, 100.0};
    Flags flags;
    pmd::PowerFlags_t raised{false, false, false, false};
    pmd::updateBatteryCharge(&battery, c.p, 3600.0, &raised);
    flags = {raised.overdraw, raised.batteryOverdraw, raised.dodSoftLimit, raised.dodHardLimit};
    EXPECT_DOUBLE_EQ(battery.charge, c.charged) << c.charge << " " << c.p;
    EXPECT_TRUE(flags == c.flags) << c.charge << " " << c.p;
  }
}

TEST_F(PowerModelsTest, VoxaChargesWithTheSurplusAndStopsBeyondSixtyDegrees) {
  configureBattery();
  configureArray();
  setParameter(CR_PM_SA_MAXPOWER, 1500.0);
  setInitialDepthOfDischarge(50.0);
  yrkng::PowerModel_VOXA model;
  model.initPowerModel();
  EXPECT_DOUBLE_EQ(model.getBatteryDoD(), 50.0);
  // 30 degrees off the Sun: 10000 cos(30 deg) W on the array, 1732 W delivered, capped at 1500.
  model.setPowerModelSolarPanelSSA(false, kHalfPi + 0.5235987755982988, 1000.0);
  Flags flags;
  flags.soft = true;  // cleared by the update
  EXPECT_DOUBLE_EQ(update(model, 1000.0, 360.0, flags), 1500.0);
  EXPECT_NEAR(model.getSolarPanelsAvailablePower(), 8660.254037844386, 1e-6);
  EXPECT_NEAR(model.getSolarPanelsAngle(), 120.0, 1e-9);
  // 500 W surplus at 90 % for a tenth of an hour: 45 Wh into a 50 Wh charge.
  EXPECT_NEAR(model.getBatteryDoD(), 5.0, 1e-9);
  EXPECT_TRUE(flags == Flags{});
  // 61 degrees off the Sun: nothing; 1000 W drawn at 80 % over 36 s empties 8 Wh.
  model.setPowerModelSolarPanelSSA(true, kHalfPi + 1.0646508437165411, 1000.0);
  EXPECT_DOUBLE_EQ(update(model, 1000.0, 36.0, flags), 0.0);
  EXPECT_NEAR(model.getBatteryDoD(), 13.0, 1e-9);
  EXPECT_TRUE(model.hasBattery());
  EXPECT_TRUE(model.isPowerModelAvailable());
}

TEST_F(PowerModelsTest, MaximaThatAreNotConfiguredDoNotLimit) {
  configureBattery();
  configureArray();
  setInitialDepthOfDischarge(50.0);
  yrkng::PowerModel_VOXA model;
  model.initPowerModel();
  model.setPowerModelSolarPanelSSA(true, kHalfPi, 1000.0);
  Flags flags;
  // No "SA_MAXPOWER": the whole 2000 W; no "BATTERY_MAX_CHARGE_POWER": the
  // 1000 W surplus charges at 90 % (45 Wh in three minutes).
  EXPECT_DOUBLE_EQ(update(model, 1000.0, 180.0, flags), 2000.0);
  EXPECT_NEAR(model.getBatteryDoD(), 5.0, 1e-9);
  // No "BATTERY_MAX_DISCHARGE_POWER": a deep discharge is no overdraw of the battery.
  model.setPowerModelSolarPanelSSA(true, 0.0, 0.0);
  update(model, 5000.0, 18.0, flags);
  EXPECT_FALSE(flags.battery);
  EXPECT_NEAR(model.getBatteryDoD(), 25.0, 1e-9);
}

// Only the capacity is configured: every efficiency, loss, area and limit is
// -1 in the configuration and must not enter a formula as such.
TEST_F(PowerModelsTest, ParametersThatAreNotConfiguredTakeTheirNeutralValue) {
  setParameter(CR_PM_BATTERY_CAPACITY, 100.0);
  addResource(CR_RES_PM_SA_CELL_COUNT, 500.0, CR_VALUE_UNSIGNED);
  addResource(CR_RES_PM_SA_CELL_EFFICIENCY, 0.3);
  Flags flags;
  // Twenty minutes of eclipse at 18 W take 6 Wh from the battery, without
  // losses or conversion; the arrays supply nothing (not -1 W).
  yrkng::PowerModel_Simplified simplified;
  simplified.initPowerModel();
  simplified.setPowerModelSolarPanelSSA(true, kHalfPi, 0.0);
  EXPECT_EQ(update(simplified, 18.0, 1200.0, flags), 0.0);
  EXPECT_NEAR(simplified.getBatteryDoD(), 6.0, 1e-9);
  EXPECT_TRUE(flags == Flags{});  // limits that are not configured are never reached

  // Without an array area the array reports none; with 2 m2 facing the Sun
  // in 100 W/m2 all 200 W are supplied, and the 90 W surplus charges in full
  // for ten minutes: 15 Wh on a battery half empty.
  setInitialDepthOfDischarge(50.0);
  yrkng::PowerModel_VOXA voxa;
  voxa.initPowerModel();
  EXPECT_EQ(voxa.getSolarPanelsArea(), 0.0);
  setParameter(CR_PM_SA_AREA, 2.0);
  voxa.initPowerModel();
  voxa.setPowerModelSolarPanelSSA(true, kHalfPi, 100.0);
  EXPECT_DOUBLE_EQ(update(voxa, 110.0, 600.0, flags), 200.0);
  EXPECT_NEAR(voxa.getBatteryDoD(), 35.0, 1e-9);
  // In eclipse 36 W for ten minutes take 6 Wh.
  voxa.setPowerModelSolarPanelSSA(true, kHalfPi, 0.0);
  EXPECT_EQ(update(voxa, 36.0, 600.0, flags), 0.0);
  EXPECT_NEAR(voxa.getBatteryDoD(), 41.0, 1e-9);
  EXPECT_TRUE(flags == Flags{});
}

TEST_F(PowerModelsTest, ConfiguredTotalPowerReplacesTheArray) {
  configureBattery();
  configureArray();
  addResource(CR_RES_TOTAL_POWER, 800.0);
  yrkng::PowerModel_VOXA voxa;
  yrkng::PowerModel_Simplified simplified;
  for (yrkng::IPowerModel* model : {static_cast<yrkng::IPowerModel*>(&voxa), static_cast<yrkng::IPowerModel*>(&simplified)}) {
    model->initPowerModel();
    model->setPowerModelSolarPanelSSA(true, kHalfPi, 1000.0);
    Flags flags;
    EXPECT_DOUBLE_EQ(update(*model, 300.0, 1.0, flags), 800.0);
    EXPECT_EQ(model->getSolarPanelsAvailablePower(), 0.0);
    EXPECT_EQ(model->getSolarPanelsFlux(), 0.0);
    EXPECT_EQ(model->getSolarPanelsAngle(), 0.0);
  }
  EXPECT_EQ(simplified.getSolarPanelsArea(), 0.0);
  EXPECT_EQ(voxa.getSolarPanelsArea(), 10.0);
}

TEST_F(PowerModelsTest, DefaultModelComparesTheDemandWithTheTotalPower) {
  yrkng::PowerModel_Default model;
  Flags flags{true, true, true, true};
  // Without "TOTAL_POWER" nothing changes.
  EXPECT_EQ(update(model, 500.0, 1.0, flags), 0.0);
  EXPECT_TRUE(flags == (Flags{true, true, true, true}));
  addResource(CR_RES_TOTAL_POWER, 400.0);
  EXPECT_EQ(update(model, 500.0, 1.0, flags), 400.0);
  EXPECT_TRUE(flags == (Flags{true, false, false, false}));
  EXPECT_EQ(update(model, 300.0, 1.0, flags), 400.0);
  EXPECT_FALSE(flags.overdraw);
  TEValue3_t total{1, 2, 3};
  TEValue3_t load{10, 20, 30};
  model.addExperimentPowerLoad(&total, &load);
  EXPECT_EQ(total.average, 11);
  EXPECT_EQ(total.peak, 22);
  EXPECT_EQ(total.low, 33);
  EXPECT_FALSE(model.isPowerModelAvailable());
}

TEST_F(PowerModelsTest, SimplifiedModelArrayLossesPcduLimitAndBattery) {
  configureBattery();
  configureArray();
  setParameter(CR_PM_SA_CELL_AREA, 0.01);
  setParameter(CR_PM_PCDU_EX_LIMIT, 300.0);
  addResource(CR_RES_PM_SA_CELL_COUNT, 500.0, CR_VALUE_UNSIGNED);  // 5 m2 of cells
  addResource(CR_RES_PM_SA_CELL_EFFICIENCY, 0.3);
  yrkng::PowerModel_Simplified model;
  model.initPowerModel();
  EXPECT_DOUBLE_EQ(model.getBatteryDoD(), 0.0);  // starts full
  model.setPowerModelSolarPanelSSA(true, kHalfPi, 1000.0);
  Flags flags;
  // 5 m2 x 1000 x 0.3 = 1500 W, less 100 W of losses, 20 % delivered: 280 W.
  EXPECT_DOUBLE_EQ(update(model, 100.0, 3600.0, flags), 280.0);
  EXPECT_DOUBLE_EQ(model.getSolarPanelsArea(), 5.0);
  EXPECT_DOUBLE_EQ(model.getBatteryDoD(), 0.0);  // a full battery takes no charge
  // Deficit 200 W: ((200 - 10) / 0.8 + 10) W for a tenth of an hour.
  update(model, 480.0, 360.0, flags);
  EXPECT_NEAR(model.getBatteryDoD(), 24.75, 1e-9);
  // The PCDU limit caps the array.
  model.setPowerModelSolarPanelSSA(true, kHalfPi, 2000.0);
  EXPECT_DOUBLE_EQ(update(model, 100.0, 1.0, flags), 300.0);
  // Disabled arrays deliver nothing.
  model.setPowerModelSolarPanelSSA(false, kHalfPi, 2000.0);
  EXPECT_DOUBLE_EQ(update(model, 0.0, 1.0, flags), 0.0);
}

TEST_F(PowerModelsTest, SimplifiedModelWithoutBatteryReportsNoDischarge) {
  configureArray();
  setParameter(CR_PM_BATTERY_CAPACITY, 0.0);
  yrkng::PowerModel_Simplified model;
  model.initPowerModel();
  Flags flags;
  update(model, 50.0, 1.0, flags);
  EXPECT_TRUE(flags.overdraw);
  EXPECT_TRUE(model.hasBattery());
  EXPECT_EQ(model.getBatteryDoD(), 0.0);  // not 0/0
}

TEST_F(PowerModelsTest, ManagerHooksFollowTheConfiguredModel) {
  yrkng::PowerModelMgr::installHooks();
  // No model registered.
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 0);
  EXPECT_EQ(yrkng_PowerModel_hasBattery(), 0);
  EXPECT_EQ(yrkng_PowerModel_getBatteryDoD(), 0.0);
  EXPECT_EQ(yrkng_PowerModel_reset, nullptr);
  yrkng::YRKNGSingletons::destroy();

  configureBattery();
  configureArray();
  setInitialDepthOfDischarge(30.0);
  CRPowerAlgorithm = CR_POWER_VOXA_MODEL;
  yrkng::PowerModelFactory::registerPowerModels();
  yrkng_PowerModel_init();
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 1);
  EXPECT_EQ(yrkng_PowerModel_hasBattery(), 1);
  EXPECT_DOUBLE_EQ(yrkng_PowerModel_getBatteryDoD(), 30.0);
  yrkng::PowerModelMgr::Instance()->setSolarPanelSSA(true, 0.0, 0.0);
  TEValue3_t total{0, 0, 0};
  TEValue3_t load{1000.0, 1000.0, 1000.0};
  yrkng_PowerModel_addExperimentPowerLoad(&total, &load);
  YRKBool_t flags[4] = {1, 1, 0, 2};  // 2 is not a raised flag
  double power = -1.0;
  // 1000 W at 80 % for 9 s takes 2 Wh: 70 Wh down to 68 Wh.
  yrkng_PowerModel_update(9.0, &total, &power, &flags[0], &flags[1], &flags[2], &flags[3]);
  EXPECT_EQ(power, 0.0);
  EXPECT_NEAR(yrkng_PowerModel_getBatteryDoD(), 32.0, 1e-9);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 0);
  EXPECT_EQ(flags[3], 0);
  // After the teardown the next run starts without a model.
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 0);
}

}  // namespace

namespace {

// The executor's initialisation of a run after the teardown (its init hook)
// comes before the core's simulation start: it has the configured model
// registered and initialised, battery and initial depth of discharge.
TEST_F(PowerModelsTest, TheInitHookAfterTheTeardownInitialisesTheConfiguredModel) {
  configureBattery();
  setInitialDepthOfDischarge(30.0);
  CRPowerAlgorithm = CR_POWER_VOXA_MODEL;
  yrkng::PowerModelMgr::installHooks();
  yrkng::PowerModelFactory::ensurePowerModel();
  yrkng::YRKNGSingletons::destroy();
  yrkng_PowerModel_init();
  EXPECT_EQ(yrkng_PowerModel_hasBattery(), 1);
  EXPECT_DOUBLE_EQ(yrkng_PowerModel_getBatteryDoD(), 30.0);
}

TEST_F(PowerModelsTest, EachRunStartHasTheConfiguredModelAgainAfterTheTeardown) {
  CRPowerAlgorithm = CR_POWER_ZORIX_SIMPLIFIED_MODEL;
  yrkng::PowerModelMgr::installHooks();
  yrkng::PowerModelFactory::ensurePowerModel();
  yrkng::PowerModelFactory::ensurePowerModel();  // still one model
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 1);
  yrkng::YRKNGSingletons::destroy();
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 0);
  yrkng::PowerModelFactory::ensurePowerModel();
  EXPECT_EQ(yrkng_PowerModel_isAvailable(), 1);
}

}  // namespace
