/*
 * Fills the timeline executor's global tables by hand, runs the output writer over them and checks
 * the text of its reports. The tables point into members of the fixtures, so a teardown has to
 * clear them before the fixture is destroyed. The final states are compared with a stored text and
 * also fed back through the input reader, whose initial-state records must describe the same
 * state. The observation and pointing reports add their own records on top of that state. In both
 * cases the report flags and the output directory are set before the writer is initialised, and
 * the files are read after its cleanup.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportFiles.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "tests/YRK/support/ReaderFixture.h"
#include "tests/support/TextFiles.h"

namespace {

// Index into CRWriteOutputFile of the flag that selects final_states.out.
constexpr int kFinalStates = 21;
// Also installed as TEBytesPerMegaByte, so a file of 2 * kMB bytes is expected back with size 2.
constexpr double kMB = 1048576.0;

// Stand behind the power model hooks, which are plain function pointers and so cannot take a
// lambda with captures. The 42.5 returns after the round trip as "PM 1 42.5".
double batteryDoD() { return 42.5; }
int yes() { return 1; }

// The array size is deduced from the argument, so this accepts real arrays only, not pointers.
// Text that does not fit is cut and still terminated.
template <size_t N>
void copyLabel(char (&target)[N], const char* text) {
  std::snprintf(target, N, "%s", text);
}

// The executor's state at the end of a run of the input reader's fixture
// description (the camera CAM and the mass memory MM with the stores SCI and
// HKS), built from the description records; "final_states.out" is written
// from it and read back through the input reader.
class FinalStatesTest : public yrk_test::ReaderFixture {
 protected:
  void SetUp() override {
    // writeFinalStates turns each message it finds into a failure, so messages left by an earlier
    // test have to go first.
    OWClearMessages();
    CRGetYRKBooleanSetting(WRITE_FILES_HEADERS);  // installs the defaults first
    savedHeaders = CRSetting[WRITE_FILES_HEADERS].value.boolValue;
    savedSubdir = CRSetting[OUTFILES_IN_SUBDIR].value.boolValue;
    CRSetting[WRITE_FILES_HEADERS].value.boolValue = 1;
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = 0;
    YRKUnitUtilsCleanup();
    YRKUnitsSetBaseDir(qent_test::fixturePath("YRK/itl").c_str());
    YRKUnitUtilsInitialise();
    CRSetting[MTL_CMD_IS_GLOBAL].value.boolValue = 1;
    CRSetting[SEQUENCE_IS_GLOBAL].value.boolValue = 1;
    DescriptionReaderSetBaseDir(qent_test::fixturePath("YRK/itl").c_str());
    DescriptionReaderSetFileName("instruments.edf");
    // The state is built from description records, so the description must be read before
    // buildState. Warnings are accepted; anything worse ends SetUp, and the test body is then not
    // run.
    ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << allLines();
    // The times in the state count in seconds from this date. readBack writes the same date as
    // Ref_date, otherwise the creation and closing times would come back shifted.
    IRTimelineRefDate = timeOf("16-December-2026");
    OWSetTimeType(1);
    yrkng_PowerModel_isAvailable = yes;
    yrkng_PowerModel_hasBattery = yes;
    yrkng_PowerModel_getBatteryDoD = batteryDoD;
    buildState();
  }
  void TearDown() override {
    OutputWriterCleanup();
    InputReaderCleanup();
    DescriptionReaderCleanup();
    CRSetting[WRITE_FILES_HEADERS].value.boolValue = savedHeaders;
    CRSetting[OUTFILES_IN_SUBDIR].value.boolValue = savedSubdir;
    yrkng_PowerModel_isAvailable = nullptr;
    yrkng_PowerModel_hasBattery = nullptr;
    yrkng_PowerModel_getBatteryDoD = nullptr;
    // The read-back test points CROutputFormat at an array local to its body, which no longer
    // exists once the teardown runs.
    CRNrOfOutputFormats = 0;
    CROutputFormat = nullptr;
    // The counts go to zero along with the pointers, so that code run by later tests finds empty
    // tables instead of members of a destroyed fixture.
    TENrOfExperiments = TENrOfStateParams = TENrOfPIDs = 0;
    TEExperiment = nullptr;
    TEStateParam = nullptr;
    TEPID = nullptr;
    TEBytesPerMegaByte = 0;
  }

  // Each record is first reset to its zero value and then given only the fields that matter to the
  // reports. The lists of pointers are what the executor globals refer to, so records and lists
  // must both be members and not locals.
  void buildState() {
    DRExperiment_t* cam = DRGetExperimentL("CAM");
    DRExperiment_t* mm = DRGetExperimentL("MM");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(mm, nullptr);
    TEBytesPerMegaByte = kMB;
    camera = TEExperiment_t{};
    copyLabel(camera.label, "CAM");
    camera.description = cam;
    camera.mode = cam->mode[1];  // SCIENCE, not the first mode
    copyLabel(camera.modeLabel, "SCIENCE");
    camera.nominalPID = 100;
    camera.resources.value[TE_RES_MEMORY] = 2.5;
    camera.resources.value[TE_RES_ACCUMULATED] = 1.25;
    for (int m = 0; m < 2; ++m) {
      modules[m] = TEModule_t{};
      copyLabel(modules[m].label, cam->module[m]->label);
      modules[m].description = cam->module[m];
      modules[m].nominalPID = -1;
    }
    // The two modules test opposite cases. DET has left its first state and is expected back as
    // "MS CAM DET ON"; HEATER is still in its first state and no line is expected for it.
    modules[0].state = cam->module[0]->moduleState[1];  // DET ON
    copyLabel(modules[0].stateLabel, "ON");
    modules[1].state = cam->module[1]->moduleState[0];  // HEATER IDLE, its first state
    copyLabel(modules[1].stateLabel, "IDLE");
    moduleList[0] = &modules[0];
    moduleList[1] = &modules[1];
    camera.nrOfModules = 2;
    camera.modules = moduleList;

    memory = TEExperiment_t{};
    copyLabel(memory.label, "MM");
    memory.description = mm;
    memory.noModes = 1;
    memory.nominalPID = -1;
    // Both stores get a priority and both priorities are expected back. Only SCI, the first, is
    // given contents below, so only SCI has a store line in the expected list.
    for (int s = 0; s < 2; ++s) {
      stores[s] = TEDataStore_t{};
      stores[s].description = mm->dataStore[s];
      stores[s].priority = s == 0 ? 3 : 5;
      stores[s].elapsedTimeParam = -1;
      stores[s].fileSizeParam = -1;
      storeList[s] = &stores[s];
    }
    stores[0].resources.value[TE_RES_MEMORY] = 4.5;
    stores[0].resources.value[TE_RES_ACCUMULATED] = 1.5;
    // Created at the reference time itself, closed ten minutes later.
    file = TEFile_t{};
    copyLabel(file.name, "IMG_0001");
    // Expected back as "2 0 0 600 0 0 0": size 2 and a second size of 0, created at 0, closed at
    // 600, and three further times of 0, the downlink start of 900 not among them.
    file.size = 2 * kMB;
    file.openTime = 0;
    file.closeTime = 600;
    file.downlinkStartTime = 900;  // nothing downlinked yet: not shown
    stores[0].filesHead = &file;
    memory.nrOfDataStores = 2;
    memory.dataStores = storeList;
    // The 7.5 is the data volume expected back in "FTS 2 7.5".
    fts = TEFTS_t{1, 1, 7.5, 10};
    ftsList[0] = &fts;
    memory.nrOfFTSs = 1;
    memory.ftsRecords = ftsList;
    experimentList[0] = &camera;
    experimentList[1] = &memory;
    TENrOfExperiments = 2;
    TEExperiment = experimentList;

    temperature = TEStateParam_t{};
    copyLabel(temperature.experimentName, "CAM");
    copyLabel(temperature.parameterName, "TEMP");
    // The type has to agree with the member filled in, here realValue, which is also the one
    // initialStates prints.
    temperature.value.valueType = DR_VALUE_REAL;
    temperature.value.realValue = 25;
    stateParamList[0] = &temperature;
    TENrOfStateParams = 1;
    TEStateParam = stateParamList;

    pid = TEPID_t{};
    pid.pid = 100;
    // Index of the camera in experimentList. The PID equals the camera's nominalPID, and the two
    // facts come back separately, as "expPID CAM 100" and "routing CAM 100 1 1".
    pid.experiment = 0;
    pid.enabled = 1;
    pid.dataStoreId = 1;
    pidList[0] = &pid;
    TENrOfPIDs = 1;
    TEPID = pidList;
  }

  // The initial-state records the input reader holds.
  static std::vector<std::string> initialStates() {
    // Turns each record into one line, kind by kind in a fixed order, so that a single vector
    // comparison catches a missing, surplus, changed or misplaced record. It reads the input
    // reader's globals and must therefore run after readBack and before the teardown.
    std::vector<std::string> lines;
    char text[400];
    for (int i = 0; i < IRGetNrOfInitModes(); ++i)
      lines.push_back(std::string("mode ") + IRGetInitMode(i)->experiment + " " + IRGetInitMode(i)->mode);
    for (int i = 0; i < IRGetNrOfInitMSs(); ++i)
      lines.push_back(std::string("MS ") + IRGetInitMS(i)->experiment + " " + IRGetInitMS(i)->module + " " +
                      IRGetInitMS(i)->moduleState);
    for (int i = 0; i < IRGetNrOfInitMemories(); ++i) {
      std::snprintf(text, sizeof text, "memory %s %g %g", IRGetInitMemory(i)->experiment, IRGetInitMemory(i)->localMemory,
                    IRGetInitMemory(i)->accumulatedData);
      lines.push_back(text);
    }
    for (int i = 0; i < IRGetNrOfInitDataStores(); ++i) {
      const IRInitDataStore_t* s = IRGetInitDataStore(i);
      std::snprintf(text, sizeof text, "store %s %s %g %g", s->experiment, s->dataStore, s->localMemory, s->accumulatedData);
      lines.push_back(text);
    }
    for (int i = 0; i < IRGetNrOfInitPowerModelParams(); ++i) {
      std::snprintf(text, sizeof text, "PM %d %g", IRGetInitPowerModelParam(i)->parameterId,
                    IRGetInitPowerModelParam(i)->value);
      lines.push_back(text);
    }
    // Prints the real value without looking at the type, so a parameter added to the state has to
    // be a real one, as TEMP is.
    for (int i = 0; i < IRGetNrOfInitSP(); ++i) {
      std::snprintf(text, sizeof text, "SP %s %s %g", IRGetInitSP(i)->experiment, IRGetInitSP(i)->parameter,
                    IRGetInitSP(i)->value->value->realValue);
      lines.push_back(text);
    }
    for (int i = 0; i < IRGetNrOfInitDSpriorities(); ++i) {
      std::snprintf(text, sizeof text, "priority %s %s %d", IRGetInitDSpriority(i)->experiment,
                    IRGetInitDSpriority(i)->dataStore, IRGetInitDSpriority(i)->priority);
      lines.push_back(text);
    }
    for (int i = 0; i < IRGetNrOfInitDsFiles(); ++i) {
      const IRInitDsFile_t* f = IRGetInitDsFile(i);
      // Creation and closing are absolute times and are shown relative to the reference date. The
      // last three are printed as stored, because subtracting the date would turn an unset 0 into
      // a large negative number.
      std::snprintf(text, sizeof text, "file %s %s %s %g %g %.0f %.0f %.0f %.0f %.0f", f->dataStore, f->experiment, f->file,
                    f->size, f->secondSize, f->creationTime - IRTimelineRefDate, f->closingTime - IRTimelineRefDate,
                    f->time3, f->time4, f->time5);
      lines.push_back(text);
    }
    for (int i = 0; i < IRGetNrOfInitFTSdatavolumes(); ++i) {
      std::snprintf(text, sizeof text, "FTS %d %g", IRGetInitFTSdatavolume(i)->id, IRGetInitFTSdatavolume(i)->dataVolume);
      lines.push_back(text);
    }
    for (int i = 0; i < IRGetNrOfInitExpPID(); ++i)
      lines.push_back("expPID " + std::string(IRGetInitExpPID(i)->experiment) + " " + std::to_string(IRGetInitExpPID(i)->pid));
    for (int i = 0; i < IRGetNrOfInitPIDrouting(); ++i) {
      std::snprintf(text, sizeof text, "routing %s %d %d %d", IRGetInitPIDrouting(i)->experiment, IRGetInitPIDrouting(i)->pid,
                    IRGetInitPIDrouting(i)->pidState, IRGetInitPIDrouting(i)->dataStore);
      lines.push_back(text);
    }
    return lines;
  }

  void writeFinalStates() {
    // Clears the other flags first, so that the final states are the one report selected.
    for (int& written : CRWriteOutputFile) written = 0;
    CRWriteOutputFile[kFinalStates] = 1;
    OutputWriterSetOutputDir(dir.path().string().c_str());
    OutputWriterInitialise();
    OutputWriterFinish();
    OutputWriterCleanup();
    // Messages are still available after the cleanup. Each becomes a failure of its own without
    // stopping the test, so all of them are shown.
    for (int i = 0; i < OWGetNrOfMessages(); ++i) ADD_FAILURE() << OWGetMessage(i);
  }

  // Reads a timeline that includes the written file, the way the facade does.
  int readBack() {
    // The timeline names the written file without a path, so it is put into the output directory,
    // which then serves as the reader's base directory. It sets no states itself: what the reader
    // holds afterwards comes from the included file.
    write("next.itl", "Version: 1\nRef_date: 16-Dec-2026\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n"
                      "Include_file: \"final_states.out\"\n");
    // Starts from an empty reader, so that the records compared come from this read alone. Name,
    // input type and base directory all have to be in place before InputReaderReadFiles, whose
    // result is a severity for the caller to judge.
    InputReaderCleanup();
    InputReaderSetInputType(0, 0, 0);
    InputReaderInitialise();
    InputReaderSetTimelineName("next.itl");
    InputReaderSetInputType(1, 0, 0);
    InputReaderSetBaseDir(dir.path().string().c_str());
    return InputReaderReadFiles();
  }

  int savedHeaders = 0;
  int savedSubdir = 0;
  TEExperiment_t camera{}, memory{};
  TEExperiment_t* experimentList[2] = {};
  TEModule_t modules[2] = {};
  TEModule_t* moduleList[2] = {};
  TEDataStore_t stores[2] = {};
  TEDataStore_t* storeList[2] = {};
  TEFile_t file{};
  TEFTS_t fts{};
  TEFTS_t* ftsList[1] = {};
  TEStateParam_t temperature{};
  TEStateParam_t* stateParamList[1] = {};
  TEPID_t pid{};
  TEPID_t* pidList[1] = {};
};

TEST_F(FinalStatesTest, WrittenFileMatchesTheExpectedSections) {
  writeFinalStates();
  const std::string text = qent_test::readText(dir / "final_states.out");
  // The comparison starts at the first section, which leaves out whatever the file header holds.
  // If that heading is missing, find returns npos and substr throws, so the test fails instead of
  // comparing nothing.
  const std::string sections = text.substr(text.find("# Final Mode Settings"));
  EXPECT_EQ(sections, qent_test::readText(qent_test::fixturePath("YRK/output_writer/final_states.out")));
}

// What the next planning period reads is the state this one ended in: the
// file created at the reference time keeps its creation date, and the depth
// of discharge is read back as the percentage it is, whatever the power unit.
TEST_F(FinalStatesTest, ReadBackThroughTheInputReaderGivesTheFinalState) {
  // Scales power by 0.001. Were the factor applied to the depth of discharge as well, 42.5 would
  // come back as 0.0425.
  CROutputFormat_t kiloWatts{CR_OUTPUT_POWER, CR_LEVEL_TOTAL, "", "", "kW", 0.001, CR_FORMAT_FP, 10, 3, ""};
  CROutputFormat_t* formats[] = {&kiloWatts};
  CROutputFormat = formats;
  CRNrOfOutputFormats = 1;
  writeFinalStates();
  // Does not stop the test, so after a bad read the comparison below still shows which records are
  // wrong.
  EXPECT_LE(readBack(), YRK_SEVERITY_WARNING) << allLines();
  // What is absent is checked too: MM has neither a mode line nor a memory line, and its empty
  // store HKS appears only with its priority.
  const std::vector<std::string> expected = {
      "mode CAM SCIENCE",
      "MS CAM DET ON",
      "memory CAM 2.5 1.25",
      "store MM SCI 4.5 1.5",
      "PM 1 42.5",
      "SP CAM TEMP 25",
      "priority MM SCI 3",
      "priority MM HKS 5",
      "file SCI MM IMG_0001 2 0 0 600 0 0 0",
      "FTS 2 7.5",
      "expPID CAM 100",
      "routing CAM 100 1 1",
  };
  EXPECT_EQ(initialStates(), expected) << qent_test::readText(dir / "final_states.out");
}

// Observations and pointing requests of the run: three observation
// instances (two IDs differing only in letter case make one group), two
// requests of the camera (one without group tag) and one of the operations
// centre.
class ObservationReportsTest : public FinalStatesTest {
 protected:
  void SetUp() override {
    // Comes first because the base fills the experiment table, from which CAM gets its column, and
    // sets the reference date. It also switches the file headers on, which is undone below.
    FinalStatesTest::SetUp();
    CRGetYRKBooleanSetting(OBS_ID_USE_ABS_TIME);
    savedAbsolute = CRSetting[OBS_ID_USE_ABS_TIME].value.boolValue;
    // The first two last 3600 and 1800 seconds, so their common group totals 01:30:00. CAL starts
    // at 90000 seconds, one day and one hour after the reference date, and so falls on day 351
    // instead of 350.
    observations[0] = {"OBS_A", 0, 1, 3600, 0, 1, 0};
    observations[1] = {"obs_a", 7200, 1, 1800, 0, 0, -1};
    observations[2] = {"CAL", 90000, 1, 60, 0, 1, 1};
    for (int i = 0; i < 3; ++i) observationList[i] = &observations[i];
    TENrOfObservationIDs = 3;
    TEObservationID = observationList;
    const char* requesters[3] = {"CAM", "CAM", nullptr};
    const char* tags[3] = {"SCAN", "", "SCAN"};
    for (int i = 0; i < 3; ++i) {
      definitions[i] = IRPointingDef_t{};
      definitions[i].experimentGiven = requesters[i] != nullptr;
      // The field is not const, but the text is a string literal and must only be read.
      definitions[i].experiment = const_cast<char*>(requesters[i]);
      definitions[i].request.groupTagGiven = tags[i][0] != '\0';
      copyLabel(definitions[i].request.groupTag, tags[i]);
      entries[i] = IRTimelineEntry_s{};
      entries[i].entryKind = 1;
      entries[i].pointingDef = &definitions[i];
      entryList[i] = &entries[i];
      // Points at the request inside the definition, not at a copy, so both lists describe the
      // same request under the same index.
      requestList[i] = &definitions[i].request;
      // Starts at 0, 600 and 1200 seconds with durations of 300, 600 and 900. The durations all
      // differ, so a request counted under the wrong tag or requester changes a total.
      pointings[i] = {i, 600.0 * i, 1, 300.0 * (i + 1)};
      pointingList[i] = &pointings[i];
    }
    IRNrOfPointingRequests = 3;
    IRPointingRequest = entryList;
    IRNrOfPTRRequests = 3;
    IRPTRRequest = requestList;
    TENrOfPointingRequests = 3;
    TEPointingRequest = pointingList;
    for (int& written : CRWriteOutputFile) written = 0;
    for (int id : {22, 23, 24, 25}) CRWriteOutputFile[id] = 1;
    // Without headers a report consists of its tables alone, so the tests can compare the whole
    // text.
    CRSetting[WRITE_FILES_HEADERS].value.boolValue = 0;
  }
  // Clears what this class added and leaves the rest to the base teardown, which has to run last
  // as it cleans up the readers.
  void TearDown() override {
    CRSetting[OBS_ID_USE_ABS_TIME].value.boolValue = savedAbsolute;
    TENrOfObservationIDs = TENrOfPointingRequests = 0;
    TEObservationID = nullptr;
    TEPointingRequest = nullptr;
    IRNrOfPointingRequests = IRNrOfPTRRequests = 0;
    IRPointingRequest = nullptr;
    IRPTRRequest = nullptr;
    FinalStatesTest::TearDown();
  }
  // One run writes all the selected reports and the text of one is returned. The others can then
  // be read straight from the directory, so the tests call this once, after changing settings.
  std::string report(const char* name) {
    OutputWriterSetOutputDir(dir.path().string().c_str());
    OutputWriterInitialise();
    OutputWriterFinish();
    OutputWriterCleanup();
    return qent_test::readText(dir / name);
  }
  int savedAbsolute = 0;
  TEObservationID_t observations[3] = {};
  TEObservationID_t* observationList[3] = {};
  IRPointingDef_t definitions[3] = {};
  IRTimelineEntry_s entries[3] = {};
  IRTimelineEntry_s* entryList[3] = {};
  PTRRequest_t* requestList[3] = {};
  TEPointingRecord_t pointings[3] = {};
  TEPointingRecord_t* pointingList[3] = {};
};

TEST_F(ObservationReportsTest, SummaryCountsPerIdWithoutAbsoluteTimes) {
  // Changed after SetUp and before the run; the teardown restores the saved value.
  CRSetting[OBS_ID_USE_ABS_TIME].value.boolValue = 0;
  // MM ran no observation: no column.
  EXPECT_EQ(report("obs_summary.out"),
            "Observation ID      Total       CAM\n"
            "-----------------------------------\n"
            "CAL                     1         1\n"
            "OBS_A                   2         2\n");
  // The details keep each ID in its own spelling and in order of time. The summary above merges
  // OBS_A and obs_a under the first spelling and lists CAL first although it ran last.
  EXPECT_EQ(qent_test::readText(dir / "obs_details.out"),
            "MTP   Orbit   DOY   Experiment        Observation ID \n" + std::string(53, '-') +
                "\n"
                "---   -----   350   CAM               OBS_A          \n"
                "---   -----   350   CAM               obs_a          \n"
                "---   -----   351   CAM               CAL            \n");
}

TEST_F(ObservationReportsTest, SummaryWithDurationsAndDetailsWithAbsoluteTimes) {
  CRSetting[OBS_ID_USE_ABS_TIME].value.boolValue = 1;
  // 45 dashes: 30 for the ID and the total, then 15 for CAM, the one experiment with a column.
  const std::string rule = std::string(15 + 3 + 12 + 15, '-');
  EXPECT_EQ(report("obs_summary.out"),
            "Instance count:\n\n"
            "Observation ID      Total       CAM\n"
            "-----------------------------------\n"
            "CAL                     1         1\n"
            "OBS_A                   2         2\n"
            "\nTotal duration:\n\n"
            "Observation ID           Total            CAM\n" +
                rule +
                "\n"
                "CAL                   00:01:00       00:01:00\n"
                "OBS_A                 01:30:00       01:30:00\n");
  const std::string details = qent_test::readText(dir / "obs_details.out");
  // The tag SCAN is not part of the observation records; it occurs only in the pointing requests.
  // Only this one line is looked for, and the whole text is printed if it is not found.
  EXPECT_NE(details.find("---   16-Dec-2026_00:00:00       01:00:00   CAM               OBS_A             SCAN"),
            std::string::npos)
      << details;
}

// SCAN joins the first and third request: 300 seconds for CAM and 900 for SOC make 00:20:00. A
// requester without requests under a tag is shown as 0 and 00:00:00, not left blank.
TEST_F(ObservationReportsTest, PointingRequestsPerGroupTagAndRequester) {
  const std::string summary = report("PTR_summary.out");
  EXPECT_EQ(summary,
            "Instance count:\n\n"
            "Group tag           Total       SOC       CAM\n" +
                std::string(15 + 10 + 20, '-') +
                "\n"
                "<none>                  1         0         1\n"
                "SCAN                    2         1         1\n"
                "\nTotal duration:\n\n"
                "Group tag                Total            SOC            CAM\n" +
                std::string(15 + 3 + 12 + 30, '-') +
                "\n"
                "<none>                00:10:00       00:00:00       00:10:00\n"
                "SCAN                  00:20:00       00:15:00       00:05:00\n");
  // The third request, at 2 * 600 = 1200 seconds, hence 00:20:00, with 900 seconds of duration.
  const std::string details = qent_test::readText(dir / "PTR_details.out");
  EXPECT_NE(details.find("---   16-Dec-2026_00:20:00       00:15:00   SOC               SCAN           \n"),
            std::string::npos)
      << details;
}

}  // namespace
