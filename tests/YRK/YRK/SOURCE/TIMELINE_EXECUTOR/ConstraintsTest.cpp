#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "tests/support/TestNames.h"

// Constraints of tests/fixtures/YRK/executor/constraints.edf checked where the
// next-generation core checks them, after the executor's step; each violation
// gives one start and one end conflict. The latency period ends at 10 s and
// 60 s (events.evf).
namespace {

constexpr double kRadians = M_PI / 180.0;

class ConstraintsTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("constraints.edf");
    loadEventFixtures();
    setSun({0.0, 1.0, 0.0});  // away from every field and from the radiator
    TESatInEclipse = 0;
    TESunRadius = 0.25;
    afterStep = [this] {
      if (sunSchedule.count(now) != 0) setSun(sunSchedule[now]);
      TECheckConstraints();
    };
  }
  void TearDown() override {
    TESunDirAvailable = 0;
    ExecutorFixture::TearDown();
  }
  // The Sun at an angle from the z axis towards x (azimuth 0) or y (90).
  static std::vector<double> sunAt(double angle, double azimuth = 0.0) {
    return {std::sin(angle * kRadians) * std::cos(azimuth * kRadians),
            std::sin(angle * kRadians) * std::sin(azimuth * kRadians), std::cos(angle * kRadians)};
  }
  static void setSun(const std::vector<double>& direction) {
    TESunDirAvailable = direction.empty() ? 0 : 1;
    for (size_t i = 0; i < direction.size(); ++i) TESunDirection[i] = direction[i];
  }
  // Steps of 1 s up to `end`; every constraint conflict as "time TEXT".
  std::vector<std::string> runConflicts(double end) {
    std::vector<std::string> found;
    while (now + 1.0 <= end + 1e-9) {
      step(now + 1.0);
      for (const std::string& conflict : conflicts) found.push_back(std::to_string(static_cast<int>(now)) + " " + conflict);
    }
    return found;
  }
  // The conflicts of one constraint label.
  static std::vector<std::string> of(const std::vector<std::string>& all, const std::string& label) {
    std::vector<std::string> found;
    for (const std::string& line : all)
      if (line.find(" OBS " + label + " ") != std::string::npos) found.push_back(line);
    return found;
  }
  // The conflicts of violations of a constraint of OBS (severity 2) from the
  // first to the second time of each span.
  static std::vector<std::string> episodes(const std::string& label, const std::string& text,
                                           const std::vector<std::pair<int, int>>& spans) {
    std::vector<std::string> lines;
    for (const auto& span : spans) {
      lines.push_back(std::to_string(span.first) + " OBS " + label + " 2: " + text);
      if (span.second >= 0) lines.push_back(std::to_string(span.second) + " OBS " + label + " 2: " + text + " RECOVERED");
    }
    return lines;
  }
  TEConstraint_t* constraint(const char* label) const { return TEConstraint[TEGetConstraintID("OBS", label)]; }

  std::map<double, std::vector<double>> sunSchedule;  // from a step on (empty: no Sun direction)
  using Lines = std::vector<std::string>;
};

TEST_F(ConstraintsTest, EventTimersGiveOneEpisodePerPeriodEnd) {
  initialise();
  step(0.0);
  const Lines all = runConflicts(75.0);
  EXPECT_EQ(of(all, "FLASH"), episodes("FLASH", "The period has just ended", {{10, 11}, {60, 61}}));
  // Violated in the step of the event and the nine after it.
  EXPECT_EQ(of(all, "LINGER"), episodes("LINGER", "The period ended less than 10 s ago", {{10, 20}, {60, 70}}));
}

TEST_F(ConstraintsTest, ExpressionsThatNameThemselvesAreEvaluatedOnce) {
  // SELF = SELF OR FLASH, PING = PONG OR FLASH, PONG = PING AND FLASH.
  const DRExperiment_t* obs = DRGetExperimentL("OBS");
  for (int c = 0; c < DRGetNrOfConstraints(obs); ++c) {
    DRExpression_t* expression = DRGetConstraint(obs, c)->expression;
    const std::string label = DRGetConstraint(obs, c)->label;
    if (label == "SELF" || label == "PING" || label == "PONG")
      std::snprintf(expression->left, sizeof expression->left, "%s", label == "PING" ? "PONG" : label == "PONG" ? "PING" : "SELF");
  }
  initialise();
  step(0.0);
  const Lines all = runConflicts(12.0);  // returns: no endless recursion
  // A constraint met again within its own evaluation counts as not violated.
  EXPECT_EQ(of(all, "SELF"), episodes("SELF", "Names itself", {{10, 11}}));
  EXPECT_EQ(of(all, "PING"), episodes("PING", "Names PONG", {{10, 11}}));
  EXPECT_EQ(of(all, "PONG"), Lines{});
  // The flags of an expression come from its leaves; the cycle adds nothing.
  EXPECT_EQ(constraint("SELF")->isEventConstraint, 1);
  EXPECT_EQ(constraint("SELF")->isStatic, 0);
  EXPECT_EQ(constraint("SUNNY")->sunOnly, 1);
  EXPECT_EQ(constraint("SUNNY")->isEventConstraint, 0);
}

TEST_F(ConstraintsTest, SunConditionsFollowTheFieldGeometryAndItsActiveFlag) {
  initialise();
  TEUpdateMode("OBS", "SCIENCE", "TESTER", TE_CHANGE_DIRECT);  // RECT is active
  step(0.0);
  // RECT looks along z, 20 x 10 degrees (half angles 10 and 5, plus the Sun's
  // 0.25): inside at 10.2 degrees towards x but not towards y.
  sunSchedule = {{1.0, sunAt(10.2)}, {3.0, sunAt(10.2, 90.0)}, {5.0, sunAt(5.2, 90.0)},
                 {7.0, sunAt(10.3)}, {9.0, {}}};
  const Lines all = runConflicts(10.0);
  EXPECT_EQ(of(all, "GLARE"), episodes("GLARE", "Sun in the active field", {{1, 3}, {5, 7}}));
  // The expression over Sun conditions only follows its operands.
  EXPECT_EQ(of(all, "SUNNY"), episodes("SUNNY", "Sun in either field", {{1, 3}, {5, 7}}));
  // An inactive field sees nothing.
  TEUpdateMode("OBS", "IDLE", "TESTER", TE_CHANGE_DIRECT);
  sunSchedule = {{11.0, sunAt(0.0)}};
  EXPECT_EQ(of(runConflicts(12.0), "GLARE"), Lines{});
}

TEST_F(ConstraintsTest, StraylightMustLastItsDurationAndTheRadiatorIsLitWithinItsAngle) {
  initialise();
  step(0.0);
  // ROUND looks along x with a straylight cone of 30 degrees for 5 s.
  const std::vector<double> nearRound = {std::cos(14.0 * kRadians), 0.0, std::sin(14.0 * kRadians)};
  sunSchedule = {{1.0, nearRound}, {9.0, sunAt(90.0, 90.0)}, {10.0, nearRound}, {12.0, {0.0, -0.6, 0.8}},
                 {14.0, {0.0, -0.8, 0.6}}};
  const Lines all = runConflicts(15.0);
  EXPECT_EQ(of(all, "STRAY"), episodes("STRAY", "Sun lingering near the round field", {{6, 9}}));
  // The radiator faces -y with a lighting angle of 45 degrees.
  EXPECT_EQ(of(all, "LIT"), episodes("LIT", "Sun on the radiator", {{14, -1}}));
}

TEST_F(ConstraintsTest, ModeStateResourceActionAndForcedConstraints) {
  action(5.0, "OBS", "EXPOSE");
  initialise();
  step(0.0);
  TEDataStore_t* store = experiment("MEM")->dataStores[1];  // STORE
  std::map<double, double> fills = {{2.0, 99.9}, {3.0, 100.0}, {4.0, 50.0}};
  std::map<double, int> forced = {{30.0, 1}, {32.0, 0}};
  std::map<double, const char*> modes = {{20.0, "SCIENCE"}, {25.0, "IDLE"}};
  afterStep = [&] {
    if (modes.count(now) != 0) TEUpdateMode("OBS", modes[now], "TESTER", TE_CHANGE_DIRECT);
    if (fills.count(now) != 0) store->resources.value[TE_RES_MEMORY] = fills[now];
    if (forced.count(now) != 0) {
      constraint("FULL")->forced = forced[now];
      constraint("FULL")->forcedValue = 1;
    }
    TECheckConstraints();
  };
  const Lines all = runConflicts(35.0);
  EXPECT_EQ(of(all, "FULL"), episodes("FULL", "The store is full", {{3, 4}, {30, 32}}));
  EXPECT_EQ(of(all, "NOT_EXPOSING"), episodes("NOT_EXPOSING", "Exposing", {{5, 15}}));
  // In force only in SCIENCE, with its group's severity.
  EXPECT_EQ(of(all, "DARK"), episodes("DARK", "Detector on in science", {{20, 25}}));
}

TEST_F(ConstraintsTest, AParameterConstraintComparesTheStateParameterWithItsLimit) {
  initialise();
  TEConstraint_t* tilted = constraint("TILTED");
  DRParamValue_t& tilt = TEStateParam[tilted->stateParamIndex]->value;
  EXPECT_EQ(std::string(TEStateParam[tilted->stateParamIndex]->parameterName), "TILT");
  struct Case {
    double value;
    int expected;
  };
  const Case cases[] = {{4.0, 0}, {5.0, 0}, {5.5, 1}, {-6.0, 0}};
  for (const Case& c : cases) {
    tilt.valueType = DR_VALUE_REAL;
    tilt.realValue = c.value;
    tilted->cached = 0;
    TECheckIfViolated(tilted, tilted->definition);
    EXPECT_EQ(tilted->result, c.expected) << c.value;
  }
  // A value whose representation differs from the limit's is not compared.
  tilt.realValue = 9.0;
  tilt.calibType = tilted->definition->constraintValue->calibType == DR_CALIB_RAW ? DR_CALIB_ENG : DR_CALIB_RAW;
  TEStateParam[tilted->stateParamIndex]->definition->rawType = DR_ENG_REAL;
  tilted->cached = 0;
  TECheckIfViolated(tilted, tilted->definition);
  EXPECT_EQ(tilted->result, 0);
}

TEST_F(ConstraintsTest, LookUpAndFieldMatrices) {
  initialise();
  EXPECT_EQ(TEGetConstraintID("obs", "lit"), TEGetConstraintID("OBS", "LIT"));
  EXPECT_GE(TEGetConstraintID("OBS", "LIT"), 0);
  EXPECT_EQ(TEGetConstraintID("MEM", "LIT"), -1);
  EXPECT_EQ(TEGetConstraintID("OBS", "NONE"), -1);

  struct Case {
    double lookAt[3], up[3];
    double x[3], y[3], z[3];  // expected columns
  };
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      {{0, 0, 2}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},  // no up vector: y x boresight
      {{1, 1, 0}, {0, 0, 3}, {-h, h, 0}, {0, 0, 1}, {h, h, 0}},
      {{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // up made orthogonal
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // no boresight: z
  };
  for (const Case& c : cases) {
    DRFOV_t field{};
    for (int i = 0; i < 3; ++i) {
      field.lookAt[i] = c.lookAt[i];
      field.upVector[i] = c.up[i];
    }
    double m[3][3];
    DRSetupFOVMatrix(&field, m);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m[i][0], c.x[i], 1e-12) << c.lookAt[0] << c.lookAt[1] << " row " << i;
      EXPECT_NEAR(m[i][1], c.y[i], 1e-12) << c.lookAt[0] << c.lookAt[1] << " row " << i;
      EXPECT_NEAR(m[i][2], c.z[i], 1e-12) << c.lookAt[0] << c.lookAt[1] << " row " << i;
    }
  }
}

}  // namespace

namespace {

// A description item the executor cannot bind stops the resolution with an
// internal error naming what was missing.
struct BrokenItem {
  const char* constraint;
  void (*breakIt)(DRConstraint_t* definition);
  const char* code;
};

class ConstraintResolutionTest : public ConstraintsTest, public ::testing::WithParamInterface<BrokenItem> {};

TEST_P(ConstraintResolutionTest, AnUnknownItemIsAnInternalError) {
  const BrokenItem& broken = GetParam();
  const DRExperiment_t* obs = DRGetExperimentL("OBS");
  for (int c = 0; c < DRGetNrOfConstraints(obs); ++c)
    if (std::string(DRGetConstraint(obs, c)->label) == broken.constraint) broken.breakIt(DRGetConstraint(obs, c));
  initialise();
  EXPECT_TRUE(logged(std::string("An internal error [code ") + broken.code + "]")) << allLines();
}

void unknownFOV(DRConstraint_t* definition) { std::snprintf(definition->condition[0]->fov, DR_LABEL_SIZE, "NOWHERE"); }
void unknownArea(DRConstraint_t* definition) { std::snprintf(definition->condition[0]->area, DR_LABEL_SIZE, "NOWHERE"); }
void unknownModule(DRConstraint_t* definition) { std::snprintf(definition->condition[0]->module, DR_LABEL_SIZE, "NONE"); }
void unknownStore(DRConstraint_t* definition) { std::snprintf(definition->dataStore, DR_LABEL_SIZE, "NONE"); }
void noMassMemory(DRConstraint_t* definition) { definition->hasMassMemory = 0; }

INSTANTIATE_TEST_SUITE_P(
    Items, ConstraintResolutionTest,
    ::testing::Values(BrokenItem{"GLARE", unknownFOV, "4020"}, BrokenItem{"STRAY", unknownFOV, "4023"},
                      BrokenItem{"LIT", unknownArea, "4026"}, BrokenItem{"DARK", unknownModule, "4003"},
                      BrokenItem{"FULL", unknownStore, "4012"}, BrokenItem{"FULL", noMassMemory, "4010"}),
    qent_test::namedBy([](const BrokenItem& c) { return qent_test::words(c.constraint, c.code); }));

}  // namespace
