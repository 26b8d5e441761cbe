#include "interface/engines/environment/EnvSimEngine.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "attitude/config/HIXConfig.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/interfaces/BufferedSunState.h"
#include "interface/engines/interfaces/IEclipseProvider.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/SessionConfiguration.h"
#include "tests/attitude/spice/SyntheticKernelSet.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::SyntheticKernelSet;
using qent_test::takeLog;

// A shadow of fixed answers.
class FixedShadow : public IEclipseProvider {
public:
  FixedShadow(bool eclipse, bool penumbra, double factor) : eclipse_(eclipse), penumbra_(penumbra), factor_(factor) {}
  bool isInEclipse(AbsTime, bool log) override {
    logged += log;
    return eclipse_;
  }
  bool isInPenumbra(AbsTime, bool log) override {
    logged += log;
    return penumbra_;
  }
  double getPenumbraFactor() override { return factor_; }
  int logged = 0;

private:
  bool eclipse_;
  bool penumbra_;
  double factor_;
};

class EnvironmentEngine : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SyntheticKernelSet::load(); }
  static void TearDownTestSuite() { SyntheticKernelSet::unloadAll(); }
  void SetUp() override {
    handler.setStdOutLogLevel("NONE");
    ReportHandler::resetErrorJson();
    // The spacecraft frame is the target's body-fixed frame: a frame the set
    // defines without an attitude kernel.
    config.addFrameConfig("j2000", "J2000", "J2000", false, 0.0, true);
    config.addFrameConfig("sbf", "SBF", "IAU_MARS", false, 0.0, false);
    config.addObjectConfig("sun", "SUN", "SUN", false, 0.0, false, 0.0, false, true, false, true, 0.0, "", "", "", 0.5);
    config.addObjectConfig("sc", "SPACECRAFT", "QENTSAT", false, 0.0, false, 0.0, false, false, false, false, 0.0, "",
                           "", "", 0.5);
    t = AbsTime(SyntheticKernelSet::utcSeconds("2030-01-02T06:00:00"));
  }
  // The Sun from the spacecraft in a frame, km, through the toolkit directly.
  std::array<double, 3> sunFromSpacecraft(const char* frame) const {
    double p[3];
    double lightTime = 0.0;
    spkpos_c("SUN", t.et(), frame, "NONE", "QENTSAT", p, &lightTime);
    return {p[0], p[1], p[2]};
  }
  static double norm(const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

  ReportHandler handler;
  hixconfig::HIXConfig config{""};
  ckParameters_s ck;
  AbsTime t;
};

TEST_F(EnvironmentEngine, TheSunFromTheSpacecraft) {
  EnvSimEngine engine(&config, &ck, handler);
  EXPECT_TRUE(takeLog().empty());
  const auto sun = sunFromSpacecraft("J2000");
  const double distance = norm(sun);
  EXPECT_NEAR(engine.getSunDistance(t), distance, 1e-6);
  EXPECT_NEAR(engine.getSunAngSize(t), std::asin(695508.0 / distance) * 180.0 / M_PI, 1e-12);
  const double au = distance / 149597870.691;
  EXPECT_NEAR(engine.getSolarFluxAtSpc(t), 1366.0 / (au * au), 1e-9);
  double state[6];
  ASSERT_TRUE(engine.getSunPosition(t, state));
  EXPECT_NEAR(state[0], sun[0], 1e-6);
  // The direction in the spacecraft frame, against the toolkit's own position in that frame.
  const auto inFrame = sunFromSpacecraft("IAU_MARS");
  double dir[3];
  ASSERT_TRUE(engine.getSunPosSpcFrame(t, dir));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(dir[i], inFrame[i] / norm(inFrame), 1e-12) << i;
  EXPECT_GT(std::fabs(dir[2] - sun[2] / distance), 1e-3);  // the frames differ
  EXPECT_FALSE(engine.getIsInEclipseOrPenumbra(t));
}

TEST_F(EnvironmentEngine, EachTimeIsAnsweredForItself) {
  // The engine keeps the answers of the last time asked: going to another
  // time and back must give each time its own values, as the toolkit does.
  EnvSimEngine engine(&config, &ck, handler);
  const AbsTime first = t;
  const AbsTime later(t.getSeconds() + 1800.0);
  for (const AbsTime& at : {first, later, first, first, later}) {
    t = at;
    const auto sun = sunFromSpacecraft("J2000");
    const auto inFrame = sunFromSpacecraft("IAU_MARS");
    EXPECT_NEAR(engine.getSunDistance(at), norm(sun), 1e-6);
    double dir[3];
    ASSERT_TRUE(engine.getSunPosSpcFrame(at, dir));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dir[i], inFrame[i] / norm(inFrame), 1e-12) << i;
  }
  // A toolkit error left pending by someone else is reported by the next
  // query, even one of a time already answered.
  t = first;
  EXPECT_GT(engine.getSunAngSize(t), 0.0);
  setmsg_c("Left pending by another caller.");
  sigerr_c("SPICE(QENTTEST)");
  takeLog();
  EXPECT_EQ(engine.getSunAngSize(t), -1.0);
  const auto log = takeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].rfind("ERROR SPICE(QENTTEST)", 0), 0u) << log[0];
  EXPECT_FALSE(failed_c());
}

// A buffer of fixed answers: the Sun 120 million km along x and 160 million
// km along y from the spacecraft (200 million km away), moving at (1, 2, 3) km/s; it counts the
// questions with and without the velocity.
class FixedBufferedSun : public IBufferedSunState {
public:
  bool sunStateFromBuffer(double, double* state, bool withVelocity) override {
    ++(withVelocity ? withVelocityAsked : positionAsked);
    const double answer[6] = {120e6, 160e6, 0.0, 1.0, 2.0, 3.0};
    std::copy(answer, answer + (withVelocity ? 6 : 3), state);
    return true;
  }
  int positionAsked = 0;
  int withVelocityAsked = 0;
};

// The step's questions (flux, size, direction) need only the Sun's position:
// the buffer is asked it once per time without the velocity; a caller of the
// whole state still gets the velocity, from the buffer, and after that the
// time's every question is answered from what the engine kept.
TEST_F(EnvironmentEngine, TheStepAsksTheBufferForThePositionOnly) {
  EnvSimEngine engine(&config, &ck, handler);
  FixedBufferedSun buffer;
  engine.setBufferedSunState(&buffer);
  EXPECT_EQ(engine.getSunDistance(t), 200e6);
  EXPECT_EQ(engine.getSunAngSize(t), std::asin(695508.0 / 200e6) * 180.0 / M_PI);
  EXPECT_EQ(buffer.positionAsked, 1);
  double state[6] = {};
  ASSERT_TRUE(engine.getSunPosition(t, state));
  const double expected[6] = {120e6, 160e6, 0.0, 1.0, 2.0, 3.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(state[k], expected[k]) << k;
  EXPECT_EQ(buffer.withVelocityAsked, 1);
  EXPECT_EQ(engine.getSunDistance(t), 200e6);
  ASSERT_TRUE(engine.getSunPosition(t, state));
  EXPECT_EQ(state[5], 3.0);
  EXPECT_EQ(buffer.positionAsked + buffer.withVelocityAsked, 2);
  // Another time: the position alone again.
  EXPECT_EQ(engine.getSunDistance(AbsTime(t.getSeconds() + 1.0)), 200e6);
  EXPECT_EQ(buffer.positionAsked, 2);
}

TEST_F(EnvironmentEngine, ShadowsDimTheFlux) {
  EnvSimEngine engine(&config, &ck, handler);
  const double full = engine.getSolarFluxAtSpc(t);
  struct Case {
    std::vector<FixedShadow> shadows;
    double fraction;
  };
  for (const Case& c : {Case{{{false, true, 0.3}, {false, true, 0.6}}, 0.4},
                        Case{{{false, true, 0.6}, {false, false, 0.9}}, 0.4},
                        Case{{{false, true, 0.3}, {true, false, 0.5}}, 0.0},
                        Case{{{false, true, 1.2}, {false, true, 0.1}}, 0.0}}) {
    EnvSimEngine shaded(&config, &ck, handler);
    std::vector<FixedShadow> shadows = c.shadows;
    for (FixedShadow& s : shadows) shaded.registerEclipseProvider(&s);
    EXPECT_NEAR(shaded.getSolarFluxAtSpc(t), full * c.fraction, 1e-9) << c.fraction;
    // The flux asks without logging; the eclipse state with logging, up to the first shadow.
    EXPECT_EQ(shadows[0].logged, 0);
    EXPECT_TRUE(shaded.getIsInEclipseOrPenumbra(t));
    EXPECT_EQ(shadows[1].logged, 0);
  }
}

TEST_F(EnvironmentEngine, FramesAndBodiesDefaultToTheCkParameters) {
  hixconfig::HIXConfig empty("");
  ck.ckFrameId = qent_kernels::kSpacecraftFrameId;
  ck.ckSpacecraftId = qent_kernels::kSpacecraftId;
  EnvSimEngine engine(&empty, &ck, handler);
  EXPECT_EQ(engine.getRefFrame(), "J2000");
  EXPECT_EQ(engine.getScFrame(), "QENTSAT_SPACECRAFT");
  EXPECT_EQ(engine.getSunBody(), "SUN");
  EXPECT_EQ(engine.getScBody(), "QENTSAT");
  const auto log = takeLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0],
            "WARNING SPICE reference frame not found in HIX Configuration, defaulting to J2000. Check if any HIX frame "
            "has isReferenceFrame=\"true\".");
  EXPECT_EQ(log[2],
            "WARNING SPICE Sun body not found in HIX Configuration, defaulting to SUN. Check if any HIX body has "
            "mnemonic=\"SUN\".");
  EXPECT_EQ(log[1],
            "WARNING SPICE spacecraft frame not found in HIX Configuration, defaulting to QENTSAT_SPACECRAFT. Check if "
            "any HIX frame has mnemonic=\"SBF\".");
  EXPECT_EQ(log[3],
            "WARNING SPICE spacecraft body not found in HIX Configuration, defaulting to QENTSAT. Check if any HIX body "
            "has mnemonic=\"SPACECRAFT\".");

  // An id without frame is an error; a body id without name is its digits.
  ck.ckFrameId = -12345678;
  ck.ckSpacecraftId = -12345678;
  EnvSimEngine unknown(&empty, &ck, handler);
  EXPECT_EQ(unknown.getScFrame(), "");
  EXPECT_EQ(unknown.getScBody(), "-12345678");
  const auto second = takeLog();
  EXPECT_EQ(second[1], "ERROR SPICE spacecraft frame not found in QENT Configuration, Frame Id: -12345678");
}

TEST_F(EnvironmentEngine, ToolkitErrorsAreReportedResetAndAnsweredWithFailures) {
  hixconfig::HIXConfig unknown("");
  unknown.addObjectConfig("sun", "SUN", "NO_SUCH_BODY", false, 0.0, false, 0.0, false, false, false, false, 0.0, "",
                          "", "", 0.5);
  unknown.addObjectConfig("sc", "SPACECRAFT", "QENTSAT", false, 0.0, false, 0.0, false, false, false, false, 0.0, "",
                          "", "", 0.5);
  EnvSimEngine engine(&unknown, &ck, handler);
  takeLog();
  EXPECT_EQ(engine.getSunDistance(t), -1.0);
  EXPECT_EQ(engine.getSunAngSize(t), -1.0);
  EXPECT_EQ(engine.getSolarFluxAtSpc(t), -1.0);
  const auto log = takeLog();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].rfind("ERROR SPICE(", 0), 0u) << log[0];
  // The cause is followed by the kernels the query could read.
  const std::string loaded = " (kernels loaded: " + SyntheticKernelSet::files().metaKernel + ", ";
  EXPECT_NE(log[0].find(loaded), std::string::npos) << log[0];
  EXPECT_NE(log[0].find(SyntheticKernelSet::files().ephemeris), std::string::npos) << log[0];
  EXPECT_EQ(log[1], "INFO SpiceError at EnvSimEngine::getSunPosition()");
  EXPECT_FALSE(failed_c());
  double dir[3] = {7.0, 7.0, 7.0};
  EXPECT_FALSE(engine.getSunPosSpcFrame(t, dir));
  EXPECT_EQ(dir[0], 7.0);
}

TEST_F(EnvironmentEngine, TheSignedAngleBetweenTwoFrames) {
  // Two frames turned by +-30 degrees about Y from J2000.
  qent_test::TempDir dir;
  qent_test::writeText(dir / "rot.tf", R"(\begindata
FRAME_TEST_PLUS30 = 1400001
FRAME_1400001_NAME = 'TEST_PLUS30'
FRAME_1400001_CLASS = 4
FRAME_1400001_CLASS_ID = 1400001
FRAME_1400001_CENTER = 399
TKFRAME_1400001_RELATIVE = 'J2000'
TKFRAME_1400001_SPEC = 'ANGLES'
TKFRAME_1400001_UNITS = 'DEGREES'
TKFRAME_1400001_AXES = ( 2, 1, 3 )
TKFRAME_1400001_ANGLES = ( 30.0, 0.0, 0.0 )
\begintext
)");
  furnsh_c((dir / "rot.tf").c_str());
  EnvSimEngine engine(&config, &ck, handler);
  const double axis[3] = {0.0, 1.0, 0.0};
  const double normal[3] = {0.0, 0.0, 1.0};
  bool ok = false;
  const double there = engine.getFramesAngle(t, "TEST_PLUS30", "J2000", axis, normal, ok);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(std::fabs(there), M_PI / 6.0, 1e-12);
  const double back = engine.getFramesAngle(t, "J2000", "TEST_PLUS30", axis, normal, ok);
  EXPECT_NEAR(back, -there, 1e-12);
  // The carried normal lies on the side the sign says.
  double m[3][3];
  pxform_c("TEST_PLUS30", "J2000", t.et(), m);
  EXPECT_EQ(m[0][2] > 0.0, there > 0.0);
  EXPECT_EQ(engine.getFrameName(1400001), "TEST_PLUS30");
  EXPECT_TRUE(engine.isFrameKnown("TEST_PLUS30"));
  EXPECT_TRUE(engine.isFrameKnown("J2000"));
  EXPECT_FALSE(engine.isFrameKnown("NO_FRAME"));
  EXPECT_FALSE(engine.isFrameKnown(""));
  EXPECT_EQ(engine.getFramesAngle(t, "NO_FRAME", "J2000", axis, normal, ok), 0.0);
  EXPECT_FALSE(ok);
  unload_c((dir / "rot.tf").c_str());
}

}  // namespace
