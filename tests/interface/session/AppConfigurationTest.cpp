#include "interface/session/AppConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "interface/session/FileUtils.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"
#include "tests/interface/session/SessionFileFixture.h"
#include "tests/support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

using qent_test::SessionFileTest;
using qent_test::logText;

const std::string kAttitude = R"("attitudeSimulationConfiguration": {
    "kernelsList": {"id": "k", "baselineRelPath": "kernels", "fileList": [{"fileRelPath": "k.bsp", "description": "d"}, {"fileRelPath": "/abs/l.tls"}]},
    "baselineRelPath": "att", "ageConfigFileName": "age.xml", "fixedDefinitionsFile": "fixed.xml",
    "predefinedBlockFile": "blocks.xml", "eventDefinitionsFile": "events.xml"})";
const std::string kInstrument = R"("instrumentSimulationConfiguration": {"baselineRelPath": "inst",
    "unitFileName": "units.def", "configFileName": "config.cfg", "eventDefFileName": "events.def"})";

TEST_F(SessionFileTest, RootAndFileProblemsStopTheReading) {
  EXPECT_EQ(config->setRootPath(""), -1);
  EXPECT_EQ(config->setRootPath(at("missing")), -1);
  EXPECT_TRUE(config->getRootPath().empty());
  EXPECT_EQ(qent_test::takeLog(), (std::vector<std::string>{"ERROR Scenario Root path doesn't exist",
                                                           "INFO Cannot locate path: ",
                                                           "ERROR Scenario Root path doesn't exist",
                                                           "INFO Cannot locate path: " + at("missing")}));
  EXPECT_EQ(config->readFromJsonFile(at("none.json")), -1);
  EXPECT_EQ(qent_test::takeLog(), (std::vector<std::string>{"ERROR Configuration JSON file doesn't exist",
                                                           "INFO Cannot locate path: " + at("none.json")}));
}

// Windows drops the spaces and dots a path's last name ends with, and one
// dot only from a name inside a path: a root "plan 3 " was found as "plan 3",
// and then no file in it, every joined path keeping the space ("plan 3
// \att\fixed.xml" is not there). Refused at once, naming the root and its
// ending; "plan 3." is "plan 3" everywhere, and holds the session. POSIX
// keeps every name: there "plan 3 " is a folder of its own.
TEST_F(SessionFileTest, ARootWhoseLastNameWindowsCutsIsRefusedByItsEnding) {
  fs::create_directory(root.path() / "plan 3");
  fs::create_directory(root.path() / "plan 3" / "att");
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  for (const std::string ending : {" ", "..", " ."}) {
    const std::string folder = at("plan 3") + ending;
    SCOPED_TRACE(folder);
    if (windows) {
      EXPECT_EQ(config->setRootPath(folder), -1);
      EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{"ERROR Scenario Root path \"" + folder +
                                                               "\" ends with \"" + ending +
                                                               "\", which Windows drops from the folder's name but "
                                                               "not from the paths joined to it"});
    } else {
      fs::create_directory(folder);
      EXPECT_EQ(config->setRootPath(folder), 0);
      EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{});
    }
  }
  if (windows) {
    EXPECT_EQ(config->setRootPath(at("plan 3") + "."), 0);
    EXPECT_TRUE(FileUtils::pathExists(FileUtils::joined(config->getRootPath(), "att")));
    EXPECT_EQ(qent_test::takeLog(), std::vector<std::string>{});
  }
}

// A section's folder ("baselineRelPath") so named is refused as the root is,
// naming its ending: the outputs' folder "out " passed the reading and every
// output failed after the run ("...\out \sim.csv" is not there), the inputs'
// and the kernels' folders had their files called missing, and the
// experiment engine's report folder "yrk " was made as "yrk" and then written
// into as "yrk ". POSIX keeps every name: there each is a folder of its own.
TEST_F(SessionFileTest, ASectionFolderWhoseLastNameWindowsCutsIsRefusedByItsEnding) {
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const struct {
    const char* body;
    const char* key;
    const char* section;
    const char* folder;  // from the root
    const char* ending;
  } cases[] = {
      {R"({"outputFiles": {"baselineRelPath": "out ", "simDataFilePath": "sim.csv"}})", "baselineRelPath",
       "outputFiles", "out ", " "},
      {R"({"outputFiles": {"baselineRelPath": "out..", "simDataFilePath": "sim.csv"}})", "baselineRelPath",
       "outputFiles", "out..", ".."},
      {R"({"outputFiles": {"baselineRelPath": "out", "simOutputFilesPath": "yrk "}})", "simOutputFilesPath",
       "outputFiles", "out/yrk ", " "},
      {R"({"attitudeSimulationConfiguration": {"kernelsList": {"baselineRelPath": "kernels ."}}})",
       "baselineRelPath", "kernelsList", "kernels .", " ."},
      {R"({"inputFiles": {"baselineRelPath": "data ", "xmlPtrPath": "ptr.xml"}})", "baselineRelPath", "inputFiles",
       "data ", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // On Windows the folder without its ending is there.
    if (!windows) fs::create_directory(root.path() / c.folder);
    read(c.body);
    const std::string refusal = "ERROR Wrong configuration: \"" + std::string(c.key) + "\" at \"" + c.section +
                                "\" ends with \"" + c.ending +
                                "\", which Windows drops from the folder's name but not from the paths joined to it: " +
                                at(c.folder);
    EXPECT_EQ(logged(refusal), windows) << logText(log);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("Windows drops") != std::string::npos; }),
              windows ? 1 : 0)
        << logText(log);
  }
  // One dot is dropped inside a path as at its end: the folder holds its files.
  EXPECT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out.", "simDataFilePath": "sim.csv"}})"), windows ? 0 : -1)
      << logText(log);
}

#if !defined(_WIN32)
// A path through a folder the user may not search (root passes every
// permission, so the reading runs as an unprivileged user): the system's
// reason, "Permission denied", and not "does not exist", which would send
// the user looking for a missing file. A file missing from a folder the user
// may search still does not exist.
TEST_F(SessionFileTest, APathThroughAFolderTheUserMayNotSearchIsNamedWithTheSystemsReason) {
  fs::create_directories(root.path() / "locked/inner");
  qent_test::writeText(root / "locked/inner/session.json", "{}");
  qent_test::writeText(root / "locked/seg.json", "[]");
  qent_test::writeText(root / "session.json", R"({"sessionConfiguration": {"inputFiles": {"jsonSegmentFilePath": "locked/seg.json",
      "xmlPtrPath": "data/ptr.xml"}}})");
  qent_test::writeText(root / "instrument.json", R"({"sessionConfiguration": {"instrumentSimulationConfiguration":
      {"baselineRelPath": "locked/inner"}}})");
  qent_test::writeText(root / "missing.json", R"({"sessionConfiguration": {"inputFiles": {"jsonSegmentFilePath": "data/none.json",
      "xmlPtrPath": "data/ptr.xml"}}})");
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(root.path(), open);
  fs::permissions(root.path() / "data", open);
  fs::permissions(root.path() / "locked", fs::perms::owner_all);
  const std::string locked = at("locked");
  struct Case {
    const char* name;
    std::function<int(AppConfiguration&)> read;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"the scenario root", [&](AppConfiguration& c) { return c.setRootPath(locked + "/inner"); },
       "ERROR Scenario Root path \"" + locked + "/inner\" cannot be reached: Permission denied"},
      {"the session file", [&](AppConfiguration& c) { return c.readFromJsonFile(locked + "/inner/session.json"); },
       "ERROR Configuration JSON file \"" + locked + "/inner/session.json\" cannot be reached: Permission denied"},
      {"a file the session names",
       [&](AppConfiguration& c) { return c.setRootPath(root.path().string()) + c.readFromJsonFile(at("session.json")); },
       "ERROR Wrong configuration: \"jsonSegmentFilePath\" at \"inputFiles\" cannot be reached: the file it names, \"" +
           locked + "/seg.json\", cannot be reached: Permission denied"},
      {"a folder the session names",
       [&](AppConfiguration& c) { return c.setRootPath(root.path().string()) + c.readFromJsonFile(at("instrument.json")); },
       "ERROR Wrong configuration: \"baselineRelPath\" at \"instrumentSimulationConfiguration\" cannot be reached: the "
       "folder it names, \"" + locked + "/inner\", cannot be reached: Permission denied"},
      {"an output's folder",
       [&](AppConfiguration& c) { return FileUtils::outputPathChecks(locked + "/out/sim.csv", "simDataFilePath", &c) ? 0 : -1; },
       "WARNING simDataFilePath file path: \"" + locked + "/out\" cannot be reached: Permission denied\nERROR Cannot "
       "write the file \"" + locked + "/out/sim.csv\": Permission denied"},
      {"a missing file", [&](AppConfiguration& c) { return c.setRootPath(root.path().string()) + c.readFromJsonFile(at("missing.json")); },
       "ERROR Wrong configuration: \"jsonSegmentFilePath\" at \"inputFiles\" doesn't exist: the file it names, \"" +
           at("data/none.json") + "\", does not exist"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qent_test::ChildResult child = qent_test::runInChild(
        [&](std::string& text) {
          ReportHandler::resetErrorJson();
          AppConfiguration reading(handler);
          const int status = c.read(reading);
          for (const std::string& line : qent_test::takeLog()) text += line + "\n";
          return status < 0 ? 1 : 0;
        },
        {-1, true});
    if (child.status == 121) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(child.status, 1) << child.text;
    EXPECT_NE(child.text.find(c.error + "\n"), std::string::npos) << child.text;
    if (c.name != std::string("a missing file")) {
      EXPECT_EQ(child.text.find("exist"), std::string::npos) << child.text;
    }
  }
  fs::permissions(root.path() / "locked", fs::perms::owner_all);
}
#endif

TEST_F(SessionFileTest, DocumentLevelErrors) {
  struct Case {
    const char* text;
    const char* line;
  };
  for (const Case& c : {Case{"", "INFO Line: 0 - Column: 0: The document is empty."},
                        Case{"{\"a\": 1,}", "INFO Line: 0 - Column: 0: Missing a name for object member."},
                        Case{"{}\n{}", "INFO Line: 1 - Column: 0: The document root must not be followed by other values."},
                        Case{"{\"a\": \"caf\xE9\"}", "INFO Line: 0 - Column: 0: Invalid encoding in string."},
                        Case{"[]", "ERROR Error \"sessionConfiguration\" object must be specified"},
                        Case{"{\"sessionConfiguration\": 3}", "ERROR Error \"sessionConfiguration\" item must be an object"}}) {
    EXPECT_EQ(readText(c.text), -1) << c.text;
    EXPECT_LOGGED(c.line);
  }
  EXPECT_EQ(readText("{\"x\": 1"), -1);
  EXPECT_LOGGED("ERROR Error while parsing configuration file");
  EXPECT_LOGGED("INFO File path: \"" + at("session.json") + "\"");
}

TEST_F(SessionFileTest, HostileDocumentsAreRefusedWithoutCrashing) {
  EXPECT_EQ(readText("{\"sessionConfiguration\": " + std::string(300000, '[') + "}"), -1);
  EXPECT_LOGGED("ERROR Error while parsing configuration file");
  const char withNul[] = "{\"sessionConfiguration\": {}}\0garbage";
  EXPECT_EQ(readText(std::string(withNul, sizeof withNul - 1)), -1);
  EXPECT_LOGGED("INFO Line: 0 - Column: 0: The document root must not be followed by other values.");
}

TEST_F(SessionFileTest, RelativeRootResolvesAgainstTheWorkingDirectory) {
  const auto previous = fs::current_path();
  fs::current_path(root.path());
  qent_test::writeText(root / "session.json", R"({"sessionConfiguration": {"inputFiles": {"xmlPtrPath": "data/ptr.xml"}}})");
  AppConfiguration relative(handler);
  ASSERT_EQ(relative.setRootPath("."), 0);
  EXPECT_EQ(relative.readFromJsonFile("session.json"), 0);
  fs::current_path(previous);
  // Windows's absolute form drops the ".", POSIX's keeps it: the same file.
  EXPECT_EQ(relative.getSessionConfig().inputFiles.xmlPtrPath.lexically_normal(),
            (root.path() / "data/ptr.xml").lexically_normal());
  qent_test::takeLog();
}

TEST_F(SessionFileTest, LineAndColumnOfAnOffset) {
  struct Case {
    const char* text;
    std::size_t offset;
    int line;
    int column;
  };
  for (const Case& c : {Case{"abcdef", 3, 0, 0}, Case{"abc\ndef", 2, 1, 2}, Case{"a\nb\ncdef\ng", 6, 3, 3},
                        Case{"a\nbcd", 4, 1, 0}, Case{"a\nb\n", 4, 2, 0}}) {
    int line = -1;
    int column = -1;
    EXPECT_EQ(AppConfiguration::findLineFromOffset(c.text, c.offset, line, column), c.line > 0);
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
}

TEST_F(SessionFileTest, EmptySessionKeepsEveryDefault) {
  ASSERT_EQ(read("{}"), 0);
  const auto s = session();
  EXPECT_EQ(s.timeStep, 1);
  EXPECT_EQ(s.outputTimeStep, 1);
  EXPECT_TRUE(s.simulateTimeline);
  EXPECT_FALSE(s.filterStartTime.isValid());
  EXPECT_FALSE(s.attitudeSimulationConfigured);
  EXPECT_FALSE(s.instrumentSimulationConfigured);
  EXPECT_EQ(s.logging.stdOutLogLevel, "INFO");
  const ckParameters_s& ck = s.outputFiles.ckConfig;
  EXPECT_EQ(std::tie(ck.ckSpacecraftId, ck.ckSclkId, ck.ckFrameId, ck.ckSaPYFrameId, ck.ckSaMYFrameId,
                     ck.ckMgaBoomFrameId, ck.ckMgaDishFrameId, ck.ckTimeStep),
            std::make_tuple(-28, -28999, -28001, -28012, -28016, -28042, -28046, 300));
  EXPECT_EQ(ck.ckSaPYRefFrame + ck.ckSaMYRefFrame + ck.ckMgaBoomRefFrame + ck.ckMgaDishRefFrame,
            "ZORIX_SA+Y_ZEROZORIX_SA-Y_ZEROZORIX_MGA_APMZORIX_MGA_EL_ZERO");
  EXPECT_TRUE(ck.ckDefaultParams);
  EXPECT_FALSE(ck.spiceSaRotFixed);
}

TEST_F(SessionFileTest, FailedSectionDoesNotStopTheOthers) {
  EXPECT_EQ(read(R"({"sessionID": 5, "version": "v1", "source": [], "simulationConfiguration": {"timeStep": 10},
                     "logging": 1})"),
            -1);
  EXPECT_LOGGED("ERROR String value expected for configuration keyword: sessionID");
  EXPECT_LOGGED("ERROR Error \"source\" item at \"sessionConfiguration\" must be an object");
  EXPECT_LOGGED("ERROR Error \"logging\" item at \"sessionConfiguration\" must be an object");
  EXPECT_EQ(session().timeStep, 10);
  EXPECT_EQ(session().outputTimeStep, 10);
  EXPECT_EQ(session().version, "v1");
  EXPECT_EQ(session().sessionID, "");
}

TEST_F(SessionFileTest, SourceSection) {
  EXPECT_EQ(read(R"({"source": {"segmentation_info": {"plan_id": "p", "mnemonic": 1, "name": "n"},
                                "trajectory_info": {"trajectory": "T1"}}})"),
            0);
  EXPECT_EQ(session().segmentationInfo.plan_id, "p");
  EXPECT_EQ(session().trajectory, "T1");
  EXPECT_LOGGED("ERROR String value expected for configuration keyword: mnemonic");
  EXPECT_EQ(read(R"({"source": {"segmentation_info": [], "trajectory_info": {"trajectory": "T2"}}})"), -1);
  EXPECT_LOGGED("ERROR Error \"segmentation_info\" item at \"source\" must be an object");
  EXPECT_EQ(session().trajectory, "");  // not read after the failure
}

TEST_F(SessionFileTest, NumberRulesOfTheTimeSteps) {
  struct Case {
    const char* value;
    double timeStep;
  };
  for (const Case& c : {Case{"3000000000", 1}, Case{"2.5", 2.5}, Case{"7", 7}, Case{"\"5\"", 1}}) {
    ASSERT_EQ(read(std::string(R"({"simulationConfiguration": {"timeStep": )") + c.value + "}}"), 0) << c.value;
    EXPECT_EQ(session().timeStep, c.timeStep) << c.value;
    EXPECT_TRUE(log.empty()) << c.value;
  }
  ASSERT_EQ(read(R"({"simulationConfiguration": {"timeStep": 60, "outputTimeStep": 10}})"), 0);
  EXPECT_EQ(session().outputTimeStep, 10);
}

TEST_F(SessionFileTest, WrongFilterDateStillReadsTheRest) {
  EXPECT_EQ(read(R"({"simulationConfiguration": {"filterStartTime": "2031-01-01 00:00:00",
      "filterEndTime": "2031-01-02T00:00:00.250Z", "resizePtrBlocks": true, "simulateTimeline": "false"}})"),
            -1);
  // The Error says what it expects: a planner at screen level WARNING sees it alone.
  EXPECT_LOGGED("ERROR filterStartTime wrong date format: \"2031-01-01 00:00:00\" (expected YYYY-MM-DDThh:mm:ss, "
                "optionally followed by .mmm with three digits and by Z, years 1950 to 2049)");
  EXPECT_LOGGED("ERROR Boolean value expected for configuration keyword: simulateTimeline");
  const auto s = session();
  EXPECT_FALSE(s.filterStartTime.isValid());
  EXPECT_TRUE(s.filterEndTime.isValid());
  AbsTime end = s.filterEndTime;
  EXPECT_EQ(end.toString(), "2031-01-02T00:00:00.250Z");
  EXPECT_TRUE(s.resizePtrBlocks);
  EXPECT_TRUE(s.simulateTimeline);
}

TEST_F(SessionFileTest, LoggingSection) {
  ASSERT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out"},
                     "logging": {"stdOutLogLevel": 3, "jsonLogFile": "log.json", "spiceErrorFile": ""}})"),
            0);
  EXPECT_LOGGED("WARNING Invalid \"stdOutLogLevel\" setting, using INFO by default.");
  EXPECT_LOGGED("WARNING Invalid \"spiceErrorFile\" setting, disabled SPICE logs by default.");
  EXPECT_EQ(session().logging.stdOutLogLevel, "INFO");
  EXPECT_EQ(session().logging.jsonLogFile, fs::absolute(root.path() / "out" / "log.json"));
  EXPECT_TRUE(session().logging.spiceErrorFile.empty());
  ASSERT_EQ(read(R"({"logging": {"jsonLogFile": ""}})"), 0);
  EXPECT_LOGGED("WARNING Invalid \"jsonLogFile\" setting, disabled JSON log by default.");
}

TEST_F(SessionFileTest, AttitudeSectionResolvesItsFilesOnRequest) {
  ASSERT_EQ(read("{" + kAttitude + "}"), 0) << logText(log);
  EXPECT_TRUE(session().attitudeSimulationConfigured);
  EXPECT_EQ(config->getKernelsList(),
            (std::vector<fs::path>{fs::absolute(root.path() / "kernels/k.bsp"), fs::path("/abs/l.tls")}));
  EXPECT_EQ(config->getFixedDefinitionsFile(), root.path() / "att/fixed.xml");
  EXPECT_EQ(config->getAgeConfigFile(), root.path() / "att/age.xml");
  EXPECT_EQ(session().attitudeSimulationConfiguration.kernelsList.fileList[1].description, "");
}

TEST_F(SessionFileTest, AttitudeSectionErrors) {
  struct Case {
    std::string body;
    std::string line;
  };
  const std::string files = R"("ageConfigFileName": "a.xml", "predefinedBlockFile": "att/blocks.xml",
                               "eventDefinitionsFile": "att/events.xml")";
  const std::vector<Case> cases = {
      {R"({"baselineRelPath": "att"})", "ERROR Error \"kernelsList\" item not present at \"attitudeSimulationConfiguration\""},
      {R"({"kernelsList": []})", "ERROR Error \"kernelsList\" item at \"attitudeSimulationConfiguration\" must be an object"},
      {R"({"kernelsList": {"fileList": []}})", "WARNING Empty array \"fileList\" at \"kernelsList\", at least one \"fileList\"'s item required"},
      {R"({"kernelsList": {"fileList": [{"description": "x"}]}})", "ERROR Missing \"fileRelPath\" at \"fileList\" element with index: 0"},
      {R"({"kernelsList": {"fileList": [3]}})", "ERROR Error \"fileList\" items at \"kernelsList\" must be objects, error found at \"fileList\" element with index: 0"},
      {R"({"kernelsList": {}, "baselineRelPath": "nope"})", "ERROR Wrong configuration: \"baselineRelPath\" at \"attitudeSimulationConfiguration\" doesn't exist: the folder it names, \"" + at("nope") + "\", does not exist"},
      // The kernels' own folder, which was found missing only when the kernels were loaded.
      {R"({"kernelsList": {"baselineRelPath": "nope", "fileList": [{"fileRelPath": "k.bsp"}]}})", "ERROR Wrong configuration: \"baselineRelPath\" at \"kernelsList\" doesn't exist: the folder it names, \"" + at("nope") + "\", does not exist"},
      {R"({"kernelsList": {"baselineRelPath": "nope"}})", "ERROR Wrong \"kernelsList\" item at \"attitudeSimulationConfiguration\""},
      {R"({"kernelsList": {}, "userDefinitionFile": "x"})", "ERROR Missing or wrong \"ageConfigFileName\" keyword at \"attitudeSimulationConfiguration\""},
      {R"({"kernelsList": {}, "ageConfigFileName": "a", "userDefinitionFile": "x"})", "ERROR The keyword at \"userDefinitionFile\" has been deprecated, use \"fixedDefinitionsFile\" instead"},
      {R"({"kernelsList": {}, "fixedDefinitionsFile": "", )" + files + "}", "ERROR Wrong configuration: \"fixedDefinitionsFile\" at \"attitudeSimulationConfiguration\" doesn't exist: it names no file"},
      {R"({"kernelsList": {}, "fixedDefinitionsFile": "att/fixed.xml", "ageConfigFileName": "a", "eventDefinitionsFile": "att/events.xml"})", "ERROR Missing or wrong \"predefinedBlockFile\" keyword at \"attitudeSimulationConfiguration\""},
      {R"({"kernelsList": {}, "fixedDefinitionsFile": "att/fixed.xml", )" + files + R"(, "externalConstraintIds": []})", "WARNING Empty array \"externalConstraintIds\" at \"attitudeSimulationConfiguration\", at least one \"externalConstraintIds\"'s item required"},
      {R"({"kernelsList": {}, "fixedDefinitionsFile": "att/fixed.xml", )" + files + R"(, "externalConstraintIds": ["A", 3]})", "ERROR Error \"externalConstraintIds\" items at \"attitudeSimulationConfiguration\" must be strings, error found at \"externalConstraintIds\" element with index: 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(R"({"attitudeSimulationConfiguration": )" + c.body + "}"), -1) << c.body;
    EXPECT_LOGGED(c.line);
    EXPECT_FALSE(session().attitudeSimulationConfigured);
  }
  EXPECT_EQ(session().attitudeSimulationConfiguration.externalConstraintIds, std::vector<std::string>{"A"});
}

TEST_F(SessionFileTest, InstrumentSectionStoresAbsoluteFiles) {
  ASSERT_EQ(read("{" + kInstrument + "}"), 0) << logText(log);
  const auto& instrument = session().instrumentSimulationConfiguration;
  EXPECT_TRUE(session().instrumentSimulationConfigured);
  EXPECT_EQ(instrument.unitFileName, root.path() / "inst/units.def");
  EXPECT_TRUE(instrument.configFileName.is_absolute());

  ASSERT_EQ(read(R"({"instrumentSimulationConfiguration": {"baselineRelPath": "inst", "unitFileName": "",
      "configFileName": "config.cfg", "eventDefFileName": "events.def"}})"), 0);
  EXPECT_EQ(session().instrumentSimulationConfiguration.unitFileName, root.path() / "inst" / "");

  EXPECT_EQ(read(R"({"instrumentSimulationConfiguration": {"unitFileName": "inst/units.def", "configFileName": "x.cfg"}})"), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"configFileName\" at \"instrumentSimulationConfiguration\" doesn't exist: "
                "the file it names, \"" + at("x.cfg") + "\", does not exist");
  EXPECT_LOGGED("INFO Cannot locate path: " + at("x.cfg"));
  EXPECT_EQ(read(R"({"instrumentSimulationConfiguration": {"baselineRelPath": "nope"}})"), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"baselineRelPath\" at \"instrumentSimulationConfiguration\" doesn't exist: "
                "the folder it names, \"" + (root.path() / "nope").string() + "\", does not exist");
  EXPECT_EQ(read(R"({"instrumentSimulationConfiguration": {"unitFileName": 1}})"), -1);
  EXPECT_LOGGED("ERROR Missing or wrong \"unitFileName\" keyword at \"instrumentSimulationConfiguration\"");
}

TEST_F(SessionFileTest, InputFilesAndModelling) {
  ASSERT_EQ(read(R"({"inputFiles": {"baselineRelPath": "data", "xmlPtrPath": "ptr.xml", "jsonSegmentFilePath": "",
      "segmentTimelineFilePath": "timeline.itl", "eventTimelineFilePath": "",
      "modellingConfiguration": {"baselineRelPath": "../model", "edfFileName": "exp.edf", "observationDefFileName": ""}}})"),
            0) << logText(log);
  const auto s = session();
  EXPECT_EQ(s.inputFiles.xmlPtrPath, root.path() / "data/ptr.xml");
  EXPECT_TRUE(s.inputFiles.jsonSegmentFilePath.empty());
  EXPECT_EQ(s.inputFiles.eventTimelineFilePath, fs::absolute(root.path() / "data" / ""));
  EXPECT_EQ(s.instrumentSimulationConfiguration.edfFileName, root.path() / "data/../model/exp.edf");
  EXPECT_TRUE(s.instrumentSimulationConfiguration.observationDefFileName.empty());

  // Modelling problems are reported but do not fail the reading.
  ASSERT_EQ(read(R"({"inputFiles": {"xmlPtrPath": 4, "modellingConfiguration": {"baselineRelPath": "model"}}})"), 0);
  EXPECT_LOGGED("ERROR String value expected for configuration keyword: xmlPtrPath");
  EXPECT_LOGGED("ERROR Missing or wrong \"edfFileName\" keyword at \"modellingConfiguration\"");

  EXPECT_EQ(read(R"({"inputFiles": {"jsonSegmentFilePath": "none.json", "xmlPtrPath": "data/ptr.xml"}})"), -1);
  EXPECT_LOGGED("ERROR Wrong configuration: \"jsonSegmentFilePath\" at \"inputFiles\" doesn't exist: "
                "the file it names, \"" + at("none.json") + "\", does not exist");
  // The key is present: the message says that the file it names is missing.
  read(R"({"inputFiles": {"modellingConfiguration": {"edfFileName": "missing.edf"}}})");
  EXPECT_LOGGED("ERROR Wrong configuration: \"edfFileName\" at \"modellingConfiguration\" doesn't exist: the file it "
                "names, \"" + at("missing.edf") + "\", does not exist");
  EXPECT_EQ(read(R"({"inputFiles": {"modellingConfiguration": []}})"), -1);
  EXPECT_LOGGED("ERROR Error \"modellingConfiguration\" item at \"inputFiles\" must be an object");
}

// A scenario in a folder whose name holds letters outside ASCII, as a user's
// folder on Windows does ("C:\\Users\\José\\..."): the root, the session
// file and every name in it are UTF-8 texts, and the paths the reading gives
// name those very files. The expected paths are built with the standard's own
// UTF-8 conversion (u8path). On Windows the root and the files were once
// widened byte by byte, "é" (C3 A9) naming "Ã©": the root was refused as
// missing and the output was named otherwise.
TEST_F(SessionFileTest, AFolderAndFilesNamedOutsideAsciiAreReadAsUtf8) {
  const fs::path folder = root.path() / fs::u8path(u8"\u00dcbung d\u00e9mo");
  fs::create_directories(folder / "inst");
  fs::create_directories(folder / fs::u8path(u8"r\u00e9sultats"));
  for (const char* file : {"inst/units.def", "inst/config.cfg", "inst/events.def"}) std::ofstream(folder / file);
  const std::string rootText = folder.u8string();
  std::ofstream(folder / "session.json") << u8R"({"sessionConfiguration": {
      "instrumentSimulationConfiguration": {"baselineRelPath": "inst", "unitFileName": "units.def",
          "configFileName": "config.cfg", "eventDefFileName": "events.def"},
      "outputFiles": {"baselineRelPath": "résultats", "powerFilePath": "données_é.csv"}}})";
  config = std::make_unique<AppConfiguration>(handler);
  ASSERT_EQ(config->setRootPath(rootText), 0) << logText(qent_test::takeLog());
  ASSERT_EQ(config->readFromJsonFile((folder / "session.json").u8string()), 0) << logText(qent_test::takeLog());
  EXPECT_EQ(session().instrumentSimulationConfiguration.unitFileName, folder / "inst/units.def");
  EXPECT_EQ(session().outputFiles.powerFilePath,
            folder / fs::u8path(u8"r\u00e9sultats") / fs::u8path(u8"donn\u00e9es_\u00e9.csv"));
  EXPECT_EQ(session().outputFiles.powerFilePath.filename().u8string(), u8"donn\u00e9es_\u00e9.csv");
}

// A root spelled through a folder that does not exist ("Nirgendwo_ß\.."),
// which Windows resolves in the text, into a folder named outside ASCII: its
// kernel outputs' folder is reached through the folder's short form. It was
// refused as having none ("the folder's name holds letters outside ASCII and
// has no short 8.3 form"), the short form asked for the path as written.
TEST_F(SessionFileTest, ARootThatClimbsThroughAMissingFolderIsTakenAsWindowsResolvesIt) {
  if (qent::platform::kPathRules != qent::platform::PathRules::windows) GTEST_SKIP() << "Windows resolves \"..\" in the text";
  const fs::path folder = root.path() / fs::u8path(u8"\u00dcbung \u03a9");
  fs::create_directories(folder / "out");
  std::ofstream(folder / "session.json") << R"({"sessionConfiguration": {
      "outputFiles": {"baselineRelPath": "out", "ckAttitudeFilePath": "sc.bc", "ckSaFilePath": "sa.bc"}}})";
  const std::string climbing = root.path().u8string() + u8"\\Nirgendwo_\u00df\\..\\\u00dcbung \u03a9";
  config = std::make_unique<AppConfiguration>(handler);
  ASSERT_EQ(config->setRootPath(climbing), 0) << logText(qent_test::takeLog());
  EXPECT_EQ(config->readFromJsonFile(climbing + "\\session.json"), 0) << logText(qent_test::takeLog());
  EXPECT_FALSE(fs::exists(root.path() / fs::u8path(u8"Nirgendwo_\u00df")));
}

// An attitude kernel in a folder that shares its short 8.3 name with the one
// beside it (wine gives "n2-simout" and "n2-simout2" one), below a folder
// named outside ASCII: the toolkit reaches its folder through the short form
// of the folder above and the ASCII names below it, so the session is taken.
// It was refused before the run ("the short 8.3 form "...\N2-S~ATZ\"
// reaches another entry"), the folder looked at with the separator it ends
// with.
TEST_F(SessionFileTest, AKernelInAFolderThatSharesItsShortNameIsTaken) {
  const fs::path folder = root.path() / fs::u8path(u8"Kerne_\u00f1") / "kurz";
  for (const char* name : {"n2-simout", "n2-simout2"}) fs::create_directories(folder / name);
  const std::string kernel = (folder / "n2-simout2" / "sc.bc").generic_u8string();
  EXPECT_EQ(read(R"({"outputFiles": {"ckAttitudeFilePath": ")" + kernel + R"("}})"), 0) << logText(log);
  EXPECT_EQ(qent::toolkitFolderRefusal(kernel), "");
}

// The outputs' folder is refused when it is missing and when a regular file
// takes its place: every output of the run would fail after it.
TEST_F(SessionFileTest, TheOutputsFolderMustBeAFolder) {
  qent_test::writeText(root / "file", "not a folder");
  struct Case {
    const char* folder;
    std::vector<std::string> log;
  };
  for (const Case& c :
       {Case{"file", {"ERROR Wrong configuration: \"baselineRelPath\" at \"outputFiles\" is not a directory: " + at("file")}},
        Case{"none", {"ERROR Wrong configuration: \"baselineRelPath\" at \"outputFiles\" doesn't exist: the folder it "
                      "names, \"" + at("none") + "\", does not exist",
                      "INFO Cannot locate path: " + at("none")}}}) {
    EXPECT_EQ(read(std::string(R"({"outputFiles": {"baselineRelPath": ")") + c.folder +
                   R"(", "ckAttitudeFilePath": "sc.bc"}})"),
              -1);
    EXPECT_EQ(log, c.log) << c.folder;
    EXPECT_TRUE(session().outputFiles.ckAttitudeFilePath.empty()) << c.folder;
  }
  EXPECT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out", "ckAttitudeFilePath": "sc.bc"}})"), 0) << logText(log);
}

// The toolkit takes file names of at most 255 characters, and a kernel is
// written under its path plus a 15-character temporary suffix first: a kernel
// path of more than 240 characters (absolute, as resolved) is refused before
// any run, naming it.
TEST_F(SessionFileTest, KernelPathsTheToolkitCannotTakeAreRefused) {
  const std::string folder = at("out") + "/";
  struct Case {
    const char* key;
    std::size_t length;  // of the resolved path
    bool refused;
  };
  const Case cases[] = {{"ckAttitudeFilePath", 240, false}, {"ckAttitudeFilePath", 241, true},
                        {"ckSaFilePath", 241, true},        {"ckMgaFilePath", 300, true},
                        {"ckMgaFilePath", 200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.length));
    const std::string name = std::string(c.length - folder.size() - 3, 'k') + ".bc";
    const std::string resolved = folder + name;
    ASSERT_EQ(resolved.size(), c.length);
    // Given relative to the section's folder: the resolved path counts.
    const int result = read(std::string(R"({"outputFiles": {"baselineRelPath": "out", ")") + c.key + R"(": ")" +
                            name + R"(", "txtAttitudeFilePath": "a.txt"}})");
    const std::string error = std::string("ERROR Wrong configuration: \"") + c.key +
                              "\" at \"outputFiles\" is longer than 240 characters, the most a SPICE kernel path "
                              "may have: " +
                              resolved;
    EXPECT_EQ(result, c.refused ? -1 : 0) << logText(log);
    EXPECT_EQ(logged(error), c.refused) << logText(log);
  }
  // Each path too long is named in one reading.
  EXPECT_EQ(read(R"({"outputFiles": {"ckAttitudeFilePath": "/)" + std::string(250, 'a') + R"(", "ckSaFilePath": "/)" +
                 std::string(250, 'b') + R"("}})"),
            -1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("the most a SPICE kernel path") != std::string::npos; }),
            2);
}

TEST_F(SessionFileTest, OutputFilesAndCkParameters) {
  ASSERT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out", "ckAttitudeFilePath": "sc.bc",
      "ckSaFilePath": "/abs/sa.bc", "simDataFilePath": 3, "powerFilePath": "no/dir/p.csv",
      "ckConfig": {"ckTimeStep": 60}}})"),
            0) << logText(log);
  const auto out = session().outputFiles;
  EXPECT_EQ(out.ckAttitudeFilePath, root.path() / "out/sc.bc");
  EXPECT_EQ(out.ckSaFilePath, "/abs/sa.bc");
  EXPECT_TRUE(out.simDataFilePath.empty());
  EXPECT_EQ(out.ckConfig.ckTimeStep, 60);
  EXPECT_FALSE(out.ckConfig.ckDefaultParams);
  EXPECT_LOGGED("ERROR String value expected for configuration keyword: simDataFilePath");

  EXPECT_EQ(read(R"({"outputFiles": {"ckConfig": {"ckSclkId": "x", "ckFrameId": 1.5, "ckTimeStep": 60}}})"), -1);
  EXPECT_LOGGED("ERROR Wrong \"ckSclkId\" item at \"ckParameters\"");
  EXPECT_LOGGED("ERROR Integer value expected for configuration keyword: ckFrameId");
  EXPECT_LOGGED("ERROR Wrong \"ckFrameId\" item at \"ckParameters\"");
  EXPECT_EQ(session().outputFiles.ckConfig.ckTimeStep, 300);
  EXPECT_TRUE(session().outputFiles.ckConfig.ckDefaultParams);

  EXPECT_EQ(read(R"({"outputFiles": {"ckConfig": [], "txtAttitudeFilePath": "a.txt"}})"), -1);
  EXPECT_TRUE(session().outputFiles.txtAttitudeFilePath.empty());
  EXPECT_EQ(read(R"({"outputFiles": {"ckConfig": {"spiceSaRotFixed": 1}}})"), -1);
  EXPECT_LOGGED("ERROR Could not parse configuration keyword \"spiceSaRotFixed\" at \"ckParameters\".");
}

// A path absolute by the system's rules stands as written; any other joins
// the outputs folder. On Windows a drive written with '/', a share and the
// system's long form are absolute (a share joined to the folder would name a
// folder of the local drive); on POSIX they are names in the folder.
TEST_F(SessionFileTest, OutputPathsAbsoluteByTheSystemsRulesStandAsWritten) {
  const char* const written[] = {"C:/plans/att.bc", "\\\\srv\\share\\sa.bc", "\\\\?\\C:\\plans\\mga.bc",
                                 "plans/att.txt"};
  ASSERT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out", "ckAttitudeFilePath": "C:/plans/att.bc",
      "ckSaFilePath": "\\\\srv\\share\\sa.bc", "ckMgaFilePath": "\\\\?\\C:\\plans\\mga.bc",
      "txtAttitudeFilePath": "plans/att.txt"}})"),
            0)
      << logText(log);
  const auto out = session().outputFiles;
  const fs::path resolved[] = {out.ckAttitudeFilePath, out.ckSaFilePath, out.ckMgaFilePath, out.txtAttitudeFilePath};
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  for (std::size_t i = 0; i < 4; ++i) {
    const bool absolute = windows && i < 3;
    // A relative one is written in its folder's separator ("...\out\plans\att.txt" on Windows).
    EXPECT_EQ(resolved[i].string(),
              absolute ? fs::path(written[i]).string() : (root.path() / "out" / fs::path(written[i]).make_preferred()).string())
        << written[i];
  }
  // A drive's current folder joins the outputs folder, as any relative name,
  // into a name that Windows reads otherwise: the reading is refused there
  // (SessionFileTest.AnOutputNamedFromADrivesCurrentFolderIsRefusedNamingIt).
  EXPECT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out", "ckAttitudeFilePath": "C:att.bc"}})"), windows ? -1 : 0)
      << logText(log);
  EXPECT_EQ(session().outputFiles.ckAttitudeFilePath.string(), (root.path() / "out").string() + "/C:att.bc");
  // An input on a share that is not there is missing there, not on the local drive.
  const std::string share = "\\\\qent-no-server\\share\\plan.itl";
  EXPECT_EQ(read(R"({"inputFiles": {"segmentTimelineFilePath": "\\\\qent-no-server\\share\\plan.itl"}})"), -1);
  const std::string named = windows ? fs::path(share).string() : (root.path() / share).string();
  EXPECT_LOGGED("ERROR Wrong configuration: \"segmentTimelineFilePath\" at \"inputFiles\" doesn't exist: the file it "
                "names, \"" + named + "\", does not exist");
}

// A kernel a meta-kernel lists is an input of the run by the same rule as the
// session's own paths: on Windows one on a share keeps its server (made
// absolute by the standard library it would become "Z:\qent-no-server\...",
// a file of the local drive that no output is compared with); on POSIX the
// name is relative, in the working folder.
TEST_F(SessionFileTest, AKernelAMetaKernelListsOnAShareIsAnInputThere) {
  const std::string share = "\\\\qent-no-server\\share\\leap.tls";
  qent_test::writeText(root / "kernels/set.tm",
                       "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = ( '" + share + "' )\n\\begintext\n");
  ASSERT_EQ(read(R"({"attitudeSimulationConfiguration": {
      "kernelsList": {"baselineRelPath": "kernels", "fileList": [{"fileRelPath": "set.tm"}]},
      "baselineRelPath": "att", "ageConfigFileName": "age.xml", "fixedDefinitionsFile": "fixed.xml",
      "predefinedBlockFile": "blocks.xml", "eventDefinitionsFile": "events.xml"}})"),
            0)
      << logText(log);
  const bool windows = qent::platform::kPathRules == qent::platform::PathRules::windows;
  const fs::path expected = windows ? fs::path(share) : fs::current_path() / share;
  std::vector<fs::path> listed;
  for (const qent::NamedFile& input : config->runInputs()) {
    if (input.what.rfind("a kernel that the kernel", 0) == 0) listed.push_back(input.file);
  }
  EXPECT_EQ(listed, std::vector<fs::path>{expected});
}

TEST_F(SessionFileTest, PowerConfiguration) {
  struct Case {
    const char* power;
    int result;
    const char* line;
  };
  for (const Case& c : {Case{R"({"powerTimeStep": 30, "powerOptimized": true})", 0, nullptr},
                        Case{R"({"powerTimeStep": 30.005})", 0, nullptr},
                        Case{R"({"powerTimeStep": 25})", -1, "ERROR Configuration keyword \"powerTimeStep\" must be a multiple of the simulation timestep."},
                        Case{R"({"powerTimeStep": 5})", -1, "ERROR Configuration keyword \"powerTimeStep\" must equal or greater than the simulation timestep."},
                        Case{R"({"powerTimeStep": "x"})", -1, "ERROR Could not parse configuration keyword \"powerTimeStep\" at \"powerConfig\"."},
                        Case{R"({"other": 1})", 0, "WARNING Configuration \"powerConfig\" object found but empty. Using default power settings."},
                        Case{"[]", -1, "ERROR Error \"powerConfig\" item at \"outputFiles\" must be an object"}}) {
    EXPECT_EQ(read(std::string(R"({"simulationConfiguration": {"timeStep": 10},
        "outputFiles": {"powerFilePath": "p.csv", "powerConfig": )") + c.power + "}}"),
              c.result)
        << c.power;
    if (c.line) {
      EXPECT_LOGGED(c.line);
    }
  }
  EXPECT_EQ(read(R"({"outputFiles": {"powerConfig": {}}})"), -1);
  EXPECT_LOGGED("ERROR Configuration object \"powerConfig\" was specified but \"powerFilePath\" is missing.");
}

TEST_F(SessionFileTest, DataPacks) {
  ASSERT_EQ(read(R"({"outputFiles": {"baselineRelPath": "out", "dataPacks": [
      {"filePath": "a.csv", "precision": 3, "fields": [{"type": "time", "overlayId": "ignored"},
          {"type": "QENT", "overlayId": "SA_ANGLE", "vector": [1, 0, 0], "hixEventIndex": 2, "hixEventMode": "STATE"}]},
      {"type": "CALLBACK", "filePath": "b", "timeStep": 2, "fields": [{"type": "TULQA", "overlayId": "X", "precision": 12}]}]}})"),
            0) << logText(log);
  const auto packs = session().outputFiles.dataPacks;
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].filePath, root.path() / "out/a.csv");
  EXPECT_EQ(packs[0].fields[0].format, "utc");
  EXPECT_TRUE(packs[0].fields[0].overlayId.empty());
  EXPECT_EQ(packs[0].fields[1].precision, 3);
  EXPECT_EQ(packs[0].fields[1].vector, (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(packs[0].fields[1].hixEventMode, hixEventMode_e::STATE);
  EXPECT_EQ(packs[1].type, dataPackType_e::CALLBACK);
  EXPECT_EQ(packs[1].timeStep, 2);
  EXPECT_EQ(packs[1].fields[0].type, dataPackFieldType_e::TULQA);

  ASSERT_EQ(read(R"({"outputFiles": {"dataPacks": [{"filePath": "c.csv", "timeStep": 3.005,
      "fields": [{"type": "QENT", "overlayId": "X"}]}, {"filePath": "d.csv", "precision": 0, "fields": [{"type": "time"}]}]}})"),
            0) << logText(log);
  EXPECT_EQ(session().outputFiles.dataPacks[0].fields[0].precision, 6);
  EXPECT_EQ(session().outputFiles.dataPacks[0].timeStep, 3.005);
}

TEST_F(SessionFileTest, DataPackErrors) {
  const std::string file = at("p.csv");
  struct Case {
    std::string pack;
    std::string line;
  };
  const std::string fields = R"("fields": [{"type": "time"}])";
  const std::vector<Case> cases = {
      {"{" + fields + "}", "ERROR Missing \"filePath\" at \"dataPacks\" element with index: 0"},
      {R"({"filePath": "", )" + fields + "}", "ERROR Empty string value found for configuration keyword: filePath"},
      {R"({"filePath": "p.csv", "timeStep": 2.995, )" + fields + "}", "ERROR Datapack keyword \"timeStep\" must be a multiple of the simulation timestep at datapack: " + file},
      {R"({"filePath": "p.csv", "timeStep": "x", )" + fields + "}", "ERROR Wrong \"timeStep\" at datapack: " + file},
      {R"({"filePath": "p.csv", "precision": 13, )" + fields + "}", "ERROR An integer value in range 0..12 is expected for datapack keyword \"precision\", at datapack: " + file},
      {R"({"filePath": "p.csv", "precision": -1, )" + fields + "}", "ERROR An integer value in range 0..12 is expected for datapack keyword \"precision\", at datapack: " + file},
      {R"({"filePath": "p.csv", "timeStep": 0.5, )" + fields + "}", "ERROR Datapack keyword \"timeStep\" must equal or greater than the simulation timestep at datapack: " + file},
      {R"({"filePath": "p.csv", "fields": []})", "WARNING Empty array \"fields\" at \"dataPacks\", at least one \"fields\"'s item required"},
      {R"({"filePath": "p.csv", "fields": [{"type": "QENT"}]})", "ERROR Missing \"overlayId\" at \"fields\" element with index: 0 at datapack: " + file},
      {R"({"filePath": "p.csv", "fields": [{"type": "QENT", "overlayId": "X", "hixEventIndex": 3}]})", "ERROR 'VALUE' or 'STATE' string expected for \"hixEventMode\" at \"fields\" element with index: 0 at datapack: " + file},
      {R"({"filePath": "p.csv", "fields": [{"type": "QENT", "overlayId": "X", "hixEventMode": "STATE"}]})", "ERROR Integer value expected for datapack keyword \"hixEventIndex\", at \"fields\" element with index: 0 at datapack: " + file},
      {R"({"filePath": "p.csv", "fields": [{"type": "time"}, {"type": "QENT", "overlayId": "X", "vector": [1, "0", 0]}]})", "ERROR Invalid \"vector\" element with index: 1 at \"fields\" element with index: 1 at datapack: " + file},
      {R"({"filePath": "p.csv", "fields": [{"type": "QENT", "overlayId": "X", "vector": [1, 0, 0, 4]}]})", "ERROR Three elements expected for \"vector\" at \"fields\" element with index: 0 at datapack: " + file},
      {R"({"filePath": "p.csv", "fields": [{"type": "QENT", "overlayId": "X", "unit": 1}]})", "ERROR String value expected for \"unit\" at \"fields\" element with index: 0 at datapack: " + file},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(R"({"outputFiles": {"dataPacks": [)" + c.pack + "]}}"), -1) << c.pack;
    EXPECT_LOGGED(c.line);
  }
  EXPECT_EQ(read(R"({"outputFiles": {"dataPacks": []}})"), -1);
  EXPECT_LOGGED("WARNING Empty array \"dataPacks\" at \"outputFiles\", at least one \"dataPacks\"'s item required");
}

// Unknown pack and field types are reported but fail nothing: the pack is
// written as CSV and the field is appended (as a time column).
TEST_F(SessionFileTest, UnknownPackAndFieldTypesAreReportedAndKept) {
  const std::string file = at("p.csv");
  ASSERT_EQ(read(R"({"outputFiles": {"dataPacks": [
      {"type": "csv", "filePath": "p.csv", "fields": [{"type": "overlay", "overlayId": "X", "label": "L"},
                                                       {"type": "QENT", "overlayId": "Y"}]},
      {"type": "CALLBACK", "filePath": "q", "fields": [{"label": "untyped"}]}]}})"),
            0)
      << logText(log);
  EXPECT_LOGGED("ERROR Invalid \"type\", expected \"CSV\" or \"CALLBACK\", at \"dataPacks\" element with index: 0");
  EXPECT_LOGGED("ERROR Invalid \"type\", expected \"time\" or \"overlay\", at \"fields\" element with index: 0 at "
                "datapack: " +
                file);
  EXPECT_LOGGED("ERROR Invalid \"type\", expected \"time\" or \"overlay\", at \"fields\" element with index: 0 at "
                "datapack: " +
                at("q"));
  const auto packs = session().outputFiles.dataPacks;
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].type, dataPackType_e::CSV);
  ASSERT_EQ(packs[0].fields.size(), 2u);
  EXPECT_EQ(packs[0].fields[0].type, dataPackFieldType_e::TIME);
  EXPECT_EQ(packs[0].fields[0].label, "L");
  EXPECT_EQ(packs[0].fields[1].overlayId, "Y");
  EXPECT_EQ(packs[1].type, dataPackType_e::CALLBACK);
  ASSERT_EQ(packs[1].fields.size(), 1u);
  EXPECT_EQ(packs[1].fields[0].label, "untyped");
}

TEST_F(SessionFileTest, FailingSecondPackKeepsTheFirst) {
  EXPECT_EQ(read(R"({"outputFiles": {"dataPacks": [{"filePath": "a.csv", "fields": [{"type": "time"}]},
                                                    {"filePath": "b.csv"}]}})"),
            -1);
  EXPECT_LOGGED("ERROR Missing \"fields\" at \"dataPacks\" element with index: 1");
  EXPECT_EQ(session().outputFiles.dataPacks.size(), 1u);
}

// The experiment engine takes ';' for the separator of a folder list: a
// folder "plan;v2" would be searched as "plan" and "v2", and its files read
// or written elsewhere. Every folder the session hands that engine is
// checked when the session is read, and one holding a ';' refuses the
// session, named once by the first key that names it. A ';' in a file's own
// name, or in a folder only the attitude engine uses, is no list.
TEST_F(SessionFileTest, AFolderHoldingASemicolonIsRefusedForTheExperimentEngine) {
  for (const char* dir : {"in;st", "inst/u;1", "da;ta", "mo;del", "model/o;1", "out/yrk;1", "out/yrk"}) {
    fs::create_directories(root.path() / dir);
  }
  for (const char* file : {"in;st/units.def", "in;st/config.cfg", "in;st/events.def", "inst/u;1/units.def",
                           "inst/unit;s.def", "da;ta/timeline.itl", "da;ta/events.evf", "mo;del/exp.edf",
                           "mo;del/obs.def", "model/o;1/obs.def"}) {
    qent_test::writeText(root / file, "");
  }
  const auto instrument = [](const std::string& base, const std::string& units) {
    return R"("instrumentSimulationConfiguration": {"baselineRelPath": ")" + base + R"(", "unitFileName": ")" + units +
           R"(", "configFileName": "config.cfg", "eventDefFileName": "events.def"})";
  };
  const auto inputs = [](const std::string& data, const std::string& model, const std::string& obs) {
    return R"("inputFiles": {"segmentTimelineFilePath": ")" + data + R"(/timeline.itl", "eventTimelineFilePath": ")" +
           data + R"(/events.evf", "modellingConfiguration": {"baselineRelPath": ")" + model +
           R"(", "edfFileName": "exp.edf", "observationDefFileName": ")" + obs + R"("}})";
  };
  const auto outputs = [](const std::string& folder) {
    return R"("outputFiles": {"baselineRelPath": "out", "simOutputFilesPath": ")" + folder + "\"}";
  };
  const auto refused = [this](const std::string& folder, const std::string& key, const std::string& object) {
    return "ERROR Wrong configuration: the folder \"" + at(folder) + "\" of \"" + key + "\" at \"" + object +
           "\" holds a ';', which the experiment engine takes for the separator of a folder list: rename the folder";
  };
  const struct {
    const char* name;
    std::string body;
    std::vector<std::string> errors;  // none: the session is read
  } cases[] = {
      {"plain folders", instrument("inst", "units.def") + "," + inputs("data", "model", "obs.def") + "," + outputs("yrk"),
       {}},
      {"a file's own name", instrument("inst", "unit;s.def") + "," + inputs("data", "model", "obs.def"), {}},
      // The folder of the three instrument files is named once.
      {"instrument folder", instrument("in;st", "units.def"),
       {refused("in;st", "unitFileName", "instrumentSimulationConfiguration")}},
      {"units folder", instrument("inst", "u;1/units.def"),
       {refused("inst/u;1", "unitFileName", "instrumentSimulationConfiguration")}},
      {"timelines folder", instrument("inst", "units.def") + "," + inputs("da;ta", "model", "obs.def"),
       {refused("da;ta", "eventTimelineFilePath", "inputFiles")}},
      {"modelling folder", instrument("inst", "units.def") + "," + inputs("data", "mo;del", "obs.def"),
       {refused("mo;del", "edfFileName", "modellingConfiguration")}},
      {"observation definitions folder", instrument("inst", "units.def") + "," + inputs("data", "model", "o;1/obs.def"),
       {refused("model/o;1", "observationDefFileName", "modellingConfiguration")}},
      {"experiment output folder", instrument("inst", "units.def") + "," + outputs("yrk;1"),
       {refused("out/yrk;1", "simOutputFilesPath", "outputFiles")}},
      // Without the experiment engine its output folder is handed to no one.
      {"no experiment engine", outputs("yrk;1"), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read("{" + c.body + "}"), c.errors.empty() ? 0 : -1) << c.name << "\n" << logText(log);
    std::vector<std::string> errors;
    for (const std::string& line : qent_test::eitherSeparator(log)) {
      if (line.rfind("ERROR", 0) == 0) errors.push_back(line);
    }
    std::vector<std::string> expected = qent_test::eitherSeparator(c.errors);
    std::sort(errors.begin(), errors.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(errors, expected) << c.name;
  }
}

}  // namespace
