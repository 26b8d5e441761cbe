// States of bodies by name through the kept ids, against the toolkit's own
// spkezr_c: the same bits, the same errors, and a name whose body changes
// followed at once.
#include "attitude/toolkit/BodyState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "tests/support/TempDir.h"
#include "tools/kernels/SyntheticKernels.h"

namespace {

// What one query left: the state and light time (pre-filled with a marker,
// so that an untouched output shows), and the toolkit's error if any.
struct Answer {
  double state[6];
  double lightTime;
  std::string error;

  Answer() {
    for (double& value : state) value = -7.25;
    lightTime = -7.25;
  }
  bool sameBits(const Answer& other) const {
    return std::memcmp(state, other.state, sizeof state) == 0 &&
           std::memcmp(&lightTime, &other.lightTime, sizeof lightTime) == 0 && error == other.error;
  }
};

std::string takenError() { return failed_c() ? sims::takeToolkitError() : std::string(); }

Answer toolkitAnswer(const char* target, double et, const char* frame, const char* correction, const char* observer) {
  Answer answer;
  spkezr_c(target, et, frame, correction, observer, answer.state, &answer.lightTime);
  answer.error = takenError();
  return answer;
}

Answer keptIdAnswer(const char* target, double et, const char* frame, const char* correction, const char* observer) {
  Answer answer;
  sims::bodyState(target, et, frame, correction, observer, answer.state, &answer.lightTime);
  answer.error = takenError();
  return answer;
}

class BodyStateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<qent_test::TempDir>();
    kernels = qent_kernels::writeKernelSet(folder->path().string());
  }
  static void TearDownTestSuite() { folder.reset(); }

  void SetUp() override {
    sims::returnOnToolkitErrors();
    sims::clearKernels();
    sims::loadKernel(kernels.metaKernel.c_str());
    ASSERT_FALSE(failed_c()) << takenError();
    str2et_c("2030-01-01T00:00:00", &start);
  }
  void TearDown() override {
    reset_c();
    sims::clearKernels();
  }

  static std::unique_ptr<qent_test::TempDir> folder;
  static qent_kernels::KernelSet kernels;
  double start = 0.0;
};

std::unique_ptr<qent_test::TempDir> BodyStateTest::folder;
qent_kernels::KernelSet BodyStateTest::kernels;

TEST_F(BodyStateTest, AnswersBitForBitAsTheToolkitAsksByName) {
  // Names in the toolkit's other spellings and as digits, bodies through the
  // frames kernel's frame and with a light-time correction, asked in turn so
  // that every kept id serves many times between the others.
  struct Query {
    const char* target;
    const char* frame;
    const char* correction;
    const char* observer;
  };
  const Query queries[] = {
      {"QENTSAT", "J2000", "NONE", "SUN"},     {"MARS", "J2000", "NONE", "QENTSAT"},
      {"sun", "ECLIPJ2000", "NONE", "qentsat"}, {" Earth ", "IAU_MARS", "NONE", "MARS"},
      {"-951", "J2000", "NONE", "499"},        {"SUN", "J2000", "NONE", "SUN"},
      {"EARTH", "J2000", "LT+S", "QENTSAT"},
  };
  int compared = 0;
  for (int sample = 0; sample < 300; ++sample) {
    const double et = start + 997.3 * sample;  // three days, off any sampling grid
    for (const Query& query : queries) {
      const Answer expected = toolkitAnswer(query.target, et, query.frame, query.correction, query.observer);
      ASSERT_TRUE(expected.error.empty()) << query.target << ": " << expected.error;
      const Answer answer = keptIdAnswer(query.target, et, query.frame, query.correction, query.observer);
      ASSERT_TRUE(answer.sameBits(expected)) << query.target << " from " << query.observer << " at " << et;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 300 * 7);
}

TEST_F(BodyStateTest, FollowsANameWhoseBodyChangesThroughThePool) {
  const double et = start + 43210.5;
  const Answer spacecraft = toolkitAnswer("QENTSAT", et, "J2000", "NONE", "SUN");
  const Answer mars = toolkitAnswer("MARS", et, "J2000", "NONE", "SUN");
  const Answer unknown = toolkitAnswer("PROBE", et, "J2000", "NONE", "SUN");
  ASSERT_NE(unknown.error.find("SPICE(IDCODENOTFOUND)"), std::string::npos) << unknown.error;

  // Unknown first: nothing is kept of a name the toolkit does not know.
  EXPECT_TRUE(keptIdAnswer("PROBE", et, "J2000", "NONE", "SUN").sameBits(unknown));

  const char* probe = "PROBE";
  const SpiceInt spacecraftId = qent_kernels::kSpacecraftId;
  pcpool_c("NAIF_BODY_NAME", 1, 6, probe);
  pipool_c("NAIF_BODY_CODE", 1, &spacecraftId);
  ASSERT_FALSE(failed_c()) << takenError();
  EXPECT_TRUE(keptIdAnswer("PROBE", et, "J2000", "NONE", "SUN").sameBits(spacecraft));
  EXPECT_TRUE(keptIdAnswer("PROBE", et, "J2000", "NONE", "SUN").sameBits(spacecraft));  // now kept

  const SpiceInt marsId = qent_kernels::kTargetId;
  pipool_c("NAIF_BODY_CODE", 1, &marsId);
  EXPECT_TRUE(keptIdAnswer("PROBE", et, "J2000", "NONE", "SUN").sameBits(mars));

  // A new session's kernels, the name gone with the pool.
  sims::clearKernels();
  sims::loadKernel(kernels.metaKernel.c_str());
  EXPECT_TRUE(keptIdAnswer("PROBE", et, "J2000", "NONE", "SUN").sameBits(unknown));
}

TEST_F(BodyStateTest, ReportsWhatTheToolkitReports) {
  struct Case {
    const char* what;
    const char* target;
    double offset;  // seconds from the period's start
    const char* frame;
    const char* correction;
    const char* observer;
  };
  const Case cases[] = {
      {"unknown target", "NOBODY", 0.0, "J2000", "NONE", "SUN"},
      {"unknown observer", "MARS", 0.0, "J2000", "NONE", "NOBODY"},
      {"empty target", "", 0.0, "J2000", "NONE", "SUN"},
      {"empty observer", "MARS", 0.0, "J2000", "NONE", ""},
      {"empty frame", "MARS", 0.0, "", "NONE", "SUN"},
      {"unknown frame", "MARS", 0.0, "NO_SUCH_FRAME", "NONE", "SUN"},
      {"bad correction", "MARS", 0.0, "J2000", "SIDEWAYS", "SUN"},
      {"outside the ephemeris", "QENTSAT", 40.0 * 86400.0, "J2000", "NONE", "SUN"},
      {"body without ephemeris", "JUPITER", 0.0, "J2000", "NONE", "SUN"},
  };
  for (const Case& c : cases) {
    const Answer expected = toolkitAnswer(c.target, start + c.offset, c.frame, c.correction, c.observer);
    EXPECT_FALSE(expected.error.empty()) << c.what;
    // Asked twice: the second time after the names that did resolve are kept.
    for (int round = 0; round < 2; ++round) {
      const Answer answer = keptIdAnswer(c.target, start + c.offset, c.frame, c.correction, c.observer);
      EXPECT_TRUE(answer.sameBits(expected)) << c.what << ": " << answer.error << " / " << expected.error;
    }
  }
}

TEST_F(BodyStateTest, LeavesAPendingErrorAndTheOutputsAlone) {
  setmsg_c("Earlier trouble.");
  sigerr_c("SPICE(EARLIER)");
  const Answer answer = keptIdAnswer("MARS", start, "J2000", "NONE", "SUN");
  Answer untouched;
  untouched.error = "SPICE(EARLIER): Earlier trouble.";
  EXPECT_TRUE(answer.sameBits(untouched)) << answer.error;
}

}  // namespace
