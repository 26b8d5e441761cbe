#include "attitude/generation/AttitudeHandler.h"

#include "attitude/config/MathUtils.h"
#include "tests/attitude/generation/AttitudeModule.h"
#include "tests/attitude/generation/ConstraintDouble.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sims::ConfigDefinitions;
using sims::AttitudeProfile;
using sims::AttitudeProfileList;
using sims::MessageDefinitions::MS_ERROR;
using sims::MessageDefinitions::MS_WARNING;
using sims::TimelineDefinitions::AttitudeDataInstance_s;
using Strings = std::vector<std::string>;
using qent_test::ConstraintDouble;

// A constant attitude over [start, end] as a list entry of the given type.
AttitudeProfileList::AttitudeProfileData_s constantEntry(double start, double end, AttitudeProfileList::ProfileType_e type,
                                                         bool skipChecks = false) {
  const double q[4] = {0.0, 0.0, std::sin(0.2), std::cos(0.2)};
  auto entry = AttitudeProfileList::createProfileData(start, end, false, AttitudeProfileList::PST_POINTING);
  entry.profileType = type;
  entry.profile.setAttitudeProfile(start, end, sims::AttitudeValue(start, q, nullptr, nullptr));
  entry.profile.setSkipChecksFlag(skipChecks);
  return entry;
}

class AttitudeHandlerTest : public ::testing::Test {
protected:
  // The handler calls its constraints until it is gone: they are made first.
  ConstraintDouble first;
  ConstraintDouble second;
  ConstraintDouble constraint;
  qent_test::AttitudeModule module;
  sims::AttitudeHandler& handler = *module.handler;
};

TEST_F(AttitudeHandlerTest, NonPositiveTimeStepsAreRefused) {
  struct Case {
    ParameterID_e id;
    double value;
    const char* message;
  } cases[] = {{PID_AG_PROFILETIMESTEP, 0.0,
                "AttitudeHandler: Invalid attitude profile time step 0 [s]: AG_PROFILETIMESTEP must be positive"},
               {PID_AC_CHECKTIMESTEP, 0.0,
                "AttitudeHandler: Invalid constraint check time step 0 [s]: AC_CHECKTIMESTEP must be positive"}};
  for (const Case& c : cases) {
    module.setDouble(c.id, c.value);
    module.clearMessages();
    AttitudeProfileList list;
    bool broken = false;
    const bool accepted = c.id == PID_AG_PROFILETIMESTEP ? handler.loadSettings() : handler.checkAttitude(list, broken);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(module.textsOf(MS_ERROR), Strings{c.message});
    module.setDouble(c.id, 1.0);
  }
  EXPECT_TRUE(handler.loadSettings());
}

TEST_F(AttitudeHandlerTest, ACheckStepTooSmallForTheProfileIsRefused) {
  // 100 s at 1e-7 s are 1e9 steps, beyond the 1e8 a check takes: the slew,
  // broken at every instant, is not passed as checked without break.
  constraint.rule = [](double, double, const double*) { return true; };
  handler.registerExternalConstraint(&constraint);
  module.setDouble(PID_AC_CHECKTIMESTEP, 1e-7);
  module.clearMessages();
  AttitudeProfileList list;
  list.append(constantEntry(1000.0, 1100.0, AttitudeProfileList::PT_SLEW));
  bool broken = false;
  EXPECT_FALSE(handler.checkSlew(list, broken));
  EXPECT_EQ(list.getProfileCheckingStatus(0), AttitudeProfileList::CS_NOT_CHECKED);
  EXPECT_EQ(module.textsOf(MS_ERROR),
            (Strings{"ConfigHandler: Invalid value for configuration parameter PID_AC_CHECKTIMESTEP of type PT_DOUBLE",
                     "AttitudeHandler: Attitude constraint checks cannot sample the profile"}));
  EXPECT_TRUE(module.mentions("Parameter value 1e-07 [s] below lower allowed limit 1e-06 [s]")) << module.texts();
  EXPECT_TRUE(constraint.times.empty());
}

TEST_F(AttitudeHandlerTest, ExternalConstraintsAreCalledInRegistrationOrder) {
  std::vector<std::string> journal;
  first.name = "first";
  first.journal = &journal;
  second.name = "second";
  second.journal = &journal;
  handler.registerExternalConstraint(&first);
  handler.registerExternalConstraint(&second);
  handler.registerExternalConstraint(&first);

  // The first refuses the environment: the second is not told, the result is false.
  first.acceptEnvironment = false;
  EXPECT_FALSE(handler.notifyEnvironmentInitialised());
  EXPECT_EQ(journal, Strings{"first notify"});

  // Configuring after the environment became ready tells everybody again.
  first.acceptEnvironment = true;
  journal.clear();
  EXPECT_TRUE(handler.configureConstraintChecks());
  EXPECT_EQ(journal, (Strings{"first configure", "second configure", "first configure", "first notify",
                              "second notify", "first notify"}));

  // A refused configuration stops before the later constraints.
  journal.clear();
  first.acceptConfiguration = false;
  EXPECT_FALSE(handler.configureConstraintChecks());
  EXPECT_EQ(journal, Strings{"first configure"});

  const int cleanups = first.cleanups;
  handler.cleanup();
  EXPECT_EQ(first.cleanups, cleanups + 2);
  EXPECT_FALSE(handler.initWmmCsvWriter("", 6, ","));
}

TEST_F(AttitudeHandlerTest, FullCheckWalksEveryEntryAtTheCheckStep) {
  // Breaks between 1030 and 1040 s.
  constraint.rule = [](double, double t, const double*) { return t >= 1030.0 && t <= 1040.0; };
  handler.registerExternalConstraint(&constraint);
  module.setBool(PID_AC_SKIPSLEWBLOCKS, true);

  AttitudeProfileList list;
  list.append(constantEntry(1000.0, 1100.0, AttitudeProfileList::PT_BLOCK));
  AttitudeProfileList::AttitudeProfileData_s undefined =
      AttitudeProfileList::createProfileData(1100.0, 1200.0, false, AttitudeProfileList::PST_POINTING);
  list.append(undefined);
  list.append(constantEntry(1200.0, 1250.5, AttitudeProfileList::PT_SLEW));
  list.append(constantEntry(1250.5, 1260.0, AttitudeProfileList::PT_PLAIN));
  list.append(constantEntry(1260.0, 1270.0, AttitudeProfileList::PT_BLOCK, true));
  bool broken = false;
  ASSERT_TRUE(handler.checkAttitude(list, broken)) << module.texts();
  EXPECT_TRUE(broken);
  EXPECT_EQ(list.getProfileCheckingStatus(0), AttitudeProfileList::CS_BREAKS_FOUND);
  EXPECT_EQ(list.getProfileCheckingStatus(1), AttitudeProfileList::CS_NOT_CHECKED);
  EXPECT_EQ(list.getProfileCheckingStatus(2), AttitudeProfileList::CS_NO_BREAK);
  EXPECT_EQ(list.getProfileCheckingStatus(3), AttitudeProfileList::CS_NOT_CHECKED);
  EXPECT_EQ(list.getProfileCheckingStatus(4), AttitudeProfileList::CS_NO_BREAK);
  EXPECT_EQ(module.textsOf(MS_WARNING),
            (Strings{"AttitudeHandler: Checks skipped for undefined profile in attitude profile list",
                     "AttitudeHandler: Checks skipped for profile due to undefined type in attitude profile list"}));
  // 101 samples of the block, the last one at its end; 52 of the slew, the last at 1250.5.
  ASSERT_EQ(constraint.times.size(), 101u + 52u + 11u);
  EXPECT_EQ(constraint.times[100], 1100.0);
  EXPECT_EQ(constraint.times[101], 1200.0);
  EXPECT_EQ(constraint.times[152], 1250.5);
  // The slew is skipped by the settings, the last block by its own flag; the
  // first block is asked with messages and check type 0.
  EXPECT_FALSE(constraint.queries[0].skip);
  EXPECT_TRUE(constraint.queries[0].showMessages);
  EXPECT_EQ(constraint.queries[0].type, 0);
  EXPECT_TRUE(constraint.queries[101].skip);
  EXPECT_TRUE(constraint.queries[160].skip);
}

TEST_F(AttitudeHandlerTest, SlewCheckStopsAtTheFirstBreakQuietly) {
  constraint.rule = [](double, double t, const double*) { return t >= 1030.0; };
  handler.registerExternalConstraint(&constraint);
  module.setBool(PID_AC_SKIPSLEWBLOCKS, true);

  AttitudeProfileList list;
  list.append(constantEntry(1000.0, 1100.0, AttitudeProfileList::PT_SLEW));
  bool broken = false;
  ASSERT_TRUE(handler.checkSlew(list, broken));
  EXPECT_TRUE(broken);
  EXPECT_EQ(list.getProfileCheckingStatus(0), AttitudeProfileList::CS_BREAKS_FOUND);
  EXPECT_EQ(constraint.times.back(), 1030.0);
  EXPECT_FALSE(constraint.queries.back().skip);
  EXPECT_FALSE(constraint.queries.back().showMessages);

  // A full check afterwards starts from fresh flags: messages, and the slew skipped.
  constraint.queries.clear();
  ASSERT_TRUE(handler.checkAttitude(list, broken));
  EXPECT_FALSE(broken);
  EXPECT_TRUE(constraint.queries.back().showMessages);
  EXPECT_TRUE(constraint.queries.back().skip);

  struct Case {
    AttitudeProfileList list;
    const char* message;
  } cases[2];
  cases[0].list.append(constantEntry(1000.0, 1100.0, AttitudeProfileList::PT_SLEW));
  cases[0].list.append(constantEntry(1100.0, 1200.0, AttitudeProfileList::PT_SLEW));
  cases[0].message = "AttitudeHandler: Invalid number of attitude profiles different than 1 in slew checker";
  cases[1].list.append(constantEntry(1000.0, 1100.0, AttitudeProfileList::PT_BLOCK));
  cases[1].message = "AttitudeHandler: Invalid attitude profile type different than SLEW in slew checker";
  for (Case& c : cases) {
    module.clearMessages();
    EXPECT_FALSE(handler.checkSlew(c.list, broken));
    EXPECT_EQ(module.textsOf(MS_ERROR), Strings{c.message});
  }
  AttitudeProfileList empty;
  constraint.times.clear();
  EXPECT_TRUE(handler.checkAttitude(empty, broken));
  EXPECT_FALSE(broken);
  EXPECT_TRUE(constraint.times.empty());
}

TEST_F(AttitudeHandlerTest, RotationListsOfTheKernels) {
  auto record = [](double t, bool valid, double boom, double dish, double sa) {
    AttitudeDataInstance_s r;
    r.time = t;
    r.mgaDataValid = valid;
    r.mgaBoomRotation = boom;
    r.mgaDishOrientation = dish;
    r.saRotAngle = sa;
    return r;
  };
  const std::vector<AttitudeDataInstance_s> records = {record(100.0, true, 90.0, 180.0, 0.5),
                                                       record(110.0, false, 30.0, 20.0, -0.25)};
  const double h = std::sqrt(0.5);
  struct Case {
    const char* name;
    AttitudeProfileList list;
    std::array<double, 4> first;
    std::array<double, 4> second;
  } cases[] = {
      {"boom", handler.getBoomRotationProfileList(100.0, 110.0, records), {0, 0, -h, h}, {0, 0, 0, 0}},
      {"dish", handler.getDishOrientationProfileList(100.0, 110.0, records), {0, 0, 0, 1}, {0, 0, 0, 0}},
      {"plus wing", handler.getSaPlusRotationProfileList(100.0, 110.0, records), {0, -std::sin(0.25), 0, std::cos(0.25)},
       {0, std::sin(0.125), 0, std::cos(0.125)}},
      {"minus wing", handler.getSaMinusRotationProfileList(100.0, 110.0, records), {0, std::sin(0.25), 0, std::cos(0.25)},
       {0, -std::sin(0.125), 0, std::cos(0.125)}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.list.getNrOfProfiles(), 1) << c.name;
    EXPECT_EQ(c.list.getProfileType(0), AttitudeProfileList::PT_PLAIN) << c.name;
    EXPECT_EQ(c.list.getProfileSubType(0), AttitudeProfileList::PST_NONE) << c.name;
    const AttitudeProfile* profile = c.list.getProfile(0);
    ASSERT_EQ(profile->getNrOfTableSamples(), 2) << c.name;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(profile->getSamplesTable()[0].quaternion[i], c.first[i], 1e-15) << c.name << i;
      EXPECT_NEAR(profile->getSamplesTable()[1].quaternion[i], c.second[i], 1e-15) << c.name << i;
    }
    EXPECT_EQ(profile->getSamplesTable()[1].time, 110.0);
  }
  EXPECT_EQ(handler.getBoomRotationProfileList(100.0, 110.0, {}).getNrOfProfiles(), 0);
}

// Steps of 7 s from 0 s, the solar arrays turning by 0.1 rad a step. A list
// whose end falls between the last step (21 s) and the one that would follow
// it (28 s) holds the last step's rotation up to that end, as the last step's
// state holds up to the end of the period; an end at or beyond the next step
// is a stretch no step covered, and the list answers nothing there.
TEST_F(AttitudeHandlerTest, RotationListsReachAnEndOffTheGridOfSteps) {
  std::vector<AttitudeDataInstance_s> records;
  for (int i = 0; i < 4; ++i) {
    AttitudeDataInstance_s r;
    r.time = 7.0 * i;
    r.mgaDataValid = true;
    // Well below the turn that counts as a jump (10 degrees a step) where the
    // dish at 90 degrees makes the boom's geometry singular: a turn of exactly
    // 10 degrees would be judged by its last bit, which each system's
    // trigonometry rounds its own way.
    r.mgaBoomRotation = 5.0 * i;
    r.mgaDishOrientation = 90.0;
    r.saRotAngle = 0.1 * i;
    records.push_back(r);
  }
  // The plus wing at the last step: about Y by -0.3 rad.
  const double last[4] = {0.0, -std::sin(0.15), 0.0, std::cos(0.15)};
  const struct {
    double end;
    int samples;
    bool definedAtEnd;
  } cases[] = {{21.0, 4, true}, {26.0, 5, true}, {27.9, 5, true}, {28.0, 4, false}, {40.0, 4, false}};
  for (const auto& c : cases) {
    AttitudeProfileList list = handler.getSaPlusRotationProfileList(0.0, c.end, records);
    ASSERT_EQ(list.getNrOfProfiles(), 1) << c.end;
    EXPECT_EQ(list.getProfile(0)->getNrOfTableSamples(), c.samples) << c.end;
    const sims::AttitudeValue atEnd = list.getAttitudeValue(c.end, AttitudeProfile::QUATERNION);
    ASSERT_EQ(atEnd.getValueDefined(), c.definedAtEnd) << c.end;
    if (!c.definedAtEnd) continue;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(atEnd.getQuaternion()[k], last[k], 1e-12) << c.end << " " << k;
  }
  // The minus wing and the antenna lists get the same sample at the end.
  EXPECT_EQ(handler.getSaMinusRotationProfileList(0.0, 26.0, records).getProfile(0)->getNrOfTableSamples(), 5);
  EXPECT_EQ(handler.getBoomRotationProfileList(0.0, 26.0, records).getProfile(0)->getNrOfTableSamples(), 5);
  EXPECT_EQ(handler.getDishOrientationProfileList(0.0, 26.0, records).getProfile(0)->getNrOfTableSamples(), 5);
}

// Steps of 10 s; the boom turns by 2 degrees a step and jumps by 168 degrees
// from the step at 100 s to the one at 110 s, as where the dish passes its
// elevation of 90 degrees. Both antenna lists are cut there into two profiles
// of their own, the first holding the 100 s rotation up to 110 s, so that no
// interpolation runs across the jump; the solar-array lists, turning smoothly,
// stay whole. Between two ordinary steps the list still interpolates.
TEST_F(AttitudeHandlerTest, RotationListsAreCutWhereTheyJump) {
  std::vector<AttitudeDataInstance_s> records;
  const auto boomAt = [](int i) { return 2.0 * i + (i > 10 ? 168.0 : 0.0); };
  for (int i = 0; i <= 20; ++i) {
    AttitudeDataInstance_s r;
    r.time = 10.0 * i;
    r.mgaDataValid = true;
    r.mgaBoomRotation = boomAt(i);
    r.mgaDishOrientation = 100.0 + i;
    r.saRotAngle = 0.01 * i;
    records.push_back(r);
  }
  // The boom's quaternion: about Z by minus the boom angle.
  const auto boomQuaternion = [](double deg, double* q) {
    q[0] = 0.0;
    q[1] = 0.0;
    q[2] = -std::sin(0.5 * deg * 0.017453292519943295);
    q[3] = std::cos(0.5 * deg * 0.017453292519943295);
  };
  AttitudeProfileList boom = handler.getBoomRotationProfileList(0.0, 200.0, records);
  AttitudeProfileList dish = handler.getDishOrientationProfileList(0.0, 200.0, records);
  for (const AttitudeProfileList* list : {&boom, &dish}) {
    ASSERT_EQ(list->getNrOfProfiles(), 2);
    EXPECT_EQ(list->getProfile(0)->getStartTime(), 0.0);
    EXPECT_EQ(list->getProfile(0)->getEndTime(), 110.0);
    EXPECT_EQ(list->getProfile(1)->getStartTime(), 110.0);
    EXPECT_EQ(list->getProfile(1)->getEndTime(), 200.0);
    EXPECT_EQ(list->getProfile(0)->getNrOfTableSamples(), 12);  // 0 to 100 s, and 100 s's again at 110 s
    EXPECT_EQ(list->getProfile(1)->getNrOfTableSamples(), 10);  // 110 to 200 s
    EXPECT_FALSE(list->getListHasGaps());
  }
  // Up to 110 s the list holds the 100 s rotation: its interpolation bends by
  // a fraction of the last step's 2 degrees towards the held sample, where
  // one across the jump would be some 84 degrees off at 105 s.
  const struct {
    double t;
    double deg;
    double toleranceDeg;
  } cases[] = {{100.0, 20.0, 1e-5}, {105.0, 20.0, 0.5}, {109.0, 20.0, 0.5},
               {110.0, 190.0, 1e-5}, {115.0, 191.0, 1e-5}, {55.0, 11.0, 1e-5}};
  for (const auto& c : cases) {
    const sims::AttitudeValue value = boom.getAttitudeValue(c.t, AttitudeProfile::QUATERNION);
    ASSERT_TRUE(value.getValueDefined()) << c.t;
    double q[4];
    boomQuaternion(c.deg, q);
    double dot = 0.0;
    for (int k = 0; k < 4; ++k) dot += q[k] * value.getQuaternion()[k];
    EXPECT_LT(2.0 * std::acos(std::min(1.0, std::fabs(dot))) / 0.017453292519943295, c.toleranceDeg) << c.t;
  }
  EXPECT_EQ(handler.getSaPlusRotationProfileList(0.0, 200.0, records).getNrOfProfiles(), 1);
  EXPECT_EQ(handler.getSaMinusRotationProfileList(0.0, 200.0, records).getNrOfProfiles(), 1);
  // A smooth turn sampled coarsely, by 60 degrees a step, is no jump.
  std::vector<AttitudeDataInstance_s> coarse = records;
  for (std::size_t i = 0; i < coarse.size(); ++i) coarse[i].mgaBoomRotation = 60.0 * static_cast<double>(i);
  EXPECT_EQ(handler.getBoomRotationProfileList(0.0, 200.0, coarse).getNrOfProfiles(), 1);
  // A period that starts after the jump has the second profile only.
  const AttitudeProfileList late = handler.getBoomRotationProfileList(150.0, 200.0, records);
  ASSERT_EQ(late.getNrOfProfiles(), 1);
  EXPECT_EQ(late.getProfile(0)->getStartTime(), 150.0);
}

// Steps of 10 s; in the step from 100 to 110 s a unit turns by tens of
// degrees, by more than three times its other steps, and the records give
// the spacecraft's attitude (a turn about Z from 100 s). A unit that turns by
// no more than three times as much as the spacecraft in that step turns with
// it (a wing through a 60 s roll flip sampled every 30 s: -4.5 to -90
// degrees while the spacecraft turns by 117): its lists stay whole, and
// interpolate across the step. Where the spacecraft hardly turns, or the
// records do not give its attitude, the step is a jump and the lists are cut;
// so is a step where the dish reaches its orientation of 90 degrees (the
// Earth on the boom's axis, where the boom's rotation is undefined: at the end
// of a 20 s slew of the demo the boom turns from 36.8 degrees to 0 in 5 s as
// the dish turns from 105.4 to 90), however the spacecraft turns. Where the
// boom jumps, the dish's list is cut with it but does not hold: its profile
// ends with the dish's own rotation at 110 s.
TEST_F(AttitudeHandlerTest, RotationListsAreCutOnlyWhereAUnitTurnsFarMoreThanTheSpacecraft) {
  const struct {
    const char* name;
    double wingStepDeg;
    double boomStepDeg;
    double spacecraftStepDeg;  // negative: no attitude in the records
    double dishBeforeDeg;      // the dish's orientation up to 100 s
    double dishAfterDeg;       // and from 110 s
    int wingProfiles;
    int boomProfiles;
  } cases[] = {{"wings turning with a roll flip", 85.46, 0.0, 117.0, 100.0, 100.0, 1, 1},
               {"wings turning while the spacecraft holds", 85.46, 0.0, 0.0, 100.0, 100.0, 2, 1},
               {"wings turning, records without the spacecraft's attitude", 85.46, 0.0, -1.0, 100.0, 100.0, 2, 1},
               {"the boom jumping in a slow turn", 0.0, 168.0, 20.0, 100.0, 100.0, 1, 2},
               {"the boom turning with a fast turn", 0.0, 36.8, 20.0, 110.8, 105.4, 1, 1},
               {"the boom jumping as the dish reaches 90 degrees in a fast turn", 0.0, 36.8, 20.0, 105.4, 90.0, 1, 2},
               {"the boom jumping as the dish passes 270 degrees in a fast turn", 0.0, 36.8, 20.0, 265.0, 271.0, 1,
                2}};
  for (const auto& c : cases) {
    std::vector<AttitudeDataInstance_s> records;
    for (int i = 0; i <= 20; ++i) {
      AttitudeDataInstance_s r;
      r.time = 10.0 * i;
      r.mgaDataValid = true;
      r.mgaBoomRotation = 30.0 + (i > 10 ? c.boomStepDeg : 0.0);
      r.mgaDishOrientation = i > 10 ? c.dishAfterDeg : c.dishBeforeDeg;
      r.saRotAngle = (-4.538 - (i > 10 ? c.wingStepDeg : 0.0)) * 0.017453292519943295;
      if (c.spacecraftStepDeg >= 0.0) {
        const double half = 0.5 * (i > 10 ? c.spacecraftStepDeg : 0.0) * 0.017453292519943295;
        r.spacecraftQuaternion = {0.0, 0.0, std::sin(half), std::cos(half)};
      }
      records.push_back(r);
    }
    EXPECT_EQ(handler.getSaPlusRotationProfileList(0.0, 200.0, records).getNrOfProfiles(), c.wingProfiles) << c.name;
    EXPECT_EQ(handler.getSaMinusRotationProfileList(0.0, 200.0, records).getNrOfProfiles(), c.wingProfiles) << c.name;
    EXPECT_EQ(handler.getBoomRotationProfileList(0.0, 200.0, records).getNrOfProfiles(), c.boomProfiles) << c.name;
    const AttitudeProfileList dish = handler.getDishOrientationProfileList(0.0, 200.0, records);
    EXPECT_EQ(dish.getNrOfProfiles(), c.boomProfiles) << c.name;
    if (dish.getNrOfProfiles() != c.boomProfiles) continue;
    if (c.boomProfiles == 2) {
      // About Y by 180 degrees less the dish's orientation.
      const double half = 0.5 * (180.0 - c.dishAfterDeg) * 0.017453292519943295;
      const AttitudeProfile* beforeTheCut = dish.getProfile(0);
      const double* q = beforeTheCut->getSamplesTable()[beforeTheCut->getNrOfTableSamples() - 1].quaternion;
      EXPECT_NEAR(std::fabs(q[1] * std::sin(half) + q[3] * std::cos(half)), 1.0, 1e-12) << c.name;
    }
  }
}

}  // namespace
