// The experiment-engine facade on its own: the message relay, the loading
// failures, the conflict messages, the event-state changes of a step and the
// failures inside a run, on the camera session of TwoEngineSession.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWReportLines.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKUnitUtils.h"
#include "YRK/YRKNG/src/Core/AbortSimulation.h"
#include "YRK/YRKNG/src/PluginApi/IPluginApi.h"
#include "YRK/YRKNG/src/PluginApi/YRKValue.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginApiImpl.h"
#include "interface/session/AppConfiguration.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/engines/environment/EclipseExtEventsProvider.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "outputfile/OutputFile.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/interface/engines/experiment/TwoEngineSession.h"
#include "tests/support/Fifo.h"
#include "tests/support/PathTexts.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::takeLog;
using Lines = std::vector<std::string>;

bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// --- The message relay -----------------------------------------------------------

class MessageRelay : public ::testing::Test {
protected:
  void SetUp() override {
    handler.setStdOutLogLevel("NONE");
    facade = std::make_unique<YrkInstSimulator>(handler);
    takeLog();
  }
  ReportHandler handler;
  std::unique_ptr<YrkInstSimulator> facade;
};

TEST_F(MessageRelay, CoreLinesTakeTheLevelOfTheWordWhereTheLineFormPutsIt) {
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"ConfigReader: Error: Invalid value\n", "ERROR ConfigReader: Invalid value"},
      {"   Info: Reading file x", "INFO Reading file x"},
      {"   Debug: Okay", "DEBUG Okay"},
      // A message text that names another level keeps the level of its form.
      {"InputReader: Error: Info file missing", "ERROR InputReader: Info file missing"},
      {"EventHandler: Warning: Debug output off", "WARNING EventHandler: Debug output off"},
      {"   Ok: ready", "OK ready"},
      {"Executor: Fatal: Out of memory", "FATAL Executor: Out of memory"},
      // Neither form: the first word of the scale found anywhere decides.
      {"Something Fatal happened", "FATAL Something Fatal happened"},
      {"Warning: from nowhere", "WARNING from nowhere"},
      {"no level at all\n", "INFO no level at all\n"},
      {"   Info: 50% of 100%d done", "INFO 50% of 100%d done"},
  };
  for (const auto& c : cases) {
    YrkInstSimulator::YRK_LOG("%s", c.line);
    const Lines log = takeLog();
    ASSERT_EQ(log.size(), 1u) << c.line;
    EXPECT_EQ(log[0], c.logged) << c.line;
  }
}

TEST_F(MessageRelay, EngineAndPluginLevelsMoveUpByOne) {
  const struct {
    yrkng::LogLevel_t level;
    const char* logged;
  } cases[] = {{yrkng::LOG_DEBUG, "DEBUG m"},
               {yrkng::LOG_INFO, "INFO m"},
               {yrkng::LOG_WARNING, "WARNING m"},
               {yrkng::LOG_ERROR, "ERROR m"},
               {yrkng::LOG_FATAL, "FATAL m"},
               {static_cast<yrkng::LogLevel_t>(5), "NONE m"}};
  for (const auto& c : cases) {
    facade->writeMessage(c.level, "m", true, 0.0);
    EXPECT_EQ(takeLog(), Lines{c.logged});
  }
}

TEST_F(MessageRelay, LinesAfterTheFacadeIsGoneReachStandardError) {
  facade.reset();
  testing::internal::CaptureStderr();
  YrkInstSimulator::YRK_LOG("%s", "   Info: late line");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("late line"), std::string::npos);
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(MessageRelay, DateTextsAndEngineVersion) {
  EXPECT_EQ(facade->getYRKDateStr(0.0), "2000-01-01T12:00:00");
  EXPECT_EQ(facade->getYRKDateStr(qent_test::TwoEngineSession::kStart + 61.0), "2031-03-01T00:01:01");
  EXPECT_FALSE(IExperimentEngineQueries::hasYRKDate(0.0));
  EXPECT_TRUE(IExperimentEngineQueries::hasYRKDate(1e-3));
}

// --- Sessions of the camera ----------------------------------------------------------

class FacadeSession : public ::testing::Test {
protected:
  void SetUp() override {
    // The unit definitions are process-wide and kept once loaded.
    YRKUnitUtilsCleanup();
    handler.setStdOutLogLevel("NONE");
  }
  void TearDown() override {
    plm.reset();
    configuration.reset();
  }

  // The plan manager of the session with both engines; initSimulator's result.
  int create() {
    configuration = std::make_unique<AppConfiguration>(handler);
    EXPECT_EQ(configuration->setRootPath(files.root()), 0);
    EXPECT_EQ(configuration->readFromJsonFile(files.sessionFile()), 0);
    plm = std::make_unique<PlanManagerEngine>(handler);
    plm->initConfigInterface(configuration.get());
    takeLog();
    return plm->initSimulator(true, true, true);
  }
  YrkInstSimulator& facade() { return dynamic_cast<YrkInstSimulator&>(*plm->getIse()); }

  void load() {
    ASSERT_EQ(create(), 0) << ::testing::PrintToString(takeLog());
    ASSERT_EQ(plm->loadTimelines(nullptr), 0) << ::testing::PrintToString(takeLog());
  }
  // Loaded and started over the ten minutes, with state changes collected.
  void start() {
    load();
    ASSERT_EQ(facade().initTimelineExecution(10.0, 10.0, AbsTime(kStart), AbsTime(kStart + 600.0)), 0);
    facade().setComputeStateChangedEvents(true);
    takeLog();
  }

  static constexpr double kStart = qent_test::TwoEngineSession::kStart;
  qent_test::TwoEngineSession files;
  ReportHandler handler;
  std::unique_ptr<AppConfiguration> configuration;
  std::unique_ptr<PlanManagerEngine> plm;
};

TEST_F(FacadeSession, EachLoaderFailureStopsTheInitialisationWithItsMessages) {
  // The folders as the engine joins them, with the system's separator.
  const std::string experiment = files.dir / "experiment";
  const std::string attitude = (std::filesystem::path(experiment) / "../attitude").string();
  const std::string badUnits = (std::filesystem::path(experiment) / "bad").string();
  files.writeExperimentFile("bad.cfg", "Power_algorithm: NO_SUCH_MODEL\n");
  std::filesystem::create_directories(files.dir / "experiment/bad");
  files.writeExperimentFile("bad/units.def", "W Power 1\nmW Power zero\n");
  files.writeExperimentFile("bad.edf", "Nr_of_experiments: 2\nExperiment: CAM \"Camera\"\nExperiment: CAM \"Again\"\n");
  files.writeExperimentFile("bad.def", "310 UMBRA\n");
  // A name of two characters is still a file to read.
  files.writeExperimentFile("od", "FileType: OBSERVATION\nObservationName: SEG_B\nExperiment: SCI_SEGMENT\n"
                                  "TimelineStart:\n00:00:00 NOPE BAD\nTimelineEnd:\n");
  const struct {
    qent_test::TwoEngineInstrument files;
    Lines expected;  // in this order at the end of the log
  } cases[] = {
      // The file named is the one read, whatever its name: a pointing request is no units table.
      {{"../attitude/ptr.xml"},
       {"ERROR YRKUnitUtils: Invalid number of components (in file ptr.xml at line 1)",
        "FATAL Invalid YRK units definition file \"ptr.xml\" in \"" + attitude + "\" cannot be loaded",
        "INFO Error loading YRK Units file."}},
      // The reader's own messages reach no one: its failure is said with its line.
      {{"bad/units.def"},
       {"ERROR YRKUnitUtils: Invalid conversion factor zero (in file units.def at line 2)",
        "FATAL Invalid YRK units definition file \"units.def\" in \"" + badUnits + "\" cannot be loaded",
        "INFO Error loading YRK Units file."}},
      {{"units.def", "bad.cfg"},
       {"FATAL Invalid YRK configuration file \"bad.cfg\" in \"" + experiment + "\" can not be loaded",
        "INFO Error loading YRK configuration file."}},
      {{"units.def", "yrk.cfg", "events.def", "bad.edf"},
       {"FATAL Invalid YRK experiment description reader file \"bad.edf\" in \"" + experiment + "\" can not be loaded",
        "INFO Error loading YRK description file."}},
      {{"units.def", "yrk.cfg", "bad.def"},
       {"FATAL Invalid YRK events definition file \"bad.def\" in \"" + experiment + "\" can not be loaded",
        "INFO Error loading YRK events definition file."}},
      {{"units.def", "yrk.cfg", "events.def", "instrument.edf", "od"},
       {"INFO Error loading YRK observations definition file."}},
  };
  for (const auto& c : cases) {
    YRKUnitUtilsCleanup();
    files.write(c.files);
    EXPECT_EQ(create(), -1) << c.files.config;
    const Lines log = takeLog();
    ASSERT_GE(log.size(), c.expected.size());
    EXPECT_EQ(qent_test::eitherSeparator(Lines(log.end() - static_cast<long>(c.expected.size()), log.end())),
              qent_test::eitherSeparator(c.expected))
        << ::testing::PrintToString(log);
    EXPECT_FALSE(contains(log, "INFO YRK initialization completed"));
    plm.reset();
  }
  // Without observation definitions the step is skipped and the rest loads.
  files.write({"units.def", "yrk.cfg", "events.def", "instrument.edf", ""});
  EXPECT_EQ(create(), 0);
  EXPECT_TRUE(contains(takeLog(), "INFO YRK initialization completed"));
  EXPECT_TRUE(facade().isConfigLoaded());
  EXPECT_TRUE(facade().isDescriptionsLoaded());
}

// A FIFO in place of a file that the session or an input names fails its
// reader at once with the reader's message: opening it would wait for ever.
// The input reader hands each message to the log as it keeps it and then
// publishes its list: each ERROR of a timeline stands once in the log, in the
// reader's form, with its place and the lines that explain it.
TEST_F(FacadeSession, EachTimelineErrorIsLoggedOnce) {
  files.writeExperimentFile("twice.itl", "Version: 12\nRef_date: 01-Mar-2031\nStart_time: 00:00:00\n"
                                         "End_time: 00:10:00\n\nInit_mode: CAM OFF\n\n"
                                         "00:02:00 CAM *\n00:06:00 CAM * CAM_OFF\n00:03:00 CAM * CAM_ON\n");
  qent_test::TwoEngineInstrument instrument;
  instrument.timeline = "twice.itl";
  files.write(instrument);
  ASSERT_EQ(create(), 0) << ::testing::PrintToString(takeLog());
  EXPECT_NE(plm->loadTimelines(nullptr), 0);
  // Lines 8 and 10 of the file.
  const std::string itl = files.dir / "experiment/twice.itl";
  Lines reader;
  for (const std::string& line : takeLog())
    if (line.rfind("ERROR InputReader", 0) == 0 || line.rfind("INFO    In file", 0) == 0 ||
        line.find("Give an action") != std::string::npos)
      reader.push_back(line);
  EXPECT_EQ(reader, (Lines{"ERROR InputReader: No action found after * for experiment CAM (in file " + itl +
                               " at line 8)",
                           "INFO    In file " + itl + " at line 8", "INFO Give an action after *",
                           "ERROR InputReader: Time value 00:03:00 before previous time 0_00:06:00 (in file " + itl +
                               " at line 10)",
                           "INFO    In file " + itl + " at line 10"}));
}

TEST_F(FacadeSession, AFifoInPlaceOfAnInputIsRefusedByItsReaderWithoutBlocking) {
  namespace fs = std::filesystem;
  const std::string experiment = files.dir / "experiment";
  std::string timeline = qent_test::readText(experiment + "/plan.itl");
  timeline.insert(timeline.find("Init_mode:"), "Include_file: \"inc.itl\"\n");
  files.writeExperimentFile("includes.itl", timeline);
  files.writeExperimentFile("includes.edf",
                            "Include_file: \"inc.edf\"\n" + qent_test::readText(experiment + "/instrument.edf"));
  const std::string eventFile = qent_test::readText(experiment + "/eclipses.evf");
  const struct {
    const char* fifo;  // in the experiment folder
    qent_test::TwoEngineInstrument files;
    bool atTimelines;  // read when the timelines load, else at the initialisation
    std::string message;
    int status = -1;
  } cases[] = {
      {"fifo/units.def", {"fifo/units.def"}, false,
       "FATAL Invalid YRK units definition file \"units.def\" in \"" + experiment + "/fifo\" cannot be loaded"},
      // A configuration the session names that cannot be opened stops the set-up: the
      // engine's defaults would run without a power model.
      {"fifo.cfg", {"units.def", "fifo.cfg"}, false,
       "ERROR ConfigReader: Can not open configuration file fifo.cfg at " + experiment + "/fifo.cfg: not a regular file"},
      {"fifo.def", {"units.def", "yrk.cfg", "fifo.def"}, false,
       "ERROR EventHandler: Can not open events definition file fifo.def at " + experiment + "/fifo.def: not a regular file"},
      {"fifo.edf", {"units.def", "yrk.cfg", "events.def", "fifo.edf"}, false,
       "ERROR DescriptionReader: Can not open description file fifo.edf at " + experiment + "/fifo.edf: not a regular file"},
      {"inc.edf", {"units.def", "yrk.cfg", "events.def", "includes.edf"}, false,
       "ERROR DescriptionReader: Can not open description file inc.edf at " + experiment +
           "/inc.edf: not a regular file (in file " + experiment + "/includes.edf at line 1)"},
      {"fifo.od", {"units.def", "yrk.cfg", "events.def", "instrument.edf", "fifo.od"}, false,
       "ERROR Could not open file " + experiment + "/fifo.od: not a regular file"},
      {"fifo.itl", {"units.def", "yrk.cfg", "events.def", "instrument.edf", "observations.def", "fifo.itl"}, true,
       "ERROR InputReader: Can not open timeline file " + experiment + "/fifo.itl: not a regular file"},
      {"inc.itl", {"units.def", "yrk.cfg", "events.def", "instrument.edf", "observations.def", "includes.itl"}, true,
       "ERROR InputReader: Can not open timeline file inc.itl at " + experiment + "/inc.itl: not a regular file (in file " +
           experiment + "/includes.itl at line 7)"},
      {"derived_events.def", {}, true,
       "ERROR Invalid derived events file <" + experiment +
           "/derived_events.def>, file does not exist or is not readable"},
      {"eclipses.evf", {}, true,
       "ERROR EventHandler: Can not open input event file eclipses.evf at " + experiment + "/eclipses.evf: not a regular file"},
  };
  for (const auto& c : cases) {
    YRKUnitUtilsCleanup();
    const std::string fifo = experiment + "/" + c.fifo;
    fs::create_directories(fs::path(fifo).parent_path());
    fs::remove(fifo);
    ASSERT_TRUE(qent_test::makeFifo(fifo)) << fifo;
    files.write(c.files);
    int result = 0;
    const auto load = [&] {
      result = create();
      if (result == 0 && c.atTimelines) result = plm->loadTimelines(nullptr);
    };
    EXPECT_TRUE(qent_test::returnsPromptly(fifo, load)) << c.fifo;
    const Lines log = takeLog();
    EXPECT_TRUE(contains(log, c.message)) << c.fifo << ": " << ::testing::PrintToString(log);
    EXPECT_EQ(result, c.status) << c.fifo;
    plm.reset();
    fs::remove(fifo);
  }
  files.writeExperimentFile("eclipses.evf", eventFile);
}

TEST_F(FacadeSession, ConflictMessagesNameObjectEndTextAndGroupAtTheirLevel) {
  start();
  TEConflict_t conflicts[6] = {};
  const struct {
    const char* description;
    int severity;
    int recovered;
    const char* logged;
  } cases[] = {
      {"", 3, 0, "ERROR Conflict for A start T, Group: G"},
      {"", 3, 1, "INFO Conflict for A end T, Group: G"},
      {"Store full", 1, 0, "INFO Conflict for A start Store full, Group: G"},
      {"", 2, 0, "WARNING Conflict for A start T, Group: G"},
      {"", 4, 0, "FATAL Conflict for A start T, Group: G"},
      {"", 0, 0, "NONE Conflict for A start T, Group: G"},
  };
  Lines expected;
  for (int i = 0; i < 6; ++i) {
    std::strcpy(conflicts[i].object, "A");
    std::strcpy(conflicts[i].conflict, "T");
    std::strcpy(conflicts[i].group, "G");
    std::strcpy(conflicts[i].description, cases[i].description);
    conflicts[i].severity = cases[i].severity;
    conflicts[i].recovered = cases[i].recovered;
    expected.push_back(cases[i].logged);
  }
  TEConflict_t* const own = TEConflict;
  const int count = TENrOfConflicts;
  TEConflict = conflicts;
  TENrOfConflicts = 6;
  EXPECT_EQ(facade().checkForConflicts(0), 6);
  EXPECT_EQ(takeLog(), expected);
  EXPECT_EQ(facade().checkForConflicts(4), 6);
  EXPECT_EQ(takeLog(), Lines(expected.begin() + 4, expected.end()));
  TEConflict = own;
  TENrOfConflicts = count;
}

// The camera's 12 W overdraw the unlit solar arrays: a conflict from the
// step at which the camera runs in umbra to the step at which it stops or
// the umbra ends.
TEST_F(FacadeSession, ConflictsOfEveryStepAreLoggedWithTheirStart) {
  const std::string header = "Version: 12\nRef_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: 00:10:00\n"
                             "Init_mode: CAM OFF\n";
  const std::string fixtureEvents = qent_test::readText(files.dir / "experiment/eclipses.evf");
  const struct {
    const char* name;
    std::string plan, events;
    Lines conflicts;
  } cases[] = {
      // Switched off 10 s into the umbra: the overdraw starts at 240 s and
      // ends in the very next step.
      {"back-to-back steps", header + "00:02:00 CAM * CAM_ON\n00:04:10 CAM * CAM_OFF\n", fixtureEvents,
       {"00:04:00Z ERROR Conflict for SPACECRAFT start Total power overdraw, Group: POWER",
        "00:04:10Z INFO Conflict for SPACECRAFT end Total power overdraw, Group: POWER"}},
      // On in umbra from the first step.
      {"first step", header + "00:00:00 CAM * CAM_ON\n00:01:00 CAM * CAM_OFF\n",
       "Ref_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: 00:10:00\n00:00:00 UMBRA_START\n"
       "00:05:00 UMBRA_END\n",
       {"00:00:00Z ERROR Conflict for SPACECRAFT start Total power overdraw, Group: POWER",
        "00:01:00Z INFO Conflict for SPACECRAFT end Total power overdraw, Group: POWER"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.writeExperimentFile("plan.itl", c.plan);
    files.writeExperimentFile("eclipses.evf", c.events);
    load();
    takeLog();
    ReportHandler::resetErrorJson();
    ASSERT_EQ(plm->executeTimeline(), 0);
    Lines conflicts;
    bool counted = false;
    for (const auto& record : ReportHandler::getErrorJson()) {
      const std::string text = record["text"].get<std::string>();
      counted = counted || text == "2 conflicts detected during execution";
      if (text.find("Conflict for") == std::string::npos) continue;
      conflicts.push_back(record["time"].get<std::string>().substr(11) + " " +
                          record["severity"].get<std::string>() + " " + text);
    }
    EXPECT_TRUE(counted);
    EXPECT_EQ(conflicts, c.conflicts);
    plm.reset();
  }
  files.writeExperimentFile("eclipses.evf", fixtureEvents);
}

// The output writer reports every outputTimeStep / timeStep steps, to the
// nearest whole number of steps.
TEST_F(FacadeSession, TheReportingIntervalIsTheNearestWholeNumberOfSteps) {
  const struct {
    double outputStep, step;
    int interval;
  } cases[] = {{10, 4, 3}, {1, 1, 1}, {16, 10, 2}, {14, 10, 1}, {25, 10, 3}, {59, 10, 6}, {60, 10, 6}, {30, 7, 4}};
  for (const auto& c : cases) {
    load();
    ASSERT_EQ(facade().initTimelineExecution(c.outputStep, c.step, AbsTime(kStart), AbsTime(kStart + 600.0)), 0);
    EXPECT_EQ(OWGetReportingInterval(), c.interval) << c.outputStep << " / " << c.step;
    EXPECT_EQ(facade().terminateTimelineExecution(), 0);
    plm.reset();
  }
}

TEST_F(FacadeSession, StateChangesOfEachStepAndTheStepRules) {
  start();
  YrkInstSimulator& ise = facade();
  // The first call runs the initial step alone; the same time again runs nothing.
  ASSERT_EQ(ise.executeTimelineTimeStep(kStart), 0);
  ASSERT_EQ(ise.executeTimelineTimeStep(kStart), 0);
  EXPECT_EQ(TECurrentDateTime, kStart);
  ASSERT_EQ(ise.executeTimelineTimeStep(kStart + 5e-7), 0);
  EXPECT_EQ(TECurrentDateTime, kStart);
  Lines changes;
  for (double t = 10.0; t <= 600.0; t += 10.0) {
    ASSERT_EQ(ise.executeTimelineTimeStep(kStart + t), 0);
    for (const auto& change : ise.getStateChangedEvents()) {
      changes.push_back(std::to_string(int(t)) + " " + change.eventName + " " + std::to_string(change.eventCount) +
                        (change.isActive ? " on" : " off"));
    }
  }
  // The momentary event reports its switching on only.
  EXPECT_EQ(changes, (Lines{"180 PENUMBRA -1 on", "240 UMBRA -1 on", "300 UMBRA -1 off", "390 PENUMBRA -1 off",
                            "420 FLASH -1 on"}));
  // The camera's store and experiment are found whatever the letter case.
  EXPECT_EQ(ise.getExperimentId("cam"), ise.getExperimentId("CAM"));
  EXPECT_NE(ise.getExperiment("cam"), nullptr);
  EXPECT_EQ(ise.getExperiment("NOPE"), nullptr);
  EXPECT_EQ(ise.getFOV("CAM", -1), nullptr);
  EXPECT_EQ(ise.getFOV("CAM", 0), nullptr);
  EXPECT_EQ(ise.getResourceReportValue("NOPE"), -1.0);
  EXPECT_EQ(ise.getYrkMtlTcs("NOPE"), -1);
  EXPECT_NE(ise.getModule("cam", "det"), nullptr);
  EXPECT_EQ(ise.getDataStoreName(ise.findDS(ise.getExperimentId("SSMM"), "cam")), "CAM");
  double converted = 0.0;
  EXPECT_TRUE(ise.getConvertedValue(1.0, "Mbytes", "Kbits", converted));
  EXPECT_DOUBLE_EQ(converted, 8192.0);
  EXPECT_FALSE(ise.getConvertedValue(1.0, "Mbytes", "W", converted));
  EXPECT_EQ(ise.terminateTimelineExecution(), 0);
}

TEST_F(FacadeSession, DerivedEventsBesideTheDefinitionsJoinTheEventFile) {
  // Read with the timeline: a momentary event 30 s into every umbra.
  files.writeExperimentFile("derived_events.def", "# derived\nFLASH = (UMBRA_START+00:00:30)\n");
  start();
  Lines flashes;
  for (double t = 0.0; t <= 600.0; t += 10.0) {
    ASSERT_EQ(facade().executeTimelineTimeStep(kStart + t), 0);
    for (const auto& change : facade().getStateChangedEvents()) {
      if (change.eventName == "FLASH") flashes.push_back(std::to_string(int(t)) + (change.isActive ? " on" : " off"));
    }
  }
  EXPECT_EQ(flashes, (Lines{"270 on", "420 on"}));
}

TEST_F(FacadeSession, AnEventHandlerFailedInTheRunFailsTheNextStep) {
  start();
  ASSERT_EQ(facade().executeTimelineTimeStep(kStart), 0);
  ASSERT_EQ(facade().executeTimelineTimeStep(kStart + 10.0), 0);
  EHExecutionState = EH_STATE_ERROR;
  EXPECT_EQ(facade().executeTimelineTimeStep(kStart + 20.0), -1);
}

TEST_F(FacadeSession, EclipseStatesComeFromTheEventFile) {
  start();
  const IEclipseEventSource& events = *facade().getEclipseEventSource();
  const auto changes = [](const EclipseEventStates_s& states) {
    Lines texts;
    for (const EclipseStateChange_s& change : states.changes) {
      texts.push_back(std::to_string(change.time - kStart) + (change.active ? " on" : " off"));
    }
    return texts;
  };
  const EclipseEventStates_s umbra = events.getEventStates("UMBRA");
  EXPECT_FALSE(umbra.initiallyActive);
  EXPECT_EQ(changes(umbra), (Lines{"240.000000 on", "300.000000 off"}));
  const EclipseEventStates_s penumbra = events.getEventStates("PENUMBRA");
  EXPECT_FALSE(penumbra.initiallyActive);
  EXPECT_EQ(changes(penumbra), (Lines{"180.000000 on", "390.000000 off"}));
  // The instrument timeline is the facade's.
  EXPECT_EQ(events.getTimelineStartTime(), kStart);
  EXPECT_EQ(events.getTimelineEndTime(), kStart + 600.0);
  EXPECT_EQ(events.double2date(kStart + 61.0), "01-Mar-2031_00:01:01");
  for (const char* event : {"NOPE", "FLASH"}) {
    try {
      events.getEventStates(event);
      ADD_FAILURE() << event << ": an event without both labels is refused";
    } catch (const std::runtime_error& e) {
      const std::string missing = std::string(event) == "NOPE" ? "active" : "inactive";
      EXPECT_EQ(e.what(), "The event state '" + std::string(event) + "' is not defined or it is missing the " +
                              missing + " label");
    }
  }
  EXPECT_THROW(YrkEclipseEventSource::getEventTimes("NO_LABEL", -1.0, -1.0), std::runtime_error);
  // Bounds are those of the event list: the file starts at the timeline start.
  EXPECT_EQ(YrkEclipseEventSource::getEventTimes("UMBRA_START", kStart + 250.0, kStart + 600.0), std::vector<double>{});
  EXPECT_EQ(YrkEclipseEventSource::getEventTimes("UMBRA_START", -1.0, -1.0), std::vector<double>{kStart + 240.0});
  EXPECT_EQ(YrkEclipseEventSource::getEventTimes("UMBRA_END", kStart, kStart + 300.0), std::vector<double>{kStart + 300.0});
  EXPECT_THROW(YrkEclipseEventSource::getEventTimes("UMBRA_START", kStart - 1.0, -1.0), std::runtime_error);
  EXPECT_THROW(YrkEclipseEventSource::getEventTimes("UMBRA_START", -1.0, kStart + 601.0), std::runtime_error);
  // The input event nearest to a time, with its state label and the time from it.
  std::string label;
  double delta = 0.0;
  int count = -1;
  EXPECT_TRUE(facade().getEventBasedTime(kStart + 250.0, &label, &count, &delta));
  EXPECT_EQ(label, "UMBRA_START");
  EXPECT_EQ(delta, 10.0);
  EXPECT_TRUE(facade().getEventBasedTime(kStart + 395.0, &label, &count, &delta));
  EXPECT_EQ(label, "PENUMBRA_END");
  EXPECT_EQ(delta, 5.0);
}

// An event file with a window from 23:50 the day before to 00:20 around the
// instrument timeline [00:00, 00:10] (its end relative to the reference date,
// as flight-dynamics files give it), its event lines at times of day.
std::string eventFile(const std::string& lines, const std::string& endMilliseconds = "") {
  std::string text = "Ref_date: 28-Feb-2031_23:50:00\nStart_time: 00:00:00\nEnd_time: 00:30:00" + endMilliseconds + "\n";
  std::string rest = lines;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string line = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
    const bool dayBefore = line.compare(0, 2, "23") == 0;
    const bool keyword = line.find(':') != 2;
    text += keyword ? line : (dayBefore ? "28-Feb-2031_" : "01-Mar-2031_") + line;
    text += "\n";
  }
  return text;
}

// The provider's answers over event files that flight-dynamics teams write:
// the umbra and penumbra as the event handler knows them from the timeline
// start on, an end time with milliseconds read as it is.
TEST_F(FacadeSession, TheProviderFollowsTheEventStateOfTheEventFile) {
  struct Answer {
    double second;  // after 00:00
    bool umbra, penumbra;
  };
  const std::string fixtureDefinitions = qent_test::readText(files.dir / "experiment/events.def");
  std::string activeUmbra = fixtureDefinitions;
  const std::size_t umbraLine = activeUmbra.find("310   UMBRA");
  activeUmbra.replace(activeUmbra.find("INACTIVE", umbraLine), 8, "ACTIVE");
  const struct {
    const char* name;
    std::string events;
    std::vector<Answer> answers;
    std::string definitions = "";  // the fixture's when empty
  } cases[] = {
      {"umbra spanning the timeline", eventFile("23:55:00 UMBRA_START\n00:15:00 UMBRA_END"),
       {{0, true, false}, {300, true, false}, {590, true, false}, {600, true, false}}},
      {"umbra from the timeline start", eventFile("00:00:00 UMBRA_START\n00:15:00 UMBRA_END"),
       {{0, true, false}, {10, true, false}, {590, true, false}, {600, true, false}}},
      {"umbra running at the start", eventFile("23:55:00 UMBRA_START\n00:02:00 UMBRA_END"),
       {{0, true, false}, {60, true, false}, {120, false, false}, {300, false, false}}},
      {"umbra as initial value", eventFile("Init_value: UMBRA_START\n00:02:00 UMBRA_END"),
       {{0, true, false}, {60, true, false}, {120, false, false}}},
      {"umbra active by default", eventFile("00:02:00 UMBRA_END\n00:04:00 UMBRA_START\n00:05:00 UMBRA_END"),
       {{0, true, false}, {119, true, false}, {120, false, false}, {240, true, false}, {300, false, false}},
       activeUmbra},
      {"stray umbra end", eventFile("00:01:00 UMBRA_END\n00:04:00 UMBRA_START\n00:05:00 UMBRA_END"),
       {{0, false, false}, {30, false, false}, {60, false, false}, {120, false, false}, {240, true, false},
        {299, true, false}, {300, false, false}}},
      {"overlapping umbra starts", eventFile("00:01:00 UMBRA_START\n00:03:00 UMBRA_START\n00:04:00 UMBRA_END"),
       {{30, false, false}, {60, true, false}, {120, true, false}, {180, true, false}, {239, true, false},
        {240, false, false}}},
      {"back-to-back umbras", eventFile("00:00:30 PENUMBRA_START\n00:01:00 UMBRA_START\n00:02:00 UMBRA_END\n"
                                        "00:02:00 UMBRA_START\n00:03:00 UMBRA_END\n00:03:30 PENUMBRA_END"),
       {{20, false, false}, {30, false, true}, {60, true, true}, {119, true, true}, {120, true, true},
        {150, true, true}, {180, false, true}, {210, false, false}}},
      {"penumbra from before the start to after the end",
       eventFile("23:59:00 PENUMBRA_START\n00:04:00 UMBRA_START\n00:05:00 UMBRA_END\n00:12:00 PENUMBRA_END"),
       {{0, false, true}, {239, false, true}, {240, true, true}, {300, false, true}, {600, false, true}}},
  };
  const std::string fixtureEvents = qent_test::readText(files.dir / "experiment/eclipses.evf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.writeExperimentFile("eclipses.evf", c.events);
    files.writeExperimentFile("events.def", c.definitions.empty() ? fixtureDefinitions : c.definitions);
    load();
    EclipseExtEventsProvider provider(&handler, facade().getEclipseEventSource());
    EXPECT_TRUE(provider.init("QENTSAT", "UMBRA", "PENUMBRA", 0.4));
    for (const Answer& answer : c.answers) {
      EXPECT_EQ(provider.isInEclipse(AbsTime(kStart + answer.second), true), answer.umbra) << answer.second;
      EXPECT_EQ(provider.isInPenumbra(AbsTime(kStart + answer.second), true), answer.penumbra) << answer.second;
    }
    plm.reset();
  }
  // An end time with milliseconds bounds the event list as it is read.
  for (const char* milliseconds : {".100", ".700", ".123", ".789", ".001"}) {
    SCOPED_TRACE(milliseconds);
    files.writeExperimentFile("eclipses.evf", eventFile("00:04:00 UMBRA_START\n00:05:00 UMBRA_END\n"
                                                        "00:20:00 UMBRA_START",
                                                        milliseconds));
    load();
    EXPECT_EQ(YrkEclipseEventSource::getEventTimes("UMBRA_START", -1.0, -1.0),
              (std::vector<double>{kStart + 240.0, kStart + 1200.0}));
    EXPECT_EQ(YrkEclipseEventSource::getEventTimes("UMBRA_START", -1.0, facade().getEvtTimelineEndTime()),
              (std::vector<double>{kStart + 240.0, kStart + 1200.0}));
    EclipseExtEventsProvider provider(&handler, facade().getEclipseEventSource());
    ASSERT_TRUE(provider.init("QENTSAT", "UMBRA", "PENUMBRA", 0.4));
    EXPECT_FALSE(provider.isInEclipse(AbsTime(kStart + 230.0), false));
    EXPECT_TRUE(provider.isInEclipse(AbsTime(kStart + 250.0), false));
    EXPECT_FALSE(provider.isInEclipse(AbsTime(kStart + 300.0), false));
    plm.reset();
  }
  files.writeExperimentFile("eclipses.evf", fixtureEvents);
}

// The units module keeps what it read and reads nothing more while it does:
// each set-up releases the last one's units and reads its own session's file.
TEST_F(FacadeSession, EachSetUpReadsTheUnitsOfItsOwnSession) {
  ASSERT_EQ(create(), 0) << ::testing::PrintToString(takeLog());
  EXPECT_EQ(facade().findUnitDefIndex("mW"), 2);
  plm.reset();
  files.writeExperimentFile("units.def", "Watts power 1\nmW power -1\n");
  EXPECT_EQ(create(), -1);
  const std::string experiment = files.dir / "experiment";
  EXPECT_TRUE(contains(takeLog(), "FATAL Invalid YRK units definition file \"units.def\" in \"" + experiment +
                                      "\" cannot be loaded"));
  plm.reset();
  files.writeExperimentFile("units.def", "mW power 0.001\nWatts power 1\nW power 1\nbits/sec datarate 1\n"
                                         "Kbits/sec datarate 1024\nbits datavolume 1\nKbits datavolume 1024\n"
                                         "Mbytes datavolume 8388608\nseconds time 1\nsec time 1\n");
  ASSERT_EQ(create(), 0) << ::testing::PrintToString(takeLog());
  EXPECT_EQ(facade().findUnitDefIndex("mW"), 0);
}

// The units file is the one the session names, also beside a "units.def"
// of other figures. The camera's 1024 Kbits/sec fill its store, over the 24
// steps of 10 s from 120 s to 350 s, by 24 * 1024 * 1024 * 10 bits; with a
// Mbyte of 8388608 bits that is 30 Mbytes when a Kbit/sec is 1024 bits/sec,
// and 60 Mbytes with the other table's 2048.
TEST_F(FacadeSession, TheUnitsFileTheSessionNamesIsTheOneRead) {
  namespace fs = std::filesystem;
  const std::string experiment = files.dir / "experiment";
  const std::string units = qent_test::readText(experiment + "/units.def");
  std::string doubled = units;
  const std::string factor = "Kbits/sec    datarate  1024";
  ASSERT_NE(doubled.find(factor), std::string::npos);
  doubled.replace(doubled.find(factor), factor.size(), "Kbits/sec    datarate  2048");
  for (const char* folder : {"alone", "other", "swapped", "bad"}) fs::create_directories(fs::path(experiment) / folder);
  files.writeExperimentFile("alone/einheiten.def", units);
  files.writeExperimentFile("einheiten.def", units);
  files.writeExperimentFile("other/units.def", doubled);
  files.writeExperimentFile("other/einheiten.def", units);
  files.writeExperimentFile("swapped/units.def", units);
  files.writeExperimentFile("swapped/einheiten.def", doubled);
  const struct {
    const char* named;
    double kbitsPerSecond;  // in bits/sec
    double fill;            // Mbytes at 350 s
  } cases[] = {
      // The only file in its folder.
      {"alone/einheiten.def", 1024, 30},
      // Beside a units.def of the other factor, in both orders.
      {"other/einheiten.def", 1024, 30},
      {"swapped/units.def", 1024, 30},
      {"swapped/einheiten.def", 2048, 60},
  };
  for (const auto& c : cases) {
    YRKUnitUtilsCleanup();
    qent_test::TwoEngineInstrument instrument;
    instrument.units = c.named;
    files.write(instrument);
    start();
    if (HasFatalFailure()) return;
    double converted = 0.0;
    EXPECT_TRUE(facade().getConvertedValue(1.0, "Kbits/sec", "bits/sec", converted)) << c.named;
    EXPECT_EQ(converted, c.kbitsPerSecond) << c.named;
    for (double t = 0.0; t <= 350.0; t += 10.0) ASSERT_EQ(facade().executeTimelineTimeStep(kStart + t), 0);
    const double* store = facade().getDataStoreResources(facade().findDS(facade().getExperimentId("SSMM"), "cam"));
    EXPECT_DOUBLE_EQ(store[ResourceBlock::MEMORY], c.fill) << c.named;
    EXPECT_EQ(facade().terminateTimelineExecution(), 0);
    plm.reset();
  }
  // A named file that fails is named by its reader's error and the FATAL.
  files.writeExperimentFile("bad/einheiten.def", "W Power 1\nmW Power zero\n");
  files.writeExperimentFile("bad/units.def", units);
  YRKUnitUtilsCleanup();
  qent_test::TwoEngineInstrument instrument;
  instrument.units = "bad/einheiten.def";
  files.write(instrument);
  EXPECT_EQ(create(), -1);
  const Lines log = takeLog();
  EXPECT_TRUE(contains(log, "ERROR YRKUnitUtils: Invalid conversion factor zero (in file einheiten.def at line 2)"))
      << ::testing::PrintToString(log);
  EXPECT_TRUE(contains(log, "FATAL Invalid YRK units definition file \"einheiten.def\" in \"" +
                                (fs::path(experiment) / "bad").string() + "\" cannot be loaded"))
      << ::testing::PrintToString(log);
}

// A stepped session loads its event file at every execution: the second
// loading takes the file as it is then, in place of the first.
TEST_F(FacadeSession, AnEventFileLoadedAgainReplacesTheLastOne) {
  load();
  files.writeExperimentFile("eclipses.evf", "Ref_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: 00:10:00\n"
                                            "00:07:00   UMBRA_START\n00:08:00   UMBRA_END\n");
  const std::string experiment = files.dir / "experiment";
  ASSERT_EQ(facade().loadEventsFile(experiment, "eclipses.evf"), 0) << ::testing::PrintToString(takeLog());
  EXPECT_TRUE(facade().isEventsLoaded());
  const EclipseEventStates_s umbra = facade().getEclipseEventSource()->getEventStates("UMBRA");
  EXPECT_FALSE(umbra.initiallyActive);
  ASSERT_EQ(umbra.changes.size(), 2u);
  EXPECT_EQ(umbra.changes[0].time, kStart + 420.0);
  EXPECT_TRUE(umbra.changes[0].active);
  EXPECT_EQ(umbra.changes[1].time, kStart + 480.0);
  EXPECT_FALSE(umbra.changes[1].active);
  EXPECT_TRUE(facade().getEclipseEventSource()->getEventStates("PENUMBRA").changes.empty());
}

// Not called by the runs: a whole execution over the instrument timeline at
// the facade's own 1 s steps, ending with the JSON instrument timeline.
TEST_F(FacadeSession, SimulateTimelineRunsTheWholeInstrumentTimeline) {
  load();
  takeLog();
  EXPECT_EQ(facade().simulateTimeline(), 0);
  const Lines log = takeLog();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "INFO INIT SIMULATION...");
  EXPECT_EQ(log[1], "INFO SIMULATION START...");
  EXPECT_EQ(log.back(), "INFO SIMULATION END...");
  EXPECT_TRUE(contains(log, "INFO Writing JSON ITL File: plan.json"));
  EXPECT_TRUE(std::filesystem::exists(files.dir / "out/plan.json"));
}

// A rerun replaces the JSON instrument timeline and says so only once the new
// file is in place; a file that cannot be replaced is not said overwritten,
// and the reason is given.
TEST_F(FacadeSession, TheJsonTimelineIsSaidOverwrittenOnlyOnceItIs) {
  const std::string plan = files.dir / "out/plan.json";
  const auto position = [](const Lines& log, const std::string& start) {
    for (std::size_t k = 0; k < log.size(); ++k) {
      if (log[k].rfind(start, 0) == 0) return static_cast<long>(k);
    }
    return -1L;
  };
  load();
  ASSERT_EQ(facade().simulateTimeline(), 0);
  EXPECT_EQ(position(takeLog(), "INFO Overwriting the file:"), -1);

  load();
  ASSERT_EQ(facade().simulateTimeline(), 0);
  Lines log = takeLog();
  const long warned = position(log, "WARNING JSON ITL file already exists");
  const long written = position(log, "INFO Overwriting the file: plan.json");
  const long replaced = position(log, "INFO plan.json JSON file was written successfully");
  ASSERT_GE(warned, 0) << ::testing::PrintToString(log);
  EXPECT_GT(replaced, warned) << ::testing::PrintToString(log);
  EXPECT_GT(written, replaced) << ::testing::PrintToString(log);

  std::filesystem::remove(plan);
#if defined(_WIN32)
  // Windows has no full device: a previous timeline the run may not replace.
  qent_test::writeReadOnly(plan, "kept\n");
  const std::string refusal = "plan.json\": Access denied.";
#else
  std::filesystem::create_symlink("/dev/full", plan);
  const std::string refusal = "plan.json\": No space left on device";
#endif
  load();
  facade().simulateTimeline();
  log = takeLog();
  EXPECT_GE(position(log, "WARNING JSON ITL file already exists"), 0) << ::testing::PrintToString(log);
  EXPECT_GE(position(log, "ERROR Error generating JSON ITL file."), 0) << ::testing::PrintToString(log);
  EXPECT_EQ(position(log, "INFO Overwriting the file:"), -1) << ::testing::PrintToString(log);
  bool reason = false;
  for (const std::string& line : log) reason = reason || line.find(refusal) != std::string::npos;
  EXPECT_TRUE(reason) << ::testing::PrintToString(log);
#if defined(_WIN32)
  EXPECT_EQ(qent_test::readText(plan), "kept\n");
#else
  EXPECT_TRUE(std::filesystem::is_symlink(plan));
#endif
}

// Not called by the runs: the link-state actions as downlink timelines, and
// one empty output profile pair per experiment.
TEST_F(FacadeSession, DownlinkTimelinesAndOutputProfiles) {
  const std::string edf = qent_test::readText(files.dir / "experiment/instrument.edf");
  std::string links = edf;
  links.replace(links.find("Nr_of_experiments: 3"), 20, "Nr_of_experiments: 5");
  for (const char* link : {"KAB_LINK", "XB_LINK"}) {
    const std::string action = std::string("SET_") + link + "_STATE";
    links += std::string("\nExperiment: ") + link + " \"Link\"\n  Nr_of_parameters: 1\n  Parameter: STATE \"State\"\n" +
             "    Raw_type: STRING\n  Nr_of_actions: 1\n  Action: " + action + " \"Set the state\"\n" +
             "    Action_type: MODELLING\n    Action_parameters: STATE\n";
  }
  files.writeExperimentFile("instrument.edf", links);
  files.writeExperimentFile("yrk.cfg", qent_test::readText(files.dir / "experiment/yrk.cfg") +
                                           "Setting: CHECK_GLOBAL_ACTION OFF\n");
  files.writeExperimentFile("plan.itl", "Version: 12\nRef_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: 00:10:00\n"
                                        "00:01:00 KAB_LINK * SET_KAB_LINK_STATE (STATE=\"DUMP_50_HGA\")\n"
                                        "00:02:00 XB_LINK * SET_XB_LINK_STATE (STATE=\"DUMP_HGA\")\n"
                                        "00:03:00 KAB_LINK * SET_KAB_LINK_STATE (STATE=\"STANDBY\")\n"
                                        "00:04:00 KAB_LINK * SET_KAB_LINK_STATE (STATE=\"DISABLED\")\n");
  start();
  EXPECT_EQ(facade().extractDownlinkTimeline(), 0);
  EXPECT_EQ(qent_test::readText(files.dir / "out/yrk/KAB_LINK_downlink.txt"),
            std::to_string(long(kStart + 60)) + ",DUMP_50_HGA,2\n" + std::to_string(long(kStart + 240)) + ",DISABLED,0\n");
  EXPECT_EQ(qent_test::readText(files.dir / "out/yrk/XB_LINK_downlink.txt"),
            std::to_string(long(kStart + 120)) + ",DUMP_HGA,1\n");
  EXPECT_EQ(facade().initOuputProfiles(), 0);
  ASSERT_EQ(facade().getOutputProfiles().size(), 5u);
  EXPECT_EQ(facade().getOutputProfiles()[1].name, "CAM");
  EXPECT_EQ(facade().getOutputProfiles()[1].profiles[0].name, "DataRate");
  EXPECT_EQ(facade().getOutputProfiles()[1].profiles[1].name, "Power");
  EXPECT_TRUE(std::filesystem::exists(files.dir / "out/yrk/CAM_profiles.txt"));
}

// The mode and module-state change tables of the mission "ZAV" are among the
// files the run lists for its check before it writes, and they are the
// tables it writes: the combined one and one per experiment with modes (the
// fixture's CAM; SSMM and SCI_SEGMENT have none).
TEST_F(FacadeSession, TheChangeTablesTheRunListsAreTheTablesItWrites) {
  namespace fs = std::filesystem;
  std::string engineConfiguration = qent_test::readText(files.dir / "experiment/yrk.cfg");
  const std::size_t reports = engineConfiguration.find("Output_files: POWER_AVG\n");
  ASSERT_NE(reports, std::string::npos);
  engineConfiguration.replace(reports, std::string::npos, "Mission: ZAV\nOutput_files: POWER_AVG MODE_MS_CHANGES\n");
  files.writeExperimentFile("yrk.cfg", engineConfiguration);
  load();
  const auto isTable = [](const fs::path& path) { return path.filename().string().rfind("mode_ms_changes", 0) == 0; };
  std::vector<std::string> listed;
  for (const IExperimentEngine::outputFile_s& file : facade().getOutputFiles()) {
    if (!isTable(file.path)) continue;
    listed.push_back(fs::path(file.path).lexically_normal().string());
    EXPECT_EQ(file.what, "the report \"" + fs::path(file.path).filename().string() + "\" of the engine configuration");
  }
  const fs::path out = files.dir.path() / "out" / "yrk";
  EXPECT_EQ(listed, Lines({(out / "mode_ms_changes.out").string(), (out / "mode_ms_changes_CAM.out").string()}));
  EXPECT_EQ(facade().simulateTimeline(), 0) << ::testing::PrintToString(takeLog());
  std::vector<std::string> written;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    if (isTable(entry.path())) written.push_back(entry.path().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, listed);
}

// Every output that cannot be written is an ERROR naming the file with the
// system's reason, the facade's own files and the core's alike (a name the
// core refuses before opening anything included), and each is counted.
TEST_F(FacadeSession, OutputsThatCannotBeWrittenAreErrorsNamingTheFile) {
  start();
  const std::filesystem::path out = files.dir.path() / "out" / "yrk";
  std::filesystem::create_directories(out / "CAM_profiles.txt");
  std::filesystem::create_directories(out / "KAB_LINK_downlink.txt");
  takeLog();
  qent::WriteFailures::reset();
  facade().initOuputProfiles();
  facade().extractDownlinkTimeline();
  const std::string longName(640, 'n');
  EXPECT_EQ(YRKFileOpen(out.string().c_str(), longName.c_str(), 1), nullptr);
  const Lines log = takeLog();
  for (const std::string& expected :
       {"ERROR Cannot write the file \"" + (out / "CAM_profiles.txt").string() + "\": Is a directory",
        "ERROR Cannot write the file \"" + (out / "KAB_LINK_downlink.txt").string() + "\": Is a directory",
        "ERROR Cannot write the file \"" + out.string() + "/" + longName + "\": File name too long"}) {
    EXPECT_TRUE(contains(log, expected)) << expected << "\n" << ::testing::PrintToString(log);
  }
  EXPECT_EQ(qent::WriteFailures::count(), 3u);
}

// A plugin of the camera whose external trigger, signalled at the first
// step, fails in one of the ways a plugin can.
class FailingPlugin : public yrkng::IPlugin {
public:
  enum Failure { STANDARD, FOREIGN, STOP, NEGATIVE_RATE };
  explicit FailingPlugin(Failure how) : failure(how) {}
  void initialise(yrkng::IPluginApi* api) override {
    const unsigned trigger = api->registerTrigger(
        static_cast<yrkng::PluginTriggerFunction_t>(&FailingPlugin::onShell), yrkng::TT_EXTERNAL, "", 0.0);
    rate = api->registerOutputUpdate(trigger, yrkng::OU_EXPERIMENT_DATA_RATE, "");
  }
  void notifySimulationStart() override {}
  void notifySimulationEnd() override {}
  std::uint32_t getApiVersion() override { return yrkng::kSimulationPluginVersion; }
  std::uint32_t onShell(std::uint32_t) {
    switch (failure) {
      case STANDARD:
        throw std::runtime_error("calibration lost");
      case FOREIGN:
        throw 42;
      case STOP:
        throw yrkng::abort_simulation("operator stop");
      case NEGATIVE_RATE:
        rate->setDouble(-5.0, 0);
        break;
    }
    return 0;
  }

private:
  Failure failure;
  yrkng::YRKValue* rate = nullptr;
};

TEST_F(FacadeSession, WhatAPluginThrowsFailsTheStepThroughTheFacade) {
  const struct {
    FailingPlugin::Failure failure;
    const char* logged;
  } cases[] = {
      // The trigger machinery stops the executor itself on a standard exception and a stop request.
      {FailingPlugin::STANDARD, "ERROR TimelineExecutor: Simulation aborted during the execution of in-process for "
                                "experiment CAM"},
      {FailingPlugin::STOP, "ERROR TimelineExecutor: Simulation aborted during the execution of in-process for "
                            "experiment CAM"},
      // What it lets through ends at the facade.
      {FailingPlugin::FOREIGN, "ERROR YRK execution error: unknown exception"},
      {FailingPlugin::NEGATIVE_RATE,
       "ERROR YRK execution error: Error, attempt to set Experiment data rate to a negative value"},
  };
  for (const auto& c : cases) {
    start();
    yrkng::PluginApiImpl::Instance()->initialisePlugin("CAM", "in-process", new FailingPlugin(c.failure));
    takeLog();
    EXPECT_EQ(facade().executeTimelineTimeStep(kStart), -1) << c.logged;
    const Lines log = takeLog();
    EXPECT_TRUE(contains(log, c.logged)) << ::testing::PrintToString(log);
    plm.reset();
  }
}

}  // namespace
