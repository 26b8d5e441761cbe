// The fixture configuration as a whole, file reading and line syntax.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "ConfigReaderFixture.h"
#include "tests/support/Environment.h"

namespace {

using ConfigFileTest = ConfigReaderFixture;

TEST_F(ConfigFileTest, FixtureConfigurationLoadsEveryArea) {
  ASSERT_EQ(loadFrom(qent_test::fixturePath("YRK/config"), "yrk.cfg"), YRK_SEVERITY_OK) << allLines();
  EXPECT_STREQ(CRMissionID, "Zorix");
  EXPECT_STREQ(CRGetSOCLabel(), "ZSOC");
  EXPECT_EQ(CRDataPath[CR_PATH_ITL_DATA].defined, 1);
  EXPECT_STREQ(CRDataPath[CR_PATH_ITL_DATA].directory, "itl;more_itl");
  CRValue_t value{};
  CRGetSetting(NUMBER_OF_DAY_DIGITS, &value);
  EXPECT_EQ(value.uintValue, 4u);
  EXPECT_EQ(CRGetYRKBooleanSetting(WRITE_FILE_DIRS), 1);
  for (int id = 0; id < CR_NR_OF_OUTPUT_FILES; ++id)
    EXPECT_EQ(CRGetOutputFileWritten(id), id == 14 || id == 5 || id == 18 ? 1 : 0) << id;
  const CROutputFormat_t* power = CRGetOutputFormat(CR_OUTPUT_POWER, CR_LEVEL_EXPERIMENT, "ANY", nullptr);
  EXPECT_STREQ(power->unit, "mW");
  EXPECT_DOUBLE_EQ(power->factor, 1000.0);
  EXPECT_EQ(CROutputAlignment[1].second, 30);

  ASSERT_EQ(CRNrOfResources, 2);
  EXPECT_EQ(CRResource[0]->nrOfEntries, 3);
  EXPECT_EQ(CRResource[0]->entry[2]->value.type, CR_VALUE_NONE);
  const CRResource_t* downlink = CRResource[1];
  EXPECT_EQ(downlink->level, static_cast<unsigned>(CR_RES_LEVEL_MODE));
  EXPECT_STREQ(downlink->label2, "MODE_A");
  EXPECT_DOUBLE_EQ(downlink->defaultValue.realValue, 102400.0);
  EXPECT_DOUBLE_EQ(downlink->factor, 1024.0);

  EXPECT_EQ(CRNrOfPeriodDefs, 3);
  const double start = timeOf("2031-001T00:00:00Z");
  EXPECT_EQ(CRGetMTPNumber(start + 30 * 86400.0), 0);  // the periods file needs orbits
  char name[100];
  EXPECT_EQ(CRGetFileNameString(14, 0, 0, 0, 0, 0, 'S', 0, 0, 'a', 'b', "EXP1", 12, 45, name), 1);
  EXPECT_STREQ(name, "EVF_MA_012_045.evf");
  EXPECT_EQ(CRPowerModelParamerList[CR_PM_BATTERY_DOD_SOFT_LIMIT], 80);
  ASSERT_EQ(CRNrOfResourcesReportDef, 1);
  EXPECT_EQ(CRResourceReportList[0]->nrOfExperiments, 2);

  ASSERT_EQ(CRGetNrOfLoadedFiles(), 3);
  EXPECT_EQ(CRGetLoadedFile(0)->fileLevel, 1);
  EXPECT_STREQ(CRGetLoadedFile(0)->version, "1.4");
  EXPECT_EQ(CRGetLoadedFile(1)->fileLevel, 2);
  EXPECT_STREQ(CRGetLoadedFile(2)->fileName, "periods.dat");
  EXPECT_EQ(CRGetLoadedFile(3), nullptr);
  EXPECT_EQ(CRConfigFileLoaded, 1);
}

TEST_F(ConfigFileTest, MissingFileKeepsDefaults) {
  EXPECT_EQ(loadFrom(dir.path().string(), "absent.cfg"), YRK_SEVERITY_WARNING);
  EXPECT_TRUE(logged("ConfigReader: Warning: Can not open configuration file absent.cfg"));
  EXPECT_TRUE(logged("   At top level file"));
  EXPECT_TRUE(logged("   Info: Default configuration used"));
  EXPECT_STREQ(CRMissionID, "Mission");
  CRValue_t value{};
  CRGetSetting(STOP_ON_FILES_LAYER_ERROR, &value);
  EXPECT_EQ(value.type, CR_VALUE_BOOLEAN);
  EXPECT_EQ(value.boolValue, 1);
  EXPECT_EQ(CRGetOutputFileWritten(5), 1);
  EXPECT_EQ(CRGetOutputFileWritten(0), 0);
  EXPECT_EQ(CRGetOutputFileWritten(37), 0);
  EXPECT_STREQ(ConfigReaderGetFileName(1), "yrk.cfg");
  EXPECT_DOUBLE_EQ(CRXMLDataRateFactor, 1.0 / 1024);
  EXPECT_DOUBLE_EQ(CRXMLDataVolumeFactor, 8192.0);
  std::filesystem::create_directories(dir / "folder.cfg");
  EXPECT_EQ(loadFrom(dir.path().string(), "folder.cfg"), YRK_SEVERITY_WARNING);
  EXPECT_TRUE(logged("ConfigReader: Warning: Can not open configuration file folder.cfg"));
}

// A caller that names the file it needs: one that cannot be opened is an
// Error with the same text and no defaults are announced; a file that opens
// is read as usual.
TEST_F(ConfigFileTest, ARequiredFileThatCannotBeOpenedIsAnError) {
  std::filesystem::create_directories(dir / "folder.cfg");
  CRConfigFileRequired = 1;
  const int absent = loadFrom(dir.path().string(), "absent.cfg");
  const bool absentLogged = logged("ConfigReader: Error: Can not open configuration file absent.cfg");
  const bool defaultsAnnounced = logged("Default configuration used");
  const int folder = loadFrom(dir.path().string(), "folder.cfg");
  const bool folderLogged = logged("ConfigReader: Error: Can not open configuration file folder.cfg");
  const int fixture = loadFrom(qent_test::fixturePath("YRK/config"), "yrk.cfg");
  CRConfigFileRequired = 0;
  EXPECT_EQ(absent, YRK_SEVERITY_ERROR);
  EXPECT_TRUE(absentLogged);
  EXPECT_FALSE(defaultsAnnounced);
  EXPECT_EQ(folder, YRK_SEVERITY_ERROR);
  EXPECT_TRUE(folderLogged);
  EXPECT_EQ(fixture, YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(CRConfigFileLoaded, 1);
}

TEST_F(ConfigFileTest, ProfileFactorsFallBackWithoutUnits) {
  YRKUnitUtilsCleanup();
  load("");
  EXPECT_TRUE(logged("ConfigReader: Warning: Can not compute data rate profile factor"));
  EXPECT_TRUE(logged("   Info: When converting unit Kbits/sec to internal unit bits/sec"));
  EXPECT_FALSE(logged("Can not compute power profile factor"));
  EXPECT_EQ(CRXMLDataRateFactor, 1024.0);
  EXPECT_EQ(CRXMLDataVolumeFactor, 8192.0);
  EXPECT_EQ(CRXMLPowerFactor, 1.0);
}

TEST_F(ConfigFileTest, ContinuationsCommentsAndLinePositions) {
  load(
      "Command_line: \"a#b\\\n  c\"\n"
      "Exclude_actions: EXP1 \\\n"
      "# comment ends the logical line\n"
      "Output_events: E1 \\\n"
      "E2 E1\n");
  ASSERT_EQ(CRCmdLineNrOfArgs, 2);
  EXPECT_STREQ(CRCmdLineArg[0], "a#b");
  EXPECT_STREQ(CRCmdLineArg[1], "c");
  EXPECT_TRUE(logged("Missing mandatory identifier item"));
  EXPECT_TRUE(logged("ConfigReader: Error: Output event E1 same as event E1"));
  EXPECT_TRUE(logged("   In file yrk.cfg at line 6"));  // the physical line of the second E1
}

TEST_F(ConfigFileTest, ContinuationJoinsWithOneBlankUnlessThePieceStartsWithOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"Mission: \"A\\\nB\"\n", "Invalid (non-label) item A B"},
      {"Mission: \"A\\\n  B\"\n", "Invalid (non-label) item A  B"},
      {"Mission: \"A \\\nB\"\n", "Invalid (non-label) item A  B"},
  };
  for (const auto& c : cases) {
    load(c.first);
    EXPECT_TRUE(logged(std::string("ConfigReader: Error: ") + c.second)) << c.first << allLines();
  }
}

TEST_F(ConfigFileTest, MessagesNameTheLineTheyArise) {
  load("Output_files: MODES\n\nUnknown_kw: X\n");
  EXPECT_TRUE(logged("ConfigReader: Error: Unknown keyword Unknown_kw found"));
  EXPECT_TRUE(logged("   In file yrk.cfg at line 3"));
  EXPECT_TRUE(logged("   (Base directory: " + dir.path().string() + ")"));
}

TEST_F(ConfigFileTest, OverlongPhysicalLineIsReportedPerPiece) {
  load("Mission: " + std::string(1300, 'x') + "\nPointing_event: P1\n");
  EXPECT_TRUE(logged("ConfigReader: Error: Input line too long"));
  EXPECT_TRUE(logged("   In file yrk.cfg at line 1"));
  EXPECT_EQ(CRPointingEventDefined, 1);
}

// 1278 characters and the line end fill a piece: the line is too long, and
// having no rest, the lines after it keep their numbers.
TEST_F(ConfigFileTest, LinesAfterALineFillingAPieceKeepTheirNumbers) {
  load("Mission: " + std::string(1269, 'x') + "\nUnknown_kw: X\n");
  const std::vector<std::string>& lines = logger.lines();
  const std::vector<std::string> expected = {"ConfigReader: Error: Input line too long", "   In file yrk.cfg at line 1",
                                             "   (Base directory: " + dir.path().string() + ")",
                                             "ConfigReader: Error: Unknown keyword Unknown_kw found",
                                             "   In file yrk.cfg at line 2"};
  EXPECT_EQ(lines, expected);
}

// A NUL byte would end the line's text there: the line, and the logical line
// it belongs to, are refused and reading goes on.
TEST_F(ConfigFileTest, LinesHoldingNulAreRefused) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {std::string("Mission: X\0Y\nPointing_event: P1\n", 32), 1},
      {std::string("\nMission: X \\\nY\0\nPointing_event: P1\n", 36), 3},
  };
  for (const auto& c : cases) {
    load(c.text);
    EXPECT_TRUE(logged("ConfigReader: Error: Input line holds a NUL character")) << allLines();
    EXPECT_TRUE(logged("   In file yrk.cfg at line " + std::to_string(c.line))) << allLines();
    EXPECT_STREQ(CRMissionID, "Mission");
    EXPECT_EQ(CRPointingEventDefined, 1);
  }
}

// Messages about a logical line joined from many physical lines name the
// physical line of the offending character or item, and so do the messages of
// the lines after it.
TEST_F(ConfigFileTest, LinePositionsThroughLongContinuations) {
  std::string text = "Output_events: E0 \\\n";
  for (int i = 1; i < 300; ++i) text += (i % 2 == 0 ? " E" : "E") + std::to_string(i) + " \\\n";
  text += "E150\n";                     // line 301 repeats the event of line 151
  text += "Mission: X \\\n\\\n=\n";  // lines 302 to 304; the piece of line 303 adds nothing
  text += "\nUnknown_kw: X\n";           // line 306
  load(text);
  EXPECT_TRUE(logged("ConfigReader: Error: Output event E150 same as event E150")) << allLines();
  const std::vector<std::string>& lines = logger.lines();
  auto traceAfter = [&](const std::string& message) {
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].find(message) != std::string::npos) return lines[i + 1];
    return std::string("<no message>");
  };
  EXPECT_EQ(traceAfter("same as event E150"), "   In file yrk.cfg at line 301");
  EXPECT_EQ(traceAfter("Invalid character (=) found"), "   In file yrk.cfg at line 304");
  EXPECT_EQ(traceAfter("Unknown keyword Unknown_kw found"), "   In file yrk.cfg at line 306");
}

TEST_F(ConfigFileTest, ResourceFileNamingTheConfigurationIsRecursive) {
  write("data.dat", "2031-001T00:00:00Z 5\n");
  load(
      "Resource: TOTAL_POWER 1 \"yrk.cfg\"\nResource: DOWNLINK_RATE EXP1 \"data.dat\"\n"
      "Resource: DOWNLINK_RATE EXP2 \"data.dat\"\n");
  EXPECT_TRUE(logged("ConfigReader: Error: Recursive include of file yrk.cfg"));
  EXPECT_EQ(CRGetNrOfLoadedFiles(), 3);
  EXPECT_EQ(CRNrOfResources, 3);
}

TEST_F(ConfigFileTest, DataFileMessagesCarryTheHierarchy) {
  write("bad.dat", "2031-001T00:00:00Z\n");
  load("\nResource: TOTAL_POWER 1 \"bad.dat\"\n");
  EXPECT_TRUE(logged("ConfigReader: Error: Not enough items on resource line"));
  EXPECT_TRUE(logged("   In file bad.dat at line 1"));
  EXPECT_TRUE(logged("   Called from line 2 of file yrk.cfg"));
  EXPECT_TRUE(logged("   Info: Expected at least 2 data items"));
  EXPECT_TRUE(logged("   Info: Resource line format: <date|identifier> <value [unit]> ..."));
}

TEST_F(ConfigFileTest, VersionEndsBeforeTheLineEnd) {
  for (const char* end : {"\n", "\r\n"}) {
    load(std::string("# $Log: yrk.cfg,v $") + end + "# Revision 2.7" + end + "Mission: X" + end);
    ASSERT_EQ(CRGetNrOfLoadedFiles(), 1);
    EXPECT_EQ(CRGetLoadedFile(0)->versionKnown, 1);
    EXPECT_STREQ(CRGetLoadedFile(0)->version, "2.7");
  }
}

TEST_F(ConfigFileTest, QuotesOfADroppedCommentLineDoNotReachTheNextLine) {
  write("quoted.dat", "C \"unbalanced quote\n2031-001T00:00:00Z 5 # trailing comment\n");
  load("Resource: TOTAL_POWER 1 \"quoted.dat\"\n");
  EXPECT_EQ(CRGetErrorSeverity(), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(CRNrOfResources, 1);
  ASSERT_EQ(CRResource[0]->nrOfEntries, 1);
  EXPECT_EQ(CRResource[0]->entry[0]->value.realValue, 5.0);
}

TEST_F(ConfigFileTest, TooLongNamesAreRefusedBeforeReading) {
  ConfigReaderSetFileName(std::string(700, 'f').c_str());
  EXPECT_TRUE(logged("ConfigReader: Error: Too long configuration filename " + std::string(636, 'f') + "..."));
  EXPECT_EQ(CRGetErrorSeverity(), YRK_SEVERITY_OK);  // published, then reset
  logger.clear();
  ConfigReaderSetBaseDir(dir.path().string().c_str());
  ConfigReaderSetFileName("yrk.cfg");
  write("yrk.cfg", "");
  EXPECT_EQ(ConfigReaderInitialise(), YRK_SEVERITY_OK);
}

TEST_F(ConfigFileTest, EnvironmentChoosesTheDirectoryOnlyWithoutACallerDirectory) {
  write("yrk.cfg", "Mission: FromEnv\n");
  qent_test::setEnvironment("YRK_CFG_DATA", dir.path().string());
  CRBaseDirectorySet = 0;
  ConfigReaderSetFileName("yrk.cfg");
  ConfigReaderInitialise();
  EXPECT_STREQ(CRMissionID, "FromEnv");
  qent_test::setEnvironment("YRK_CFG_DATA", std::string(500, 'd'));
  EXPECT_EQ(ConfigReaderInitialise(), YRK_SEVERITY_ERROR);
  qent_test::unsetEnvironment("YRK_CFG_DATA");
}

struct SyntaxCase {
  const char* line;
  const char* message;
};

TEST_F(ConfigFileTest, SyntaxErrorsDropTheLine) {
  const SyntaxCase cases[] = {
      {"Mission: A=1", "Invalid character (=) found"},
      {"Setting:WRITE_FILE_DIRS TRUE", "No keyword defined in config line"},
      {"Mission: X [a", "Missing ] character"},
      {"Mission: \"abc", "String not terminated"},
      {"Mission: X [W] [W]", "Item expects label or string, found ["},
      {"Mission: X [W V]", "Multiple units found for value of X"},
      {"Mission: (a b)", "Item expects label or string, found ("},
      {"Mission: X ( ( a", "( character not allowed inside ( )"},
      {"Mission: X )", "Inconsistent use of ) character"},
      {"Mission: X ]", "Inconsistent use of ] character"},
      {"Mission: X [ [", "[ character not allowed inside [ ]"},
      {"Mission: X [ ( ]", "( character not allowed inside [ ]"},
      {"Mis-sion: X", "Invalid keyword label Mis-sion"},
      {"Mission: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB",
       "Too many characters in label AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA..."},
  };
  for (const SyntaxCase& c : cases) {
    load(c.line);
    EXPECT_TRUE(logged(std::string("ConfigReader: Error: ") + c.message)) << c.line << "\n" << allLines();
    EXPECT_STREQ(CRMissionID, "Mission") << c.line;
  }
}

TEST_F(ConfigFileTest, LongStringsAreCutWithAWarning) {
  load("Command_line: \"" + std::string(500, 'w') + "\"\nMission: " + std::string(39, 'M') + "\n");
  EXPECT_TRUE(logged("ConfigReader: Warning: String too long, characters ignored"));
  ASSERT_EQ(CRCmdLineNrOfArgs, 1);
  EXPECT_EQ(std::strlen(CRCmdLineArg[0]), 479u);
  EXPECT_EQ(std::strlen(CRMissionID), 39u);
}

}  // namespace
