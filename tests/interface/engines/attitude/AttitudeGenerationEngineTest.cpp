#include "interface/engines/attitude/AttitudeGenerationEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "attitude/hix/HIX.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/HixInterface.h"
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"
#include "tests/interface/engines/attitude/AttitudeSession.h"
#include "tests/interface/engines/attitude/FieldOfViewEvents.h"
#include "tests/support/CsvReader.h"
#include "tests/support/Environment.h"
#include "tests/support/ForeignFolderLock.h"
#include "tests/support/PathTexts.h"

namespace fs = std::filesystem;

namespace {

using qent_test::kDemoDay;
using qent_test::takeLog;

// The constraint messages the host received, as JSON.
std::vector<nlohmann::json> received;
int host(std::string text) {
  received.push_back(nlohmann::json::parse(text));
  return 0;
}

class AttitudeEngine : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    received.clear();
  }
  void TearDown() override {
    kclear_c();
    qent_test::unsetEnvironment("QENT_FOLDER_LOCK_WAIT");
  }
  // An engine over the session, initialised; false when init failed.
  bool start(const std::string& attitudeExtra = "", AttitudeGenerationEngine::ExternalCallback callback = nullptr) {
    session.read("", attitudeExtra);
    engine = std::make_unique<AttitudeGenerationEngine>(session.handler, session.config.get());
    if (callback) engine->setExternalContraintCallback(callback);
    return engine->init() == 0;
  }
  int loadDemoRequest() {
    return engine->loadTimeline(session.path("attitude/ptr.xml"), AbsTime(), AbsTime(), false, nullptr);
  }

  qent_test::AttitudeSession session;
  std::unique_ptr<AttitudeGenerationEngine> engine;
};

TEST_F(AttitudeEngine, InitFailuresStopBeforeTheModuleIsBuilt) {
  ReportHandler& handler = session.handler;
  AttitudeGenerationEngine bare(handler);
  EXPECT_EQ(bare.init(), -1);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"ERROR HIX Config file not specified."});
  const std::vector<fs::path> none;
  EXPECT_EQ(bare.init(session.path("none.xml"), "", "", "", none, ""), -1);
  EXPECT_EQ(takeLog().back(), "ERROR Wrong HIX config file, file doesn't exists: " + session.path("none.xml"));
  qent_test::writeText(session.path("bad.xml"), "<HIXConfig><Parameters>");
  EXPECT_EQ(bare.init(session.path("bad.xml"), "", "", "", none, ""), -1);
  EXPECT_EQ(takeLog().back(), "ERROR Error parsing XML config file: " + session.path("bad.xml"));

  // The first kernel stays loaded; the toolkit's message comes under "SPICE".
  kclear_c();
  const std::vector<fs::path> kernels = {session.kernels.leapSeconds, session.path("kernels/none.bsp"),
                                         session.kernels.frames};
  EXPECT_EQ(bare.init(session.path("attitude/hix_config.xml"), "", "", "", kernels, ""), -1);
  const auto records = ReportHandler::getErrorJson();
  ASSERT_GE(records.size(), 2u);
  const auto& spice = records[records.size() - 2];
  EXPECT_EQ(spice["module"], "SPICE");
  const std::string head =
      "Cannot load SPICE kernel " + session.path("kernels/none.bsp") + ": SPICE(NOSUCHFILE): ";
  EXPECT_EQ(spice["text"].get<std::string>().rfind(head, 0), 0u) << spice;
  EXPECT_EQ(records.back()["text"], "Error loading SPICE kernels");
  EXPECT_EQ(bare.getHixInterface(), nullptr);
  EXPECT_FALSE(failed_c());
  SpiceInt count = 0;
  ktotal_c("ALL", &count);
  EXPECT_EQ(count, 1);
}

// A kernel that is not there is named missing whatever its name, in the
// toolkit's own words, and nothing after it is loaded. On Windows the
// toolkit is handed a name outside ASCII by its short 8.3 form, which a
// file not there never has: a kernel "fehlt_é.bc", or any kernel in a
// folder not there that is named outside ASCII, was reported as a path the
// toolkit cannot open, "which holds letters outside ASCII and has no short
// 8.3 form".
TEST_F(AttitudeEngine, AKernelThatIsNotThereIsNamedMissingWhateverItsName) {
  for (const char* missing : {"kernels/none.bsp", u8"kernels/fehlt_\u00e9.bc", u8"fehlt_\u00e9/k.bc",
                              u8"kernels/fehlt_\u00e9/n\u00e9.bc"}) {
    SCOPED_TRACE(missing);
    ReportHandler::resetErrorJson();
    kclear_c();
    AttitudeGenerationEngine bare(session.handler);
    // Joined as texts: the standard's path widens a narrow text byte by byte on Windows.
    const std::string kernel = session.path("") + missing;
    const std::vector<fs::path> kernels = {session.kernels.leapSeconds, qent::platform::pathFromUtf8(kernel),
                                           session.kernels.frames};
    EXPECT_EQ(bare.init(session.path("attitude/hix_config.xml"), "", "", "", kernels, ""), -1);
    const auto records = ReportHandler::getErrorJson();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[records.size() - 2]["text"].get<std::string>(),
              "Cannot load SPICE kernel " + kernel + ": SPICE(NOSUCHFILE): The attempt to load \"" + kernel +
                  "\" by the routine FURNSH failed. It could not be located.");
    EXPECT_EQ(records[records.size() - 2]["module"], "SPICE");
    EXPECT_EQ(records.back()["text"], "Error loading SPICE kernels");
    EXPECT_FALSE(failed_c());
    SpiceInt count = 0;
    ktotal_c("ALL", &count);
    EXPECT_EQ(count, 1);
  }
}

// A kernel in a folder "Kerne_ñ_8" whose short 8.3 name the volume gave
// "Kerne_ñ_364" too (as wine does), where it reaches that other folder:
// the load is refused with that reason. It was refused as a path that
// "holds letters outside ASCII and has no short 8.3 form", which it has.
TEST_F(AttitudeEngine, AKernelWhoseShortNameReachesAnotherFolderIsRefusedForThat) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows's short names";
  // Joined as texts: the standard's path widens a narrow text byte by byte on Windows.
  const fs::path reached = qent::platform::pathFromUtf8(session.path("") + u8"Kerne_\u00f1_364");
  const fs::path other = qent::platform::pathFromUtf8(session.path("") + u8"Kerne_\u00f1_8");
  for (const fs::path& folder : {reached, other}) {
    fs::create_directory(folder);
    fs::copy_file(session.kernels.frames, folder / "k.tf");
  }
  const std::string kernel = qent::platform::utf8FromPath(other / "k.tf");
  kclear_c();
  AttitudeGenerationEngine bare(session.handler);
  const std::vector<fs::path> kernels = {session.kernels.leapSeconds, other / "k.tf"};
  EXPECT_EQ(bare.init(session.path("attitude/hix_config.xml"), "", "", "", kernels, ""), -1);
  const auto records = ReportHandler::getErrorJson();
  ASSERT_GE(records.size(), 2u);
  const std::string text = records[records.size() - 2]["text"].get<std::string>();
  EXPECT_EQ(text.rfind("Cannot load SPICE kernel " + kernel + ": the SPICE toolkit cannot open its path, the short 8.3 form \"", 0),
            0u)
      << text;
  EXPECT_NE(text.find("\" reaches another entry, which the volume gave the same short name"), std::string::npos) << text;
}

// The session loads its kernel list (the meta-kernel, then the attitude
// kernel) holding the kernel folder's shared lock: while the kernel tool
// puts a set in place there (the test holds the exclusive lock, as the
// tool's commit does), nothing is loaded and the set-up fails naming the
// folder and the writer; once the writer is done the same session loads.
TEST_F(AttitudeEngine, TheKernelsAreNotLoadedWhileTheirSetIsWritten) {
  qent_test::setEnvironment("QENT_FOLDER_LOCK_WAIT", "0");
  const std::string folder = qent::lockedFolderOf(session.kernels.metaKernel);
  qent_test::ForeignFolderLock writer(folder, qent::FolderAccess::Write);
  ASSERT_TRUE(writer.held());
  kclear_c();
  EXPECT_FALSE(start());
  const std::vector<std::string> log = qent_test::eitherSeparator(takeLog());
  const std::string refusal = qent_test::eitherSeparator(
      "ERROR Cannot load SPICE kernel " + session.path("kernels/qent_synthetic.tm") +
      ": the folder \"" + folder + "\" is locked (by this process or another) for writing (waited 0 s)");
  EXPECT_NE(std::find(log.begin(), log.end(), refusal), log.end()) << ::testing::PrintToString(log);
  SpiceInt count = -1;
  ktotal_c("ALL", &count);
  EXPECT_EQ(count, 0);
  writer.release();
  EXPECT_TRUE(start());
}

// A stepped session whose set-up failed keeps its engine: every operation on
// the timeline then refuses with its reason, whether the module was never
// built (kernels refused) or built and not initialised (a fixed definitions
// file that cannot be read).
TEST_F(AttitudeEngine, AnEngineWhoseInitFailedRefusesEveryTimelineOperation) {
  // Broken one after the other: the module is built, then no longer reached.
  for (const char* broken : {"attitude/fixed_definitions.xml", "kernels/qent_synthetic_attitude.bc"}) {
    SCOPED_TRACE(broken);
    if (fs::path(broken).extension() == ".bc") {
      fs::remove(session.path(broken));
    } else {
      qent_test::writeText(session.path(broken), "<x");
    }
    ASSERT_FALSE(start());
    EXPECT_EQ(engine->getHixInterface() != nullptr, fs::exists(session.path(broken)));
    EXPECT_FALSE(engine->isInitialised());
    takeLog();
    sims::TimelineDefinitions::AttitudeData_s record;
    const char* text = nullptr;
    std::string params = session.path("kelo.txt"), attitude = session.path("kelo_attitude.txt");
    const std::string out = session.dir.path().string();
    const struct {
      const char* what;
      std::function<int()> call;
      int refused;
    } cases[] = {
        {"load the PTR timeline", [&] { return loadDemoRequest(); }, -1},
        {"build the timeline",
         [&] { return engine->buildTimeline(session.path("none.json"), "", AbsTime(), AbsTime(), false, nullptr); }, -1},
        {"step the timeline", [&] { return engine->simTimelineStep(AbsTime(kDemoDay), record); }, -1},
        {"write the PTR", [&] { return engine->writeTimeline(text, "ptr.xml"); }, 0},
        {"write the SC CK", [&] { return engine->writeScCKFromTimeline(out, "sc.bc", 10, -951, -951, -951000, 0, 1); }, -1},
        {"write the SA CK",
         [&] { return engine->writeSaCKFromTimeline(out, "sa.bc", 10, -951, -951, 1, "A", 2, "B", 0, 1); }, -1},
        {"write the MGA CK",
         [&] { return engine->writeMgaCKFromTimeline(out, "mga.bc", 10, -951, -951, 1, "A", 2, "B", 0, 1); }, -1},
        {"write the attitude text file", [&] { return engine->writeAttitudeTxtFromTimeline(out + "/a.txt", 10); }, -1},
        {"write the Kelo inputs", [&] { return engine->writeKeloInputs(params, attitude); }, -1},
        {"read the timeline's attitude profiles", [&] { return engine->generateGGTprofileOnTimelineAttitude(""); }, -1},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(c.call(), c.refused) << c.what;
      EXPECT_EQ(takeLog(), std::vector<std::string>{std::string("ERROR Attitude Generation Module not initialised, cannot ") +
                                                    c.what});
    }
    engine->registerExternalSaAngleProvider(nullptr);
    EXPECT_EQ(takeLog(), std::vector<std::string>{
                             "ERROR Attitude Generation Module not initialised, cannot take the solar-array angle provider"});
    // The queries answer that there is nothing, silently.
    EXPECT_FALSE(engine->getTimelineStartTime().isValid());
    EXPECT_FALSE(engine->getTimelineEndTime().isValid());
    EXPECT_EQ(engine->getAttitudeDataConfig(), 0);
    EXPECT_EQ(engine->getAttitudeEventQueries(), nullptr);
    EXPECT_EQ(engine->getPointingBlockQueries(), nullptr);
    double state[6] = {};
    EXPECT_FALSE(engine->sunStateFromBuffer(kDemoDay, state, false));
    EXPECT_TRUE(takeLog().empty());
    for (const char* file : {"sc.bc", "sa.bc", "mga.bc", "a.txt"}) EXPECT_FALSE(fs::exists(session.path(file))) << file;
  }
}

// A toolkit error that an earlier run left pending fails neither the next
// engine's kernels nor the unloading of a failed engine's kernels.
TEST_F(AttitudeEngine, AToolkitErrorLeftPendingIsNeitherInheritedNorKeptLoaded) {
  sigerr_c("SPICE(EARLIERRUN)");
  ASSERT_TRUE(start()) << ::testing::PrintToString(takeLog());
  SpiceInt count = 0;
  ktotal_c("ALL", &count);
  EXPECT_GT(count, 0);
  // The run fails with the error pending, as a query beyond the ephemeris leaves it.
  sigerr_c("SPICE(SPKINSUFFDATA)");
  engine.reset();
  EXPECT_FALSE(failed_c());
  ktotal_c("ALL", &count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(qent_test::isOpenInProcess(session.kernels.ephemeris));
  EXPECT_FALSE(qent_test::isOpenInProcess(session.path("kernels/qent_synthetic_attitude.bc")));
}

TEST_F(AttitudeEngine, TheHostsConstraintsFollowThePhasesOfTheRun) {
  ASSERT_TRUE(start(R"(, "externalConstraintIds": ["EC_A", "EC_B"])", host));
  const auto log = takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "INFO SPICE MK_IDENTIFIER: QENT_SYNTHETIC_V01"), log.end());
  received.clear();
  ASSERT_EQ(loadDemoRequest(), 0) << session.config->getSessionConfig().attitudeSimulationConfiguration.baselineRelPath;
  ASSERT_FALSE(received.empty());
  std::set<std::string> ids;
  for (const auto& message : received) {
    EXPECT_EQ(message["step"], "CHK") << message;
    ids.insert(message["id"].get<std::string>());
  }
  EXPECT_EQ(ids, (std::set<std::string>{"EC_A", "EC_B"}));
  received.clear();
  engine->setExtContraintsStep("SIM");
  sims::TimelineDefinitions::AttitudeData_s record;
  ASSERT_EQ(engine->simTimelineStep(AbsTime(kDemoDay + 600.0), record), 0);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front()["type"], "EC_update");
  EXPECT_EQ(received.front()["step"], "SIM");
  EXPECT_EQ(received.front()["time"], "2031-03-01T00:10:00Z");
  EXPECT_DOUBLE_EQ(received.front()["q3"].get<double>(), record.quaternion[3]);
}

TEST_F(AttitudeEngine, NoCallbackNoConstraints) {
  ASSERT_TRUE(start(R"(, "externalConstraintIds": ["EC_A"])"));
  ASSERT_EQ(loadDemoRequest(), 0);
  EXPECT_TRUE(received.empty());
  takeLog();
  EXPECT_EQ(engine->loadTimeline(session.path("none.xml"), AbsTime(), AbsTime(), false, nullptr), -1);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"ERROR XML PTR timeline file does't exist",
                                                 "INFO Cannot open file: " + session.path("none.xml")}));
}

// The Sun in the field of view of +Z while Mars is tracked: a body other than
// the target, whose size the environment gives once the timeline has set it
// up. The Sun-Mars angle seen from the spacecraft falls from 84 to 42 degrees
// between 00:20 and 01:15 and grows again after.
TEST_F(AttitudeEngine, TheSunInTheFieldOfViewOfTheTrackingBlock) {
  qent_test::writeText(session.path("attitude/events.xml"), qent_test::sunInFieldsOfView({120.0, 90.0}));
  ASSERT_TRUE(start()) << ::testing::PrintToString(takeLog());
  ASSERT_EQ(loadDemoRequest(), 0) << ::testing::PrintToString(takeLog());
  qent_test::expectTheSunInTheFieldsOfView(*engine, {120.0, 90.0},
                                           {"2031-03-01T00:20:00", "2031-03-01T00:50:00", "2031-03-01T01:10:00",
                                            "2031-03-01T01:15:00", "2031-03-01T01:28:00"});
}

// A kernel whose folder is not there is not written, and the run then
// answered as if every output had been: it counts as an output not written,
// once, as a refused write does.
TEST_F(AttitudeEngine, AKernelWhoseFolderIsMissingCountsAsNotWritten) {
  ASSERT_TRUE(start());
  ASSERT_EQ(loadDemoRequest(), 0);
  qent::WriteFailures::reset();
  EXPECT_EQ(engine->writeScCKFromTimeline(session.path("none"), "sc.bc", 10.0, -951, -951, -951000, kDemoDay,
                                          kDemoDay + 3600.0),
            -1);
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
  EXPECT_FALSE(fs::exists(session.path("none")));
  qent::WriteFailures::reset();
}

TEST_F(AttitudeEngine, StepsAndWritesTheTimelinesAttitude) {
  ASSERT_TRUE(start());
  ASSERT_EQ(loadDemoRequest(), 0);
  EXPECT_EQ(engine->getTimelineStartTime().getSeconds(), kDemoDay);
  EXPECT_EQ(engine->getTimelineEndTime().getSeconds(), kDemoDay + 6 * 3600.0);
  sims::TimelineDefinitions::AttitudeData_s record;
  ASSERT_EQ(engine->simTimelineStep(AbsTime(kDemoDay + 600.0), record), 0);
  const double norm = std::sqrt(record.quaternion[0] * record.quaternion[0] + record.quaternion[1] * record.quaternion[1] +
                                record.quaternion[2] * record.quaternion[2] + record.quaternion[3] * record.quaternion[3]);
  EXPECT_NEAR(norm, 1.0, 1e-12);

  // The text file: every 10 s from the start, the end excluded; the row of
  // 00:10:00 holds the step's attitude.
  ASSERT_EQ(engine->writeAttitudeTxtFromTimeline(session.path("attitude.txt"), 10.0), 0);
  const auto rows = qent_test::readCsv(session.path("attitude.txt"));
  ASSERT_EQ(rows.size(), 1u + 6u * 360u);
  EXPECT_EQ(rows[0], (qent_test::CsvRow{"time", "qx", "qy", "qz", "qw"}));
  EXPECT_EQ(rows[61][0], "2031-03-01T00:10:00");
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stod(rows[61][1 + k]), record.quaternion[k], 1e-14) << k;

  // A kernel in place of an old file; a directory that does not exist.
  qent_test::writeText(session.path("sc.bc"), "old");
  takeLog();
  const double end = kDemoDay + 3600.0;
  ASSERT_EQ(engine->writeScCKFromTimeline(session.dir.path().string(), "sc.bc", 10.0, -951, -951, -951000, kDemoDay,
                                          end),
            0);
  const auto log = takeLog();
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{"INFO Writing SC Attitude Spice CK File: sc.bc", "WARNING SC CK file already exists",
                                      "INFO Overwriting the file: sc.bc"}));
  EXPECT_GT(fs::file_size(session.path("sc.bc")), 3u);
  // A kernel that cannot be written keeps the old file and is not said to overwrite it.
  fs::remove(session.path("sc.bc"));
  fs::create_symlink("/dev/full", session.path("sc.bc"));
  EXPECT_EQ(engine->writeScCKFromTimeline(session.dir.path().string(), "sc.bc", 10.0, -951, -951, -951000, kDemoDay,
                                          end),
            -1);
  const auto failed = takeLog();
  EXPECT_EQ(failed.front(), "INFO Writing SC Attitude Spice CK File: sc.bc");
  EXPECT_EQ(failed[1], "WARNING SC CK file already exists");
  EXPECT_NE(std::find(failed.begin(), failed.end(),
                      "ERROR SPICEAttitudeData: Cannot write the file \"" + session.path("sc.bc") +
                          "\": No space left on device"),
            failed.end())
      << ::testing::PrintToString(failed);
  EXPECT_EQ(std::find(failed.begin(), failed.end(), "INFO Overwriting the file: sc.bc"), failed.end());
  EXPECT_EQ(engine->writeSaCKFromTimeline(session.path("none"), "sa.bc", 10.0, -951, -951, -951011, "X", -951012, "Y",
                                          kDemoDay, end),
            -1);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"INFO Writing Solar Arrays Spice CK File: sa.bc",
                                                 "ERROR SA CK file path does't exist",
                                                 "INFO Cannot locate path: " + session.path("none")}));
}

}  // namespace
