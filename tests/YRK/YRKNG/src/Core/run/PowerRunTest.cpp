#include <string>
#include <vector>

#include "CoreRunFixture.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

// Whole runs of the executor and the core on tests/fixtures/YRK/power_run: the
// battery of the operations centre's model under transfers and deletions
// within steps and in a second run of the same process, and one data timeline
// at three step lengths.
namespace {

class PowerRunTest : public CoreRunFixture {
protected:
  struct Battery {
    double time, dod, available;
    int hasBattery;
    double energy;  // of the configuration's resources report
  };
  struct Volumes {
    double time, generated, fill, downlinked;
  };

  // A run to 5 min in steps of 10 s; every step's battery values and power
  // conditions are kept.
  std::vector<Battery> runBattery() {
    std::vector<Battery> steps;
    CoreRunFixture::run(300.0, 10.0, [&steps, this](double time) {
      const double energy = TEReportResources.count > 0 ? TEReportResources.reports[0].value : -1.0;
      steps.push_back(
          {time, yrkng_PowerModel_getBatteryDoD(), TEAvailablePower, yrkng_PowerModel_hasBattery(), energy});
      for (int c = 0; c < TENrOfConflicts; ++c)
        if (std::string(TEConflict[c].conflict) == "POWER_OVERDRAW") powerConflicts.push_back(TEConflict[c].description);
    });
    return steps;
  }

  // The payload draws 25 W, 15 W are supplied: the battery gives 10 W at 50 %
  // efficiency, 5 Wh an hour of its 100 Wh. From 20 % at the start, the depth
  // of discharge after t seconds is 20 + 5 t / 3600 percent.
  void expectTheDischarge(const std::vector<Battery>& steps) const {
    ASSERT_EQ(steps.size(), 31u) << allLines();
    for (const Battery& step : steps) {
      EXPECT_NEAR(step.dod, 20.0 + step.time / 720.0, 1e-9) << step.time;
      EXPECT_EQ(step.hasBattery, 1) << step.time;
    }
    EXPECT_NEAR(steps.back().dod, 20.0 + 5.0 / 12.0, 1e-9);
  }

  static const TEExperiment_t* experimentNamed(const char* label) {
    for (int e = 0; e < TENrOfExperiments; ++e)
      if (std::string(TEExperiment[e]->label) == label) return TEExperiment[e];
    return nullptr;
  }

  std::vector<std::string> powerConflicts;
};

// 26 deletions and 10 transfers of one byte within the run leave the battery
// and the reported energy as a run without them would: only the step's own
// check runs the power model and the resource reports.
TEST_F(PowerRunTest, TransfersAndDeletionsWithinStepsDoNotCountTheStepsEnergyAgain) {
  read("power_run", "power.cfg", "power.edf", "deletions.itl", 3);
  const std::vector<Battery> steps = runBattery();
  expectTheDischarge(steps);
  for (const Battery& step : steps) {
    EXPECT_EQ(step.available, 15.0) << step.time;
    EXPECT_NEAR(step.energy, 25.0 * step.time / 3600.0, 1e-9) << step.time;  // Wh of the payload
  }
  EXPECT_TRUE(powerConflicts.empty());
}

// The default model adds the total power to the available power: once per
// step, also in the steps with a deletion.
TEST_F(PowerRunTest, TheDefaultModelOffersTheTotalPowerOncePerStep) {
  read("power_run", "power.cfg", "power.edf", "deletions.itl", 3);
  CRPowerAlgorithm = CR_POWER_DEFAULT;
  const std::vector<Battery> steps = runBattery();
  ASSERT_EQ(steps.size(), 31u);
  for (const Battery& step : steps) {
    EXPECT_EQ(step.available, 15.0) << step.time;
    EXPECT_EQ(step.dod, 0.0) << step.time;
  }
  // 25 W drawn from 15 W from the first step on, never recovered.
  EXPECT_EQ(powerConflicts, std::vector<std::string>{"Total power overdraw"});
}

// The experiment simulator keeps its core and tears the next-generation
// singletons (the power-model manager among them) down after each run; the
// next run has the configured battery again, from the timeline's initial
// depth of discharge.
TEST_F(PowerRunTest, ASecondRunInTheProcessHasItsBattery) {
  read("power_run", "power.cfg", "power.edf", "deletions.itl", 3);
  expectTheDischarge(runBattery());
  endRun();
  expectTheDischarge(runBattery());
  EXPECT_TRUE(powerConflicts.empty());  // no overdraw of a missing battery
}

// The camera writes 0.125 MB/s from 25 s to 215 s into the science store, the
// pass downlinks 0.25 MB/s from 125 s until the store is empty at 220 s. At
// steps of 1, 10 and 60 s, entries take effect at the first step at or after
// their time: every volume is within one step's worth of these, and what was
// generated is always what is stored plus what was downlinked.
TEST_F(PowerRunTest, OneTimelineGivesTheSameVolumesAtEveryStepLength) {
  read("power_run", "power.cfg", "power.edf", "volumes.itl");
  const double kWrite = 0.125, kDownlink = 0.25;
  struct Expected {
    double time, generated, downlinked;
  };
  const Expected expected[] = {
      {60.0, 4.375, 0.0}, {120.0, 11.875, 0.0}, {180.0, 19.375, 13.75}, {240.0, 23.75, 23.75}, {300.0, 23.75, 23.75}};
  for (const double step : {1.0, 10.0, 60.0}) {
    std::vector<Volumes> volumes;
    CoreRunFixture::run(300.0, step, [&volumes](double time) {
      const TEDataStore_t* science = storeNamed("SCI");
      volumes.push_back({time, experimentNamed("CAM")->resources.value[TE_RES_ACCUMULATED],
                         science->resources.value[TE_RES_MEMORY], science->resources.value[TE_RES_ACCUMULATED]});
    });
    endRun();
    ASSERT_EQ(volumes.size(), static_cast<size_t>(300.0 / step) + 1) << step;
    for (const Volumes& v : volumes) EXPECT_NEAR(v.generated, v.fill + v.downlinked, 1e-9) << step << " " << v.time;
    for (const Expected& e : expected) {
      const Volumes& v = volumes[static_cast<size_t>(e.time / step)];
      ASSERT_EQ(v.time, e.time);
      EXPECT_NEAR(v.generated, e.generated, kWrite * step + 1e-9) << step << " " << e.time;
      EXPECT_NEAR(v.downlinked, e.downlinked, kDownlink * step + 1e-9) << step << " " << e.time;
    }
  }
}

}  // namespace
