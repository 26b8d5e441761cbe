// One-shot runs of the demo spacecraft's attitude alone, through the shared
// library: the synthetic kernel set of 2031-03-01, the demo's attitude
// configuration and one inertial pointing block over the whole day.
#include "interface/api/qent_api.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "attitude/toolkit/CSpice.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticAttitude.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace {

const char* const kDayStart = "2031-03-01T00:00:00";
const char* const kDayEnd = "2031-03-02T00:00:00";

// The peak memory of the process so far, in kilobytes.
long peakKilobytes() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#endif
}

long countRecords(const nlohmann::json& log, const std::string& severity, const std::string& prefix) {
  return std::count_if(log.begin(), log.end(), [&](const nlohmann::json& record) {
    return record["severity"] == severity && record["text"].get<std::string>().rfind(prefix, 0) == 0;
  });
}

class AttitudeRun : public ::testing::Test {
protected:
  void SetUp() override {
    setCallBack(nullptr);
    fs::copy(fs::path(QENT_EXAMPLES_DIR) / "demo" / "attitude", dir.path() / "attitude", fs::copy_options::recursive);
    kernels = qent_kernels::writeKernelSet(dir / "kernels", {kDayStart, kDayEnd});
    fs::create_directory(dir.path() / "out");
    qent_test::writeText(dir / "attitude/day.xml", std::string(R"(<?xml version="1.0"?>
<prm><header><comment>A day</comment></header><body><segment name="MTP_001">
<metadata><include href="fixed_definitions.xml"/></metadata>
<data><timeline frame="SC">
<block ref="OBS"><startTime>)") + kDayStart + "</startTime><endTime>" + kDayEnd + R"(</endTime>
  <attitude ref="inertial"><boresight frame="SC"><x>0</x><y>0</y><z>1</z></boresight>
  <target frame="EME2000"><x>0.6</x><y>0</y><z>-0.8</z></target>
  <phaseAngle ref="powerOptimised"><yDir>true</yDir></phaseAngle></attitude>
  <metadata><vstpNumber>1</vstpNumber></metadata></block>
</timeline></data></segment></body></prm>
)");
  }

  // A session of the day at `step` seconds whose kernels are the set and
  // `attitudeKernel` (in the kernels folder), with `more` members of the
  // simulation section and the outputs given; its log goes to out/log.json (named against the outputs' folder).
  int run(const std::string& attitudeKernel, double step, const std::string& more, const std::string& outputs) {
    qent_test::writeText(dir / "session.json", R"({"sessionConfiguration": {
      "simulationConfiguration": {"timeStep": )" + std::to_string(step) + R"(, "outputTimeStep": )" +
                                                   std::to_string(step) + more + R"(},
      "attitudeSimulationConfiguration": {
        "kernelsList": {"id": "k", "baselineRelPath": "kernels",
                        "fileList": [{"fileRelPath": "qent_synthetic.tm"}, {"fileRelPath": ")" +
                                                   attitudeKernel + R"("}]},
        "baselineRelPath": "attitude", "ageConfigFileName": "hix_config.xml",
        "fixedDefinitionsFile": "fixed_definitions.xml", "predefinedBlockFile": "predefined_blocks.xml",
        "eventDefinitionsFile": "events.xml"},
      "inputFiles": {"baselineRelPath": "attitude", "xmlPtrPath": "day.xml"},
      "outputFiles": {"baselineRelPath": "out")" + outputs + R"(},
      "logging": {"stdOutLogLevel": "NONE", "jsonLogFile": "log.json"}}})");
    return qent_execute(dir.path().string().c_str(), (dir / "session.json").c_str());
  }

  // The run's JSON log as it was written, for the failure messages.
  std::string logText() const {
    return fs::exists(dir / "out/log.json") ? qent_test::readText(dir / "out/log.json") : "no log written";
  }

  // The run's JSON log, which Python's json module reads too.
  nlohmann::json log() const {
    const std::string file = dir / "out/log.json";
    EXPECT_EQ(qent_test::outsideReaderComplaint(file, "json"), "");
    return nlohmann::json::parse(qent_test::readText(file));
  }

  // Ephemeris time of a UTC text, with the set's leap seconds.
  double et(const std::string& utc) const {
    furnsh_c(kernels.leapSeconds.c_str());
    double value = 0.0;
    str2et_c(utc.c_str(), &value);
    unload_c(kernels.leapSeconds.c_str());
    return value;
  }

  qent_test::TempDir dir;
  qent_kernels::KernelSet kernels;
};

// A predicted attitude that ends half-way through the day at 1 s steps: the
// Sun's direction in the spacecraft frame is lost at each of the 43,200 steps
// from 12:00:01 to the end, each loss costing the toolkit's error and the
// plan manager's. Each is reported at its first step and once more with the
// count; the log stays at the size of a run without losses (about 130
// records) and the memory stays under the bench's target of 100 MB.
TEST_F(AttitudeRun, AnAttitudeKernelEndingMidPeriodKeepsTheLogBounded) {
  furnsh_c(kernels.leapSeconds.c_str());
  furnsh_c(kernels.spacecraftClock.c_str());
  double begin = 0.0;
  double end = 0.0;
  str2et_c(kDayStart, &begin);
  str2et_c("2031-03-01T12:00:00.5", &end);
  qent_kernels::writeInertialAttitude(dir / "kernels/half.bc", begin - 3600.0, end);
  kclear_c();

  const long before = peakKilobytes();
  ASSERT_EQ(run("half.bc", 1.0, "", ""), 0) << logText();
  const long growth = peakKilobytes() - before;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer's shadow and quarantine are not the library's memory.
  static_cast<void>(growth);
#else
  EXPECT_LT(growth, 100 * 1024);
#endif

  const nlohmann::json records = log();
  EXPECT_LT(records.size(), 300u);
  const std::string lost = "Could not obtain Sun position in SC frame at 2031-03-01T12:00:01 ";
  const std::string repeated = "Repeated at 43200 steps from 2031-03-01T12:00:01Z to 2031-03-02T00:00:00Z: ";
  EXPECT_EQ(countRecords(records, "ERROR", "Could not obtain Sun position"), 1);
  EXPECT_EQ(countRecords(records, "ERROR", lost), 1);
  EXPECT_EQ(countRecords(records, "ERROR", repeated + lost), 1);
  EXPECT_EQ(countRecords(records, "ERROR", "SPICE("), 1);
  EXPECT_EQ(countRecords(records, "ERROR", repeated + "SPICE("), 1);
  EXPECT_EQ(countRecords(records, "ERROR", ""), 4);
  const auto summary = std::find_if(records.begin(), records.end(),
                                    [&](const nlohmann::json& record) { return record["text"] == repeated + lost; });
  ASSERT_NE(summary, records.end());
  EXPECT_EQ((*summary)["time"], "2031-03-02T00:00:00Z");
  EXPECT_EQ((*summary)["module"], "QENT");
}

// The spacecraft kernel of a run covers its period from the first instant:
// loaded by the next run of the same period in place of the predicted
// attitude, it gives the Sun's direction at every step, the first included.
// (The first step's clock time lies 0.625 ticks past a whole tick.)
TEST_F(AttitudeRun, TheKernelOfARunServesTheNextFromItsFirstStep) {
  const std::string filter =
      R"(, "filterStartTime": "2031-03-01T00:00:00", "filterEndTime": "2031-03-01T01:00:00")";
  const std::string kernel =
      R"(, "ckAttitudeFilePath": "sc.bc", "ckConfig": {"ckSclkId": -951, "ckFrameId": -951000, "ckTimeStep": 60})";
  ASSERT_EQ(run("qent_synthetic_attitude.bc", 10.0, filter, kernel), 0) << logText();
  EXPECT_EQ(countRecords(log(), "INFO", "SC CK file: \"sc.bc\" generated"), 1);
  fs::copy_file(dir / "out/sc.bc", dir / "kernels/previous.bc");

  ASSERT_EQ(run("previous.bc", 10.0, filter, ""), 0) << logText();
  const nlohmann::json records = log();
  EXPECT_EQ(countRecords(records, "ERROR", ""), 0) << records.dump(1);
  EXPECT_EQ(countRecords(records, "INFO", "SIMULATION FINISHED"), 1);

  // The toolkit itself answers at the very first and last instants.
  furnsh_c(kernels.metaKernel.c_str());
  furnsh_c((dir / "out/sc.bc").c_str());
  for (const char* utc : {"2031-03-01T00:00:00", "2031-03-01T01:00:00"}) {
    double rotation[3][3];
    pxform_c("J2000", qent_kernels::kSpacecraftFrame, et(utc), rotation);
    EXPECT_FALSE(failed_c()) << utc;
    reset_c();
  }
  kclear_c();
}

// A clock kernel that converts no time (two coefficients where a record has
// three) gives a spacecraft kernel the session cannot produce: its ERRORs
// say why, and the run fails as for an output not written (no earlier
// kernel under the name may stand behind an answer of success), with no
// message of a file that could not be written.
TEST_F(AttitudeRun, AKernelABrokenClockCannotProduceFailsTheRun) {
  std::string clock = qent_test::readText(kernels.spacecraftClock);
  const std::string coefficients = "( 0.0 0.0 1.0 )";
  ASSERT_NE(clock.find(coefficients), std::string::npos);
  clock.replace(clock.find(coefficients), coefficients.size(), "( 0.0 0.0 )");
  qent_test::writeText(kernels.spacecraftClock, clock);
  const std::string kernel =
      R"(, "ckAttitudeFilePath": "sc.bc", "ckConfig": {"ckSclkId": -951, "ckFrameId": -951000, "ckTimeStep": 60})";
  ASSERT_EQ(run("qent_synthetic_attitude.bc", 60.0,
                R"(, "filterStartTime": "2031-03-01T00:00:00", "filterEndTime": "2031-03-01T01:00:00")", kernel),
            -1)
      << logText();
  const nlohmann::json records = log();
  EXPECT_EQ(countRecords(records, "ERROR",
                         "SPICEAttitudeData: Problem converting ephemeris time to SPICE spacecraft clock time: "
                         "SPICE(SIZEOUTOFRANGE)"),
            1)
      << records.dump(1);
  EXPECT_EQ(countRecords(records, "ERROR", "SC CK file: \"sc.bc\" not generated."), 1);
  EXPECT_EQ(countRecords(records, "ERROR", "SPICEAttitudeData: Cannot write the file"), 0) << records.dump(1);
  EXPECT_EQ(countRecords(records, "ERROR", "1 output file(s) could not be written"), 1);
  EXPECT_FALSE(fs::exists(dir / "out/sc.bc"));
  for (const auto& entry : fs::directory_iterator(dir / "out")) {
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
  }
}

// A power CSV file whose solar-array frames the kernels lack is not written,
// and the run says so once, without calling it generated.
TEST_F(AttitudeRun, APowerFileThatWasNotWrittenIsNotReportedGenerated) {
  ASSERT_EQ(run("qent_synthetic_attitude.bc", 60.0,
                R"(, "filterStartTime": "2031-03-01T00:00:00", "filterEndTime": "2031-03-01T01:00:00")",
                R"(, "powerFilePath": "power.csv", "ckConfig": {"ckSaPYFrameId": -951912})"),
            0)
      << logText();
  const nlohmann::json records = log();
  EXPECT_EQ(countRecords(records, "ERROR", "powerFilePath will not be created, "), 1) << records.dump(1);
  EXPECT_EQ(countRecords(records, "INFO", "POWER CSV file"), 0) << records.dump(1);
  EXPECT_FALSE(fs::exists(dir / "out/power.csv"));
}

}  // namespace
