#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRSettings.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "YRK/YRKNG/src/OutputWriters/ExtAppMetaData.h"
#include "YRK/YRKNG/src/OutputWriters/OutputWriterHelper.h"
#include "YRK/YRKNG/src/OutputWriters/OutputWriters.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

typedef std::vector<std::string> Lines;

double dateOf(const char* text) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  double value = 0;
  EXPECT_EQ(YRKCheckIfDateTime(text, &type, &format, &value), 1) << text;
  return value;
}

// A writer that records what the registry asks of it.
class RecordingWriter : public yrkng::IOutputWriter {
 public:
  RecordingWriter(std::string name, bool opens, std::vector<std::string>& log)
      : m_name(std::move(name)), m_opens(opens), m_log(log) {}
  ~RecordingWriter() override { m_log.push_back(m_name + " destroyed"); }
  void init() override { m_log.push_back(m_name + " init"); }
  bool isInitialised() const override { return m_opens; }
  void timeStep() override { m_log.push_back(m_name + " step"); }
  void finish() override { m_log.push_back(m_name + " finish"); }
  void cleanup() override { m_log.push_back(m_name + " cleanup"); }

 private:
  std::string m_name;
  bool m_opens;
  std::vector<std::string>& m_log;
};

TEST(OutputWritersTest, WritersThatDeclineAtInitAreDroppedAndTheOthersKeepTheirOrder) {
  yrkng::OutputWriters::clear();
  std::vector<std::string> log;
  for (const char* name : {"first", "second", "third"})
    yrkng::OutputWriters::add(std::make_unique<RecordingWriter>(name, std::string(name) != "second", log));
  yrkng::OutputWriters::init();
  yrkng::OutputWriters::timeStep();
  yrkng::OutputWriters::finish();
  yrkng::OutputWriters::cleanup();
  EXPECT_EQ(log, Lines({"first init", "second init", "third init", "second destroyed", "first step", "third step",
                        "first finish", "third finish", "first cleanup", "third cleanup"}));
  EXPECT_EQ(yrkng::OutputWriters::size(), 2u);
  yrkng::OutputWriters::clear();
}

// The executor's experiments set by hand: CAM with modes, a module with
// states (DET) and one without (HTR); the mass memory MM; BUS without modes.
class ChangeWritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrkng::OutputWriters::clear();
    for (int& written : CRWriteOutputFile) written = 0;
    CRWriteOutputFile[4] = 1;
    std::snprintf(CRMissionID, sizeof CRMissionID, "%s", "zav");
    massMemory.dataflow = DR_DATAFLOW_MASS_MEMORY;
    label(cam.label, "CAM");
    label(cam.modeLabel, "STANDBY");
    label(detector.label, "DET");
    label(detector.stateLabel, "OFF");
    label(heater.label, "HTR");
    heater.noModuleStates = 1;
    modules = {&detector, &heater};
    cam.modules = modules.data();
    cam.nrOfModules = 2;
    label(mm.label, "MM");
    label(mm.modeLabel, "ON");
    mm.description = &massMemory;
    label(bus.label, "BUS");
    bus.noModes = 1;
    experiments = {&mm, &cam, &bus};
    TEExperiment = experiments.data();
    TENrOfExperiments = 3;
    IRTimelineRefDate = dateOf("01-Jan-2030");
    IRTimelineStartTime = 0;
    IRTimelineEndTime = 86400;
    TEDeltaTime = 60;
    TECurrentDateTime = IRTimelineRefDate;
    OWSetTimeType(0);
    CRGetYRKBooleanSetting(OUTFILES_IN_SUBDIR);  // installs the defaults first
    savedSubdirectory = CRSetting[OUTFILES_IN_SUBDIR].value.boolValue;
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = 0;
    out = dir / "out";
    std::filesystem::create_directory(out);
    OutputWriterSetOutputDir(out.c_str());
  }
  void TearDown() override {
    OutputWriterCleanup();
    yrkngOutputWritersInit = yrkngOutputWritersTimeStep = yrkngOutputWritersFinish = yrkngOutputWritersCleanup = nullptr;
    yrkng::OutputWriters::clear();
    yrkng::YRKNGSingletons::destroy();
    TEExperiment = nullptr;
    TENrOfExperiments = 0;
    TEModeChange = nullptr;
    TENrOfModeChanges = 0;
    CRWriteOutputFile[4] = 0;
    CRMissionID[0] = '\0';
    OWSetTimeType(1);
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = savedSubdirectory;
  }
  static void label(char* field, const char* text) { std::snprintf(field, 40, "%s", text); }
  // One step at `minutes` after the reference date, with its mode changes.
  void step(int minutes, std::vector<TEModeChange_t*> changes = {}) {
    TECurrentDateTime = IRTimelineRefDate + 60.0 * minutes;
    modeChanges = std::move(changes);
    TEModeChange = modeChanges.data();
    TENrOfModeChanges = static_cast<int>(modeChanges.size());
    yrkng::OutputWriters::timeStep();
    TENrOfModeChanges = 0;
  }
  Lines table(const std::string& name) const {
    const std::string text = qent_test::readText(out + "/" + name);
    Lines lines;
    size_t start = text.find("\nCurrent time");
    if (start == std::string::npos) return {text};
    for (size_t at = start + 1, end; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }

  qent_test::TempDir dir;
  std::string out;
  int savedSubdirectory = 0;
  DRExperiment_t massMemory{};
  TEExperiment_t cam{}, mm{}, bus{};
  TEModule_t detector{}, heater{};
  std::vector<TEModule_t*> modules;
  std::vector<TEExperiment_t*> experiments;
  std::vector<TEModeChange_t*> modeChanges;
};

TEST_F(ChangeWritersTest, RowsFollowTheChangesOfTheirExperimentsInBothFiles) {
  yrkng::OutputWriters::registerWriters();
  yrkng::OutputWriters::registerWriters();  // a second set-up of the engine
  EXPECT_EQ(yrkng::OutputWriters::size(), 1u);
  yrkng::OutputWriters::installHooks();
  OutputWriterInitialise();
  ASSERT_EQ(yrkng::OutputWriters::size(), 1u);
  step(0);
  // The executor stores the experiment label as its caller gave it.
  TEModeChange_t imaging{};
  label(imaging.experiment, "cam");
  label(imaging.fromMode, "STANDBY");
  label(imaging.toMode, "IMAGING");
  label(cam.modeLabel, "IMAGING");
  step(1, {&imaging});
  step(2);
  yrkng::OutputWriters::finish();

  const Lines combined = {"Current time,CAM,CAM", "dd-mmm-yyyy_hh:mm:ss,,DET",
                          "01-Jan-2030_00:00:00,STANDBY,OFF", "01-Jan-2030_00:01:00,IMAGING,OFF"};
  EXPECT_EQ(table("mode_ms_changes.out"), combined);
  EXPECT_EQ(table("mode_ms_changes_CAM.out"), combined);
  EXPECT_FALSE(std::filesystem::exists(out + "/mode_ms_changes_BUS.out"));
  EXPECT_FALSE(std::filesystem::exists(out + "/mode_ms_changes_MM.out"));
  const std::string text = qent_test::readText(out + "/mode_ms_changes_CAM.out");
  EXPECT_NE(text.find("#\n# Output Filename: mode_ms_changes_CAM.out\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# File Contents:   Combined modes and module states changes for CAM\n"), std::string::npos);
  // The run's period and step, not the epoch.
  EXPECT_NE(text.find("# Simulation Start Time: 1-January-2030_00:00:00\n"
                      "# Simulation End Time:   2-January-2030_00:00:00\n"
                      "# Simulation Timestep:   60 s\n#\n\nCurrent time"),
            std::string::npos)
      << text;
}

TEST_F(ChangeWritersTest, ARunWithoutSetUpFinishesAndCleansUpWithoutFiles) {
  yrkng::OutputWriters::registerWriters();
  yrkng::OutputWriters::timeStep();
  yrkng::OutputWriters::finish();
  yrkng::OutputWriters::cleanup();
  EXPECT_TRUE(std::filesystem::is_empty(out));
  EXPECT_EQ(yrkng::OutputWriters::size(), 1u);
}

TEST_F(ChangeWritersTest, AnotherMissionOrNoSelectionWritesNothingAndTheWriterComesBackNextSetUp) {
  for (const char* mission : {"ZAVX", ""}) {
    std::snprintf(CRMissionID, sizeof CRMissionID, "%s", mission);
    yrkng::OutputWriters::registerWriters();
    yrkng::OutputWriters::installHooks();
    OutputWriterInitialise();
    EXPECT_EQ(yrkng::OutputWriters::size(), 0u) << mission;
    OutputWriterCleanup();
  }
  std::snprintf(CRMissionID, sizeof CRMissionID, "%s", "ZAV");
  CRWriteOutputFile[4] = 2;
  yrkng::OutputWriters::registerWriters();
  OutputWriterInitialise();
  EXPECT_EQ(yrkng::OutputWriters::size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(out + "/mode_ms_changes.out"));
  EXPECT_FALSE(std::filesystem::exists(out + "/mode_ms_changes_CAM.out"));
  OutputWriterCleanup();

  CRWriteOutputFile[4] = 1;
  yrkng::OutputWriters::registerWriters();
  OutputWriterInitialise();
  EXPECT_EQ(yrkng::OutputWriters::size(), 1u);
  // Written under a temporary name until the cleanup puts it in place.
  EXPECT_FALSE(std::filesystem::exists(out + "/mode_ms_changes_CAM.out"));
  OutputWriterCleanup();
  EXPECT_TRUE(std::filesystem::exists(out + "/mode_ms_changes_CAM.out"));
}

}  // namespace

namespace {

TEST(OutputWriterHelperTest, TextsNumbersAndTheTimeColumn) {
  using yrkng::OutputWriterHelper;
  EXPECT_EQ(OutputWriterHelper::centered("ab", 7), "  ab   ");
  EXPECT_EQ(OutputWriterHelper::centered("abcdef", 4), "abcdef");
  EXPECT_EQ(OutputWriterHelper::truncate("abcdefgh", 5, true), "ab...");
  EXPECT_EQ(OutputWriterHelper::truncate("abcdefgh", 5, false), "abcde");
  EXPECT_EQ(OutputWriterHelper::truncate("abc", 5, true), "abc");
  const int interval = OWGetReportingInterval();
  OWSetReportingInterval(7);
  EXPECT_EQ(OutputWriterHelper::getReportingTimeStep(), 7);
  OWSetReportingInterval(interval);
  EXPECT_EQ(OutputWriterHelper::formatValue(CR_FORMAT_FP, 10, 2, 3.14159), "3.14");
  EXPECT_EQ(OutputWriterHelper::formatValue(CR_FORMAT_EXP_CAP, 12, 3, 31415.9), "3.142E+04");
  for (int& written : CRWriteOutputFile) written = 0;
  CRWriteOutputFile[4] = 2;
  EXPECT_FALSE(OutputWriterHelper::shouldOpenOutFile(4));
  CRWriteOutputFile[4] = 1;
  EXPECT_TRUE(OutputWriterHelper::shouldOpenOutFile(4));
  CRWriteOutputFile[4] = 0;

  struct Case {
    int type, format;
    std::string label, pattern;
  };
  for (const Case& c : std::vector<Case>{{1, 0, "Elapsed time", "sddd_hh:mm:ss"},
                                         {1, 2, "Elapsed time", "ddd_hh:mm:ss"},
                                         {0, 1, "Current time", "yyyy.doyThh:mm:ssZ"},
                                         {0, 0, "Current time", "yy.dddThh:mm:ssZ"},
                                         {0, 2, "Current time", "dd-mmm-yyyy_hh:mm:ss"}}) {
    OWSetTimeType(c.type);
    OWSetTimeFormat(c.format);
    EXPECT_EQ(OutputWriterHelper::getDateTimeLabel(), c.label);
    EXPECT_EQ(OutputWriterHelper::getDateTimePattern(), c.pattern);
  }
  OWSetTimeType(1);
  OWSetTimeFormat(2);
}

}  // namespace
