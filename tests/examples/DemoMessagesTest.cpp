// A planner's mistakes in the demo's files, run one-shot with the screen at
// level WARNING: the ERROR (or FATAL) line printed is all the planner sees, so
// it names the file and the line (or the blocks and their times) itself.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/api/qent_api.h"
#include "tests/examples/DemoFiles.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

struct MistakeCase {
  const char* name;
  const char* file;  // the demo file edited, relative to the demo's folder
  qent_demo::Edit edit;
  // The screen's ERROR line holds this text, with {root} for the demo's folder,
  // {line} for the line of `lineOf` in the edited file, {next} and {previous}
  // for the lines around it.
  const char* expected;
  const char* lineOf;
};

void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

// The number of the first line of the file that holds the text, 0 when none.
int lineOfText(const fs::path& file, const std::string& text) {
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find(text) != std::string::npos) return number;
  }
  return 0;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The ERROR and WARNING lines of a screen, as a planner at level WARNING reads it.
std::vector<std::string> warningScreen(const std::string& printed) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < printed.size()) {
    const std::size_t end = printed.find('\n', start);
    const std::string line = printed.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("[ERROR]", 0) == 0 || line.rfind("[WARNING]", 0) == 0 || line.rfind("[FATAL]", 0) == 0) {
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

class DemoMistake : public ::testing::TestWithParam<MistakeCase> {
protected:
  // Runs the demo with the case's edit at screen level WARNING; what the screen shows.
  std::vector<std::string> runMistake(const MistakeCase& c) {
    qent_demo::prepareDemo(dir.path(), {false, {{"\"stdOutLogLevel\": \"INFO\"", "\"stdOutLogLevel\": \"WARNING\""}}});
    expectedLine = lineOfText(dir / c.file, c.lineOf);
    qent_demo::editFile(dir / c.file, c.edit);
    // A refused session writes its log into the working directory.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    testing::internal::CaptureStdout();
    status = qent_execute(dir.path().string().c_str(), (dir / "session.json").c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    fs::current_path(before);
    return warningScreen(printed);
  }
  std::string expectedText(const MistakeCase& c) const {
    const std::string text = replaced(c.expected, "{root}", dir.path().string());
    const std::string lined = replaced(text, "{line}", std::to_string(expectedLine));
    return replaced(replaced(lined, "{next}", std::to_string(expectedLine + 1)), "{previous}",
                    std::to_string(expectedLine - 1));
  }

  qent_test::TempDir dir;
  int expectedLine = 0;
  int status = 0;
};

TEST_P(DemoMistake, TheErrorLineNamesItsPlace) {
  const MistakeCase& c = GetParam();
  const std::vector<std::string> screen = runMistake(c);
  EXPECT_EQ(status, -1);
  ASSERT_GT(expectedLine, 0) << c.lineOf;
  const std::string expected = qent_test::eitherSeparator(expectedText(c));
  bool found = false;
  for (const std::string& line : screen) {
    const bool refusal = line.rfind("[ERROR]", 0) == 0 || line.rfind("[FATAL]", 0) == 0;
    found = found || (refusal && qent_test::eitherSeparator(line).find(expected) != std::string::npos);
  }
  EXPECT_TRUE(found) << expected << "\n" << ::testing::PrintToString(screen);
}

const MistakeCase kMistakes[] = {
    {"UndefinedModeOfTheTimeline", "instrument/plan.itl", {"00:20:00 CAM * CAM_ON", "00:20:00 CAM SURVEY"},
     "Undefined mode SURVEY for experiment CAM (in file {root}/attitude/../instrument/plan.itl at line {line})",
     "00:20:00 CAM * CAM_ON"},
    {"MidnightAsTwentyFourHours", "instrument/plan.itl", {"End_time: 06:00:00", "End_time: 24:00:00"},
     "Invalid time value 24:00:00 (a time is hh:mm:ss with hours 00 to 23, or D_hh:mm:ss with days (1_00:00:00 is "
     "midnight at the end of the first day), or a date such as 02-Mar-2031 or 02-Mar-2031_00:00:00) (in file "
     "{root}/attitude/../instrument/plan.itl at line {line})",
     "End_time:"},
    {"UnknownModeOfAnUpdate", "instrument/instrument.edf", {"Update_at_start: MODE ON", "Update_at_start: MODE SCIENC"},
     "DescriptionReader: Unknown mode SCIENC (in file {root}/attitude/../instrument/instrument.edf at line {line})",
     "Update_at_start: MODE ON"},
    {"DataStoreIdTwice", "instrument/instrument.edf",
     {"  Nr_of_data_stores: 1\n  Data_store: CAM 500 [Mbytes] -1 [bytes] 5 1\n",
      "  Nr_of_data_stores: 2\n  Data_store: CAM 500 [Mbytes] -1 [bytes] 5 1\n"
      "  Data_store: SPARE [SHARED] 100 [Mbytes] -1 [bytes] 5 1\n"},
     "Data store ID 1 multiple defined (data store SPARE in file {root}/attitude/../instrument/instrument.edf at "
     "line {next}, data store CAM in file {root}/attitude/../instrument/instrument.edf at line {line})",
     "Data_store: CAM 500"},
    {"GlobalActionTooLong", "instrument/instrument.edf", {"Action: CAM_OFF ", "Action: CAM_STOPS "},
     "Invalid global action CAM_STOPS in exp CAM (in file {root}/attitude/../instrument/instrument.edf at line {line}; "
     "a global identifier has at most 8 letters, digits or underscores)",
     "Action: CAM_OFF "},
    {"DataWithoutAFileOpen", "instrument/plan.itl", {"00:20:00 SSMM * OPEN_IMG(FNAME=\"MARS_001\")\n", ""},
     "Datarate outside a file at '1-March-2031_00:20:00' for datastore: CAM (data of experiment CAM in mode ON: no "
     "file of the store is open; open one before the data start) (in file {root}/attitude/../instrument/plan.itl at "
     "line {previous})",
     "00:20:00 CAM * CAM_ON"},
    // The second imaging without its file: the line named is the one that
    // switched the camera on again (line 19 once the OPEN above it is gone),
    // not the first imaging's.
    {"SecondImagingWithoutAFileOpen", "instrument/plan.itl", {"02:10:00 SSMM * OPEN_IMG(FNAME=\"MARS_002\")\n", ""},
     "Datarate outside a file at '1-March-2031_02:10:00' for datastore: CAM (data of experiment CAM in mode ON: no "
     "file of the store is open; open one before the data start) (in file {root}/attitude/../instrument/plan.itl at "
     "line 19)",
     "02:10:00 CAM * CAM_ON"},
    {"EventTimeOfSixtyMinutes", "instrument/eclipses.evf", {"01:28:00   UMBRA_END", "01:60:00   UMBRA_END"},
     "Invalid time value 01:60:00 (a time is hh:mm:ss with hours 00 to 23, or D_hh:mm:ss with days (1_00:00:00 is "
     "midnight at the end of the first day), or a date such as 02-Mar-2031 or 02-Mar-2031_00:00:00, the seconds "
     "with up to three decimals (00:50:00.250)) (in file eclipses.evf at line 9)",
     "01:28:00   UMBRA_END"},
    {"OverlappingPointingBlocks", "attitude/ptr.xml",
     {"<startTime>2031-03-01T02:00:00</startTime>", "<startTime>2031-03-01T01:00:00</startTime>"},
     "Invalid pointing block time range: block [2031-03-01T01:00:00 - 2031-03-01T03:30:00] at line {previous} of file "
     "{root}/attitude/ptr.xml, after the block [2031-03-01T00:00:00 - 2031-03-01T01:30:00] at line 13 of file "
     "{root}/attitude/ptr.xml",
     "<startTime>2031-03-01T02:00:00</startTime>"},
    {"FilterTimeWithABlank", "session.json", {"\"outputTimeStep\": 60", "\"outputTimeStep\": 60, \"filterStartTime\": \"2031-03-01 01:00:00\""},
     "filterStartTime wrong date format: \"2031-03-01 01:00:00\" (expected YYYY-MM-DDThh:mm:ss, optionally followed "
     "by .mmm with three digits and by Z, years 1950 to 2049)",
     "\"outputTimeStep\": 60"},
    // A duration written as a clock time: the description reader's value check.
    {"DurationAsAClockTime", "instrument/instrument.edf",
     {"    Update_at_start: MODE ON\n", "    Update_at_start: MODE ON\n    Duration: 00:10:00\n"},
     "DescriptionReader: Invalid real value 00:10:00 (in file {root}/attitude/../instrument/instrument.edf at line "
     "{next})",
     "    Update_at_start: MODE ON"},
    // Named by its path, as every other place of the description is.
    {"NegativeDuration", "instrument/instrument.edf",
     {"    Update_at_start: MODE ON\n", "    Update_at_start: MODE ON\n    Duration: -600\n"},
     "DescriptionReader: Duration -600 shall not be a negative value (in file "
     "{root}/attitude/../instrument/instrument.edf at line {next})",
     "    Update_at_start: MODE ON"},
    {"UpdateAtTheEndOfAnAction", "instrument/instrument.edf",
     {"    Update_at_start: MODE ON\n", "    Update_at_start: MODE ON\n    Update_at_end: MODE OFF\n"},
     "DescriptionReader: Unknown keyword Update_at_end found (in file {root}/attitude/../instrument/instrument.edf at "
     "line {next})",
     "    Update_at_start: MODE ON"},
    // One experiment more than the count: the surplus Experiment: line.
    {"OneExperimentMoreThanCounted", "instrument/instrument.edf", {"Nr_of_experiments: 4", "Nr_of_experiments: 3"},
     "DescriptionReader: Too many instances in section Experiment (in file "
     "{root}/attitude/../instrument/instrument.edf at line {line})",
     "Experiment: SCI_SEGMENT"},
    // One experiment fewer than the count: both counts and the counter's line.
    {"OneExperimentFewerThanCounted", "instrument/instrument.edf", {"Nr_of_experiments: 4", "Nr_of_experiments: 5"},
     "DescriptionReader: Not enough instances in section Experiment: 5 counted, 4 found (in file "
     "{root}/attitude/../instrument/instrument.edf at line {line})",
     "Nr_of_experiments: 4"},
    // The run's end names the file that stopped it.
    {"DescriptionFileThatStopsTheRun", "instrument/instrument.edf", {"Nr_of_experiments: 4", "Nr_of_experiments: 3"},
     "Invalid YRK experiment description reader file \"instrument.edf\" in \"{root}/attitude/../instrument\" can "
     "not be loaded",
     "Nr_of_experiments: 4"},
    // A finding of the description's check names the record it checks.
    {"UnknownModuleStateOfAMode", "instrument/instrument.edf", {"Module_states: DET ON", "Module_states: DET SCAN"},
     "DescriptionReader: Unknown MS SCAN in module DET (mode ON of experiment CAM in file "
     "{root}/attitude/../instrument/instrument.edf at line {next})",
     "  Mode: ON \"Observing\""},
    {"ChargeEfficiencyAboveOne", "instrument/yrk.cfg",
     {"Power_model: BATTERY_CHARGE_EFF 0.9", "Power_model: BATTERY_CHARGE_EFF 1.5"},
     "ConfigReader: Invalid battery charge efficiency 1.5, maximum value allowed is 1 (in file yrk.cfg at line {line})",
     "Power_model: BATTERY_CHARGE_EFF 0.9"},
    {"UnknownConfigurationKeyword", "instrument/yrk.cfg", {"Output_files: POWER_AVG", "Output_file: POWER_AVG"},
     "ConfigReader: Unknown keyword Output_file found (in file yrk.cfg at line {line})",
     "Output_files: POWER_AVG"},
    // Checked against the description once both are read: the Resource line.
    {"ResourceOfAModuleNotAnExperiment", "instrument/yrk.cfg",
     {"Resource: PM_SA_CELL_EFFICIENCY 0.3\n", "Resource: PM_SA_CELL_EFFICIENCY 0.3\nResource: DOWNLINK_RATE TX 10\n"},
     "ConfigReader: Invalid experiment item TX for resource DOWNLINK_RATE (resource DOWNLINK_RATE in file yrk.cfg at "
     "line {next})",
     "Resource: PM_SA_CELL_EFFICIENCY 0.3"},
    // The place stands on the first line, before the list of the keywords.
    {"UnknownObservationKeyword", "instrument/observations.def",
     {"Experiment: SCI_SEGMENT\n", "Experiment: SCI_SEGMENT\nNonsense: here\n"},
     "Invalid keyword found: Nonsense: here (in file observations.def at line {next})",
     "Experiment: SCI_SEGMENT"},
    {"UnknownEventState", "instrument/events.def", {"CONTINUOUS INACTIVE\n311", "CONTINUOUS ASLEEP\n311"},
     "EventHandler: Invalid default initial event state (in file events.def at line {line})",
     "310   UMBRA"},
    {"MissingDescriptionFile", "session.json", {"\"edfFileName\": \"instrument.edf\"", "\"edfFileName\": \"instruments.edf\""},
     "Wrong configuration: \"edfFileName\" at \"modellingConfiguration\" doesn't exist: the file it names, "
     "\"{root}/attitude/../instrument/instruments.edf\", does not exist",
     "\"edfFileName\""},
};

INSTANTIATE_TEST_SUITE_P(PlannerMistakes, DemoMistake, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<MistakeCase>& mistake) { return std::string(mistake.param.name); });

// A refused session has no log file of its own: the screen says where its log went.
TEST_F(DemoMistake, ARefusedSessionSaysWhereItsLogWent) {
  const std::vector<std::string> screen =
      runMistake({"", "session.json", {"\"timeStep\": 10", "\"timeStep\": 10, \"filterEndTime\": \"tomorrow\""}, "", "\"timeStep\""});
  EXPECT_EQ(status, -1);
  const std::string note = "[WARNING] <QENT>                      The log of this run is written to \"" +
                           (dir / "qent_crash.json") + "\", the session's log file is not used";
  EXPECT_NE(std::find(screen.begin(), screen.end(), note), screen.end()) << ::testing::PrintToString(screen);
  EXPECT_TRUE(fs::is_regular_file(dir / "qent_crash.json"));
  EXPECT_FALSE(fs::exists(dir / "output/demo_log.json"));
}

// The demo in a folder "plan;v2": the experiment engine would take the ';'
// for the separator of its folder lists and look for the demo's files in
// "plan" and "v2". The session is refused before the run, naming the folder
// and why, and the run writes nothing, neither in its output folder nor in a
// folder "plan" beside it.
TEST(DemoInAFolderWithASemicolon, IsRefusedBeforeTheRunNamingTheFolder) {
  qent_test::TempDir outer;
  const fs::path root = outer.path() / "plan;v2";
  fs::create_directory(root);
  qent_demo::prepareDemo(root, {false, {{"\"stdOutLogLevel\": \"INFO\"", "\"stdOutLogLevel\": \"WARNING\""}}});
  const fs::path before = fs::current_path();
  fs::current_path(outer.path());
  testing::internal::CaptureStdout();
  const int status = qent_execute(root.string().c_str(), (root / "session.json").string().c_str());
  const std::string printed = testing::internal::GetCapturedStdout();
  fs::current_path(before);
  EXPECT_EQ(status, -1);
  const std::string refusal = "Wrong configuration: the folder \"" + (root / "instrument").string() +
                              "\" of \"unitFileName\" at \"instrumentSimulationConfiguration\" holds a ';', which "
                              "the experiment engine takes for the separator of a folder list: rename the folder";
  EXPECT_NE(qent_test::eitherSeparator(printed).find(qent_test::eitherSeparator(refusal)), std::string::npos) << printed;
  // The engine was not started: no message of its loaders.
  EXPECT_EQ(printed.find("Invalid YRK units definition file"), std::string::npos) << printed;
  EXPECT_EQ(qent_test::folderNames((root / "output").string()), std::vector<std::string>{"kernels"});
  EXPECT_EQ(qent_test::folderNames(outer.path().string()), (std::vector<std::string>{"plan;v2", "qent_crash.json"}));
}

}  // namespace
