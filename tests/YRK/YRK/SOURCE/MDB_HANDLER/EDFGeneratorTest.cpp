// EDF sections generated from the camera's database: the written file read
// back through the description reader (and checked against the database it
// came from), the discarded and platform logs, and the value rules.
#include <algorithm>
#include <string>
#include <vector>

#include "CameraDatabaseFixture.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHCrossCheck.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFGenerator.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHEDFText.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"

namespace {

// Runs the generator on the fixture's copy of the camera database and compares the files it writes
// line by line. Tests change single table cells with edit() or the settings with configure()
// before they call generate(), so each expected text follows from the rows that were changed.
class EDFGeneratorTest : public CameraDatabaseFixture {
 protected:
  // The line end style is set through a free function and outlives the test object, so it goes
  // back to LF here. TearDown also runs after a failed ASSERT, which keeps a test that stopped
  // halfway from passing CR LF on to the next one.
  void TearDown() override {
    MHEDFGenSetNewLineDOS(0);
    CameraDatabaseFixture::TearDown();
  }
  // The two numbers switch the sequence and command sections on or off, and a null experiment
  // means no filter. The log is emptied first, so a later allLines() or logged() sees the messages
  // of this run alone.
  void generate(int sequences = 1, int commands = 1, const char* experiment = "CAM") {
    logger.clear();
    MHGenerateEDF(mdb.string().c_str(), out().c_str(), "camera.edf", nullptr, sequences, commands, experiment, "yrk -g");
  }
  // The lines of a file from the first that starts with `from`, `count` of them.
  std::vector<std::string> linesFrom(const std::string& file, const std::string& from, size_t count) {
    const std::vector<std::string> lines = fileLines(file);
    // rfind with position 0 can only match at the start of the line, which makes it a prefix test.
    // The result is shorter than `count` when the file ends first.
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(from, 0) == 0)
        return std::vector<std::string>(lines.begin() + static_cast<long>(i),
                                        lines.begin() + static_cast<long>(std::min(lines.size(), i + count)));
    // An empty result is how tests check that a section was not written, for example the missing
    // "Action: BSEQ".
    return {};
  }
  // The overlap of PRF record 2's raw ranges is logged, and the command that
  // uses it discarded.
  void expectOverlapOfRecord2Discarded() {
    EXPECT_TRUE(logged("Fatal: Overlap between minimum and maximum values in the PRV table referenced by PRF record 2"))
        << allLines();
    EXPECT_EQ(linesFrom("discarded_cmds.log", "Cmd: CTAKE", 1),
              std::vector<std::string>{"Cmd: CTAKE, Reason: Overlap between minimum and maximum values in the PRV table "
                                       "referenced by PRF record 2"});
  }
};

TEST_F(EDFGeneratorTest, TheGeneratedSectionsReadBackAsTheCameraTheDatabaseDescribes) {
  generate();
  EXPECT_EQ(allLines(), "");
  // The generated file holds sections without an experiment around them, so the two lines in front
  // supply the CAM experiment that the lookups below ask for.
  write("back.edf", "Nr_of_experiments: 1\nExperiment: CAM \"Camera\"\n" + qent_test::readText(dir / "camera.edf"));
  // Warnings are let through; anything worse ends the test here, because the pointers fetched
  // below come from this load.
  ASSERT_LE(loadDescription(out(), "back.edf"), YRK_SEVERITY_WARNING) << loadMessages;
  const DRAction_s* sequence = DRGetActionL("CAM", "ASCIMG");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->actionType, DR_ACTION_SEQUENCE);
  EXPECT_EQ(sequence->runType, DR_RUN_RELATIVE);
  // The two commands of the sequence have the relative times 00:00:00 and 00:00:30, and 0 + 30
  // gives the duration.
  EXPECT_DOUBLE_EQ(sequence->duration, 30.0);
  ASSERT_EQ(sequence->nrOfRunActions, 2);
  EXPECT_DOUBLE_EQ(sequence->runAction[1]->time, 30.0);
  ASSERT_EQ(sequence->runAction[1]->nrOfParameters, 1);
  EXPECT_STREQ(sequence->runAction[1]->parameter[0]->value->text, "2");
  // The first CTAKE passes on the sequence's own parameter by name, while the second has the
  // literal 2. Both must survive as text.
  EXPECT_STREQ(sequence->runAction[0]->parameter[0]->value->text, "EXP_T");
  const DRAction_s* command = DRGetActionL("CAM", "CTAKE");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->actionType, DR_ACTION_COMMAND);
  ASSERT_EQ(command->nrOfParameters, 3);
  EXPECT_STREQ(command->parameter[2]->label, "COLOUR");
  const DRParameter_s* filter = DRGetParameterL("CAM", "FILTER", nullptr);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->rawType, DR_RAW_UINT);
  ASSERT_EQ(filter->nrOfRawLimits, 1);
  // The maximum comes from the row "2 0 6" of the prv table, the one the range tests further down
  // replace.
  EXPECT_EQ(filter->rawLimit[0].maximum->uintValue, 6u);
  EXPECT_EQ(filter->defaultValue->uintValue, 1u);
  const DRParameter_s* colour = DRGetParameterL("CAM", "COLOUR", nullptr);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->engType, DR_ENG_TEXT);
  ASSERT_EQ(colour->nrOfParamValues, 2);
  EXPECT_EQ(colour->paramValue[1]->rawValue, 1);
  EXPECT_STREQ(colour->paramValue[1]->text, "RED");
  // EXP_T is a formal parameter of the sequence, so it is looked up with that action as its owner;
  // the experiment's own parameters above are looked up with null.
  const DRParameter_s* formal = DRGetParameterL("CAM", "EXP_T", sequence);
  ASSERT_NE(formal, nullptr);
  EXPECT_STREQ(formal->action, "ASCIMG");
  EXPECT_STREQ(formal->unit, "sec");
  // What was generated agrees with the database it came from.
  logger.clear();
  MHDoCrossCheck(mdb.string().c_str(), 1, 1, "CAM");
  EXPECT_EQ(allLines(), "");
}

// Comments start after 34 characters in parameter lists and after 52 in run actions, whatever the
// length of the text before them. For example, "      EXP_T = 5 [sec]" takes 21 characters and is
// followed by 13 blanks. In a list, each line but the last carries a backslash before its comment,
// so the list goes on to the next line.
TEST_F(EDFGeneratorTest, ParameterAndRunActionLinesCarryTheirCommentsInTheirColumns) {
  generate();
  EXPECT_EQ(linesFrom("camera.edf", "   Action_parameters: \\", 5),
            (std::vector<std::string>{"   Action_parameters: \\", "      EXP_T = 5 [sec]             # Sequence_exposure",
                                      "   Duration: 30 [seconds]", "   Run_type: RELATIVE", "   Run_actions: \\"}));
  EXPECT_EQ(linesFrom("camera.edf", "   Run_actions: \\", 5),
            (std::vector<std::string>{"   Run_actions: \\", "          00:00:00   CTAKE ( \\                      # Take one image",
                                      "                        EXPOSURE = EXP_T) \\         # Exposure time",
                                      "          00:00:30   CTAKE ( \\                      # Take one image",
                                      "                        EXPOSURE = 2 [sec])         # Exposure time"}));
  EXPECT_EQ(linesFrom("camera.edf", "   Action: CTAKE", 6),
            (std::vector<std::string>{"   Action: CTAKE \"Take one image\"", "   Action_type: COMMAND",
                                      "   Action_parameters: \\", "      EXPOSURE \\                  # Exposure time",
                                      "      FILTER \\                    # Filter position",
                                      "      COLOUR                      # Colour channel"}));
}

TEST_F(EDFGeneratorTest, CommandValuesCarryTheirKindAndFixedMarkAndReadBack) {
  // These edits fill the empty last column of the three CTAKE rows. The R or E before it tells a
  // raw value from an engineering one, and F instead of E in the second column yields the FIXED
  // mark. So 0005 of the hexadecimal FILTER becomes 0x5 [FIXED], and RED becomes RED [ENG].
  edit("cdf", "CTAKE\tE\t\t16\t0\t0\tEXPOSURE\tR\t", "CTAKE\tE\t\t16\t0\t0\tEXPOSURE\tR\t2");
  edit("cdf", "CTAKE\tE\t\t8\t16\t0\tFILTER\tR\t", "CTAKE\tF\t\t8\t16\t0\tFILTER\tR\t0005");
  edit("cdf", "CTAKE\tE\t\t8\t24\t0\tCOLOUR\tE\t", "CTAKE\tE\t\t8\t24\t0\tCOLOUR\tE\tRED");
  generate(0, 1);
  EXPECT_EQ(linesFrom("camera.edf", "      EXPOSURE", 3),
            (std::vector<std::string>{"      EXPOSURE = 2 [sec] \\        # Exposure time",
                                      "      FILTER = 0x5 [FIXED] \\      # Filter position",
                                      "      COLOUR = RED [ENG]          # Colour channel"}));
  // A fixed value with a unit keeps both in its brackets.
  edit("cdf", "CTAKE\tE\t\t8\t24", "CZOOM\tF\t\t8\t0\t0\tEXPOSURE\tR\t3\t\nCTAKE\tE\t\t8\t24");
  // The new command needs a row in both tables: cdf gives its parameter, ccf the command itself. A
  // row is inserted by replacing the start of an existing row with the new row, a line break and
  // that same start.
  edit("ccf", "CTAKE", "CZOOM\tZoom\t\t\t\t\t\t\t\t\tA\t\t\t\t\t\t\t\t\t\nCTAKE");
  generate();
  const std::vector<std::string> zoomLine = linesFrom("camera.edf", "      EXPOSURE = 3", 1);
  ASSERT_EQ(zoomLine.size(), 1u) << qent_test::readText(dir / "camera.edf") << allLines();
  // The 30 characters are 6 blanks and the 24 of "EXPOSURE = 3 [sec FIXED]", so the padding and
  // the comment after the bracket are left out of the comparison.
  EXPECT_EQ(zoomLine[0].substr(0, 30), "      EXPOSURE = 3 [sec FIXED]");
  write("back.edf", "Nr_of_experiments: 1\nExperiment: CAM \"Camera\"\n" + qent_test::readText(dir / "camera.edf"));
  ASSERT_LE(loadDescription(out(), "back.edf"), YRK_SEVERITY_WARNING) << loadMessages;
  const DRAction_s* zoom = DRGetActionL("CAM", "CZOOM");
  ASSERT_NE(zoom, nullptr);
  ASSERT_EQ(zoom->nrOfParameters, 1);
  EXPECT_NE(zoom->parameter[0]->value->fixed, 0);
  logger.clear();
  MHDoCrossCheck(mdb.string().c_str(), 1, 1, "CAM");
  EXPECT_EQ(allLines(), "");
}

TEST_F(EDFGeneratorTest, ParametersOfCommandsWithUnexpandedGroupRepeatersAreCommentedOut) {
  edit("cdf", "CTAKE\tE\t\t8\t16\t0\tFILTER", "CTAKE\tE\t\t8\t16\t2\tFILTER");
  generate(0, 1);
  EXPECT_EQ(linesFrom("camera.edf", "   Action_parameters:", 4),
            (std::vector<std::string>{"   Action_parameters: \\", "\\ #       EXPOSURE \\              # Exposure time",
                                      "\\ #       FILTER \\                # Filter position",
                                      "\\ #       COLOUR                  # Colour channel"}));
  // With the repeater expanded for this experiment and command prefix, the first parameter is an
  // ordinary line again: 6 blanks and the 8 letters of EXPOSURE make the 14 characters compared.
  configure("Expand_cmd_group_repeaters: CAM CT\n");
  generate(0, 1);
  EXPECT_EQ(linesFrom("camera.edf", "   Action_parameters:", 2)[1].substr(0, 14), "      EXPOSURE");
}

// Times in the table are steps from the command before. With 5 and 7 seconds the duration is 12,
// and a relative run keeps 00:00:05 and 00:00:07. With SEQ_RUN_TYPE_REL off the times count from
// the start of the sequence, so the second becomes 00:00:12.
TEST_F(EDFGeneratorTest, RelativeTimesAddUpToTheDuration) {
  edit("css", "00:00:00\tR", "00:00:05\tR");
  edit("css", "00:00:30\tR", "00:00:07\tR");
  generate(1, 0);
  EXPECT_EQ(linesFrom("camera.edf", "   Duration:", 1), std::vector<std::string>{"   Duration: 12 [seconds]"});
  const std::vector<std::string> run = linesFrom("camera.edf", "   Run_actions:", 5);
  ASSERT_EQ(run.size(), 5u);
  // A command takes two lines, its own and that of its parameter, so the second command is at
  // index 3. The 22 characters reach from the indent over the time to the first letter of the
  // command.
  EXPECT_EQ(run[1].substr(0, 22), "          00:00:05   C");
  EXPECT_EQ(run[3].substr(0, 22), "          00:00:07   C");
  configure("Setting: SEQ_RUN_TYPE_REL OFF\n");
  generate(1, 0);
  EXPECT_EQ(linesFrom("camera.edf", "   Run_type:", 3)[2].substr(0, 22), "          00:00:05   C");
  EXPECT_EQ(linesFrom("camera.edf", "   Run_type:", 5)[4].substr(0, 22), "          00:00:12   C");
}

TEST_F(EDFGeneratorTest, WhatNoExperimentOwnsIsDiscardedWithItsReason) {
  edit("csf", "ASCIMG", "BSEQ\tOther\t\tN\t1\t\tN\tA\t\t\t\t\t\t\t\nASCIMG");
  edit("ccf", "CTAKE", "XCMD\tOther\t\t\t\t\t\t\t\t\tA\t\t\t\t\t\t\t\t\t\nCTAKE");
  edit("css", "ASCIMG", "BSEQ\t\t1\tC\tPLAT1\t0\t\t\t\t00:00:01\tR\t\t\t\t\t\t\t\nASCIMG");
  // No experiment is given, so ownership is decided by the configured naming alone, which neither
  // BSEQ nor XCMD matches.
  generate(1, 1, nullptr);
  const std::vector<std::string> log = fileLines("discarded_all.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "Seq: BSEQ, Reason: Not a payload experiment."), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Cmd: XCMD, Reason: No experiment configuration was defined. Probably not a payload command."),
            log.end());
  EXPECT_EQ(linesFrom("camera.edf", "   Action: BSEQ", 1), std::vector<std::string>{});
  // Without naming, a plannable sequence is kept and its unowned command is the platform's.
  configure("");
  // Cleaning up and setting the defaults again leaves a configuration without any naming, which is
  // the state the second half needs.
  ConfigReaderCleanup();
  ConfigReaderSetDefaults();
  generate(1, 0, nullptr);
  EXPECT_EQ(linesFrom("camera.edf", "   Action: BSEQ", 1), std::vector<std::string>{"   Action: BSEQ \"Other\""});
  // The log has one line per use and not per command: CTAKE is called twice in ASCIMG and so
  // appears twice.
  EXPECT_EQ(fileLines("platform_cmds.log"), (std::vector<std::string>{"CTAKE", "CTAKE", "PLAT1"}));
  EXPECT_EQ(fileLines("platform_seqs.log"), std::vector<std::string>{});
}

TEST_F(EDFGeneratorTest, SequencesWithDirectCommandsAreIgnoredOrTimedZero) {
  // A command without an execution time counts as a direct command; here it is the second CTAKE.
  edit("css", "00:00:30", "");
  configure("Setting: IGNORE_DIRECT_SEQS ON\n");
  // The sequence is dropped as a whole, and the reason goes to the discard log only. No message is
  // logged.
  generate(1, 0);
  EXPECT_EQ(allLines(), "");
  EXPECT_EQ(linesFrom("discarded_seqs.log", "Seq: ASCIMG", 1),
            std::vector<std::string>{
                "Seq: ASCIMG, Reason: Sequence contains direct commands and shall be ignored. Missing execution time "
                "in command: CTAKE"});
  EXPECT_EQ(linesFrom("camera.edf", "   Action: ASCIMG", 1), std::vector<std::string>{});
  configure("Setting: DIRECT_COMMANDS_EXTRACT ON\n");
  generate(1, 0);
  EXPECT_TRUE(logged("A delta time of 00:00:00 was added to sequence ASCIMG - command CTAKE (direct command)"))
      << allLines();
  // Index 3 is the second command, after the heading and the two lines of the first. It now has
  // the step of zero that the message announced.
  EXPECT_EQ(linesFrom("camera.edf", "   Run_actions:", 4)[3].substr(0, 22), "          00:00:00   C");
}

TEST_F(EDFGeneratorTest, LineEndsFilesAndEntryPoint) {
  MHEDFGenSetNewLineDOS(1);
  generate();
  EXPECT_EQ(qent_test::readText(dir / "camera.edf").substr(0, 3), "#\r\n");
  EXPECT_EQ(qent_test::readText(dir / "discarded_all.log").substr(0, 3), "#\r\n");
  // Back to LF before whole lines are compared below.
  MHEDFGenSetNewLineDOS(0);
  // Nothing asked for: the header alone, and no log.
  std::filesystem::remove(dir / "discarded_all.log");
  // With a null file name the output is called generated.edf.
  MDBHandlerGenerateEDF(mdb.string().c_str(), out().c_str(), nullptr, nullptr, 0, 0, nullptr, "");
  EXPECT_EQ(fileLines("generated.edf"), (std::vector<std::string>{"#", "# EDF sections generated from MDB data", "#",
                                                                  "# $Log: $", "#", "", "MDB_version: MDB_V1 \"Test database\"", ""}));
  EXPECT_FALSE(exists("discarded_all.log"));
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
  // The entry point has released the database again by the time it returns, and has left no
  // severity behind.
  EXPECT_EQ(MHMDBLoaded, 0);
}

// A generation that ends early publishes none of its files: the files of an
// earlier generation stay as they were, and no temporary is left.
TEST_F(EDFGeneratorTest, FailuresThatEndTheGeneration) {
  const std::vector<std::string> earlier{"camera.edf", "discarded_all.log", "platform_cmds.log"};
  // Each file holds its own name, so a file that was replaced or emptied shows up as a difference.
  for (const std::string& name : earlier) write(name, "earlier " + name + "\n");
  const auto earlierFilesStay = [&](const std::string& when) {
    for (const std::string& name : earlier)
      EXPECT_EQ(qent_test::readText(dir / name), "earlier " + name + "\n") << when;
    // check.cfg and mdb are the inputs of the test. The full folder list is compared so that a
    // leftover under any name is noticed.
    EXPECT_EQ(qent_test::folderNames(out()), (std::vector<std::string>{"camera.edf", "check.cfg", "discarded_all.log",
                                                                       "mdb", "platform_cmds.log"}))
        << when;
  };
  generate(1, 1, "NOCAM");
  EXPECT_TRUE(logged("Experiment NOCAM not defined in EDF")) << allLines();
  earlierFilesStay("an experiment the descriptions do not define");
  logger.clear();
  MHGenerateEDF(mdb.string().c_str(), (dir / "missing").c_str(), "camera.edf", nullptr, 1, 1, "CAM", "");
  EXPECT_TRUE(logged("MDBHandler: Error: Can not open EDF output file " + (dir / "missing") +
                     "/camera.edf: No such file or directory"))
      << allLines();

  // The last log cannot be opened once the EDF and the other logs are begun.
  std::filesystem::create_directory(dir.path() / "platform_seqs.log");
  // A folder in place of the log makes opening it fail whatever rights the user has, which a
  // read-only file would not do for root.
  const std::string log = out() + "/platform_seqs.log";
  generate();
  EXPECT_EQ(logger.linesFrom("YRKOutputFile", 4),
            (std::vector<std::string>{
                "YRKOutputFile: Error: Cannot write the file \"" + yrk_test::slashed(log) + "\": Is a directory",
                "MDBHandler: Error: Can not open output file " + log + ": Is a directory",
                "   Info: When generating EDF data from MDB tables"}))
      << allLines();
  // It has to go before the check, which expects exactly five names in the folder.
  std::filesystem::remove(dir.path() / "platform_seqs.log");
  earlierFilesStay("a log that cannot be opened");

  // The sequence section is written, then the naming it needs is missing.
  write("cmds.cfg", "Command_name_def: CAM C\n");
  ConfigReaderCleanup();
  ConfigReaderSetDefaults();
  ConfigReaderSetBaseDir(out().c_str());
  ConfigReaderSetFileName("cmds.cfg");
  ASSERT_LT(ConfigReaderInitialise(), YRK_SEVERITY_WARNING);
  // The configuration is already in memory; the file is removed because the folder list below does
  // not include it.
  std::filesystem::remove(dir.path() / "cmds.cfg");
  generate();
  EXPECT_TRUE(logged("No sequence naming defined for exp CAM")) << allLines();
  earlierFilesStay("a naming that is missing");
}

TEST_F(EDFGeneratorTest, AFullDiskIsAnErrorNotASilentlyCutFile) {
  // /dev/full is a Linux device that can be opened normally but refuses written data with "No
  // space left on device".
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  logger.clear();
  // Folder and file name join to /dev/full. Both sections are off, so the header alone must be
  // enough to bring out the error.
  MHGenerateEDF(mdb.string().c_str(), "/dev", "full", nullptr, 0, 0, nullptr, "");
  EXPECT_TRUE(logged("Could not write output file /dev/full")) << allLines();
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR);
}

TEST_F(EDFGeneratorTest, OverlappingRangesAreReportedAndLogged) {
  // Signed decimal instead of unsigned hexadecimal, so that the limits are written as plain
  // numbers without 0x.
  edit("prf", "2\tFilter\tR\tU\tH", "2\tFilter\tR\tI\tD");
  // The ranges 0 to 10 and 10 to 20 share only the value 10, which already counts as an overlap.
  edit("prv", "2\t0\t6", "2\t0\t10\n2\t10\t20");
  generate(0, 1);
  expectOverlapOfRecord2Discarded();
  // Only the command is discarded. The parameter keeps both ranges, the second one on a
  // continuation line.
  EXPECT_EQ(linesFrom("camera.edf", "   Raw_limits: 0 10", 2),
            (std::vector<std::string>{"   Raw_limits: 0 10 \\ ", "               10 20"}));
}

// Unsigned 32-bit limits at and above 2^31 (2147483648) keep their order:
// [2147483640, 2147483650] and [2147483645, 4294967295] share 2147483645 to
// 2147483650, so the command is discarded; a 32-bit signed count would make
// the upper limits negative and see no overlap.
TEST_F(EDFGeneratorTest, OverlappingRangesAboveTwoToThe31AreReported) {
  edit("prf", "2\tFilter\tR\tU\tH", "2\tFilter\tR\tU\tD");
  edit("prv", "2\t0\t6", "2\t2147483640\t2147483650\n2\t2147483645\t4294967295");
  generate(0, 1);
  expectOverlapOfRecord2Discarded();
}

// A raw range over the whole unsigned 32-bit span, 0 to 4294967295, holds
// both status values of the colour (0 CLEAR, 1 RED): with the upper limit
// read as -1 none would be inside.
TEST_F(EDFGeneratorTest, StatusValuesInsideAFullUnsigned32BitRangeAreAllWritten) {
  edit("paf", "7\tColours\tI\t2", "7\tColours\tU\t2");
  // The 2 put into the last but one column ties COLOUR to PRF record 2, so the range set below
  // applies to its status values.
  edit("cpc", "COLOUR\tColour channel\t2\t1\tT\t\t\tT\t\t", "COLOUR\tColour channel\t2\t1\tT\t\t\tT\t2\t");
  edit("prf", "2\tFilter\tR\tU\tH", "2\tFilter\tR\tU\tD");
  edit("prv", "2\t0\t6", "2\t0\t4294967295");
  generate(0, 1);
  EXPECT_EQ(linesFrom("camera.edf", "   Raw_limits: 0 4294967295", 1),
            std::vector<std::string>{"   Raw_limits: 0 4294967295"}) << allLines();
  const std::vector<std::string> lines = fileLines("camera.edf");
  const auto has = [&lines](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(), [&text](const std::string& line) {
             return line.find(text) != std::string::npos;
           }) != lines.end();
  };
  EXPECT_TRUE(has("Parameter_value: 0 CLEAR")) << qent_test::readText(dir / "camera.edf");
  EXPECT_TRUE(has("Parameter_value: 1 RED")) << qent_test::readText(dir / "camera.edf");
}

TEST_F(EDFGeneratorTest, ARangeLeftOutForItsMissingMinimumLeavesNoDanglingContinuation) {
  // The second range has a maximum of 9 but no minimum and is left out. The first must then end
  // without a backslash, or the empty line after it would be read as part of the list.
  edit("prv", "2\t0\t6", "2\t0\t6\n2\t\t9");
  generate(0, 1);
  EXPECT_TRUE(logged("PRV record 3 minimum value not defined")) << allLines();
  EXPECT_EQ(linesFrom("camera.edf", "   Raw_limits: 0x0", 2),
            (std::vector<std::string>{"   Raw_limits: 0x0 0x6", ""}));
}

// One call of valueText and its result. `value` is only borrowed, so a string behind it must live
// as long as the table; `written` includes the leading " = ".
struct ValueCase {
  const char* value;
  unsigned ptc;
  char radix;
  bool raw;
  bool neverCut;
  std::string written;
};

TEST_F(EDFGeneratorTest, ValueRules) {
  const std::string long45(45, '7');
  // The prefix is added before the quotes: "a b" in hexadecimal becomes 0xa b, and its blank then
  // puts the whole in quotes. The two cases with 45 digits differ only in neverCut, which decides
  // whether the number is shortened.
  const ValueCase cases[] = {
      {"A", 3, 'H', true, false, " = 0xA"},
      {"17", 2, 'O', true, false, " = 017"},
      {"17", 2, 'O', false, false, " = 17"},  // engineering values have no prefix
      {"text", 8, 'D', true, false, " = \"text\""},
      {"a b", 3, 'H', true, false, " = \"0xa b\""},
      {long45.c_str(), 5, 'D', true, false, " = 777777777777777777777777777777777777777"},
      {long45.c_str(), 5, 'D', true, true, " = " + long45},
  };
  mh_edf::Files files;
  for (const ValueCase& c : cases) {
    EXPECT_EQ(mh_edf::valueText(files, c.value, c.ptc, c.radix, c.raw, c.neverCut, "cut", "   "), c.written) << c.value;
  }
  // The flag is kept in the Files object across calls; the long number without neverCut is the
  // case that sets it.
  EXPECT_TRUE(files.cutReported);
  // Long OCTET values in quoted pieces of 99 characters.
  configure("Setting: MDB_WRITE_LONG_PARAM_AS_STRING ON\n");
  // 100 characters are one more than a piece holds, giving a piece of 99, a continuation and a
  // second piece with the last F.
  const std::string octets(100, 'F');
  EXPECT_EQ(mh_edf::valueText(files, octets.c_str(), 7, 'D', true, false, "", "   "),
            " = \"" + std::string(99, 'F') + "\" \\\n              \"F\"");
  EXPECT_EQ(mh_edf::valueText(files, octets.substr(1).c_str(), 7, 'D', true, false, "", "   "),
            " = \"" + std::string(99, 'F') + "\" \\\n");
}

}  // namespace
