#include "SequenceFilesFixture.h"

#include "YRK/YRK/SOURCE/MDB_HANDLER/MDBHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHOutputFiles.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKOutputFile.h"
#include "outputfile/OutputFile.h"

#include <cstdio>

namespace {

class SequenceWriterTest : public SequenceFilesFixture {
 protected:
  void SetUp() override {
    SequenceFilesFixture::SetUp();
    ASSERT_LE(loadCamera(), YRK_SEVERITY_INFO) << loadMessages;
  }
};

const char* const kSequenceContext = "When generating sequence files";
const char* const kDescription = "Take one image with the camera, exposing the detector for the gi";

TEST_F(SequenceWriterTest, CommandCallsAndTheirParametersOfOneSequence) {
  MHWriteSequences(out().c_str(), 2, "imaging");
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK) << allLines();
  EXPECT_EQ(fileLines("imaging_seq_cmds.txt"),
            (std::vector<std::string>{std::string("1\t1\tTAKE_IMG\t\t00.00.00\t") + kDescription,
                                      std::string("2\t1\tTAKE_IMG\t\t00.00.30\t") + kDescription}));
  // A parameter fed by a sequence parameter names it with its default (or
  // "Def"); a value given by the call is written with its kind; no value: "Def".
  EXPECT_EQ(fileLines("imaging_cmd_pars.txt"), (std::vector<std::string>{
                                                   "1\tEXPOSURE\tFP\tEXP_T\tEng\t5",
                                                   "1\tFILTER\tFP\tFILT_P\tDef\t",
                                                   "1\tGAIN\tDef\t\t\t",
                                                   "1\tCOLOUR\tDef\t\t\t",
                                                   "2\tEXPOSURE\tEng\t2\t\t",
                                                   "2\tFILTER\tFP\tFILT_P\tDef\t",
                                                   "2\tGAIN\tDef\t\t\t",
                                                   "2\tCOLOUR\tDef\t\t\t",
                                               }));
  EXPECT_FALSE(exists("burst_seq_cmds.txt")) << "only the sequence asked for";
}

TEST_F(SequenceWriterTest, ParallelMembersTimesAreDifferencesAndEqualTimesKeepTheirOrder) {
  MHWriteSequences(out().c_str(), 2, "BURST");
  EXPECT_EQ(fileLines("burst_seq_cmds.txt"),
            (std::vector<std::string>{std::string("1\t1\tTAKE_IMG\t\t00.00.00\t") + kDescription,
                                      std::string("2\t1\tTAKE_IMG\t\t00.01.00\t") + kDescription,
                                      std::string("3\t1\tTAKE_IMG\t\t00.00.00\t") + kDescription}));
  const std::vector<std::string> parameters = fileLines("burst_cmd_pars.txt");
  ASSERT_EQ(parameters.size(), 12u);
  EXPECT_EQ(parameters[0], "1\tEXPOSURE\tEng\t3\t\t");
  EXPECT_EQ(parameters[6], "2\tGAIN\tHex\t10\t\t") << "a hexadecimal value keeps its radix";
  EXPECT_EQ(parameters[10], "3\tGAIN\tDef\t\t\t");
}

TEST_F(SequenceWriterTest, SequencesBreakingTheDatabaseRulesGetNoFiles) {
  MHWriteSequences(out().c_str(), 0, nullptr);
  EXPECT_TRUE(exists("imaging_seq_cmds.txt"));
  EXPECT_TRUE(exists("burst_cmd_pars.txt"));
  for (const char* name : {"swapped_seq_cmds.txt", "swapped_cmd_pars.txt", "one_by_one_seq_cmds.txt"})
    EXPECT_FALSE(exists(name)) << name;
  EXPECT_FALSE(exists("take_img_seq_cmds.txt")) << "a command is no sequence";
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{
                                "MDBHandler: Error: Invalid sequence ID ONE_BY_ONE in exp CAM",
                                "   Info: Sequence IDs have limited length",
                                "MDBHandler: Error: Sequence ONE_BY_ONE in exp CAM is SEQUENTIAL",
                                "   Info: Run type SEQUENTIAL not allowed in MDB",
                                "MDBHandler: Error: Sequence param SECOND used before param FIRST",
                                "   Info: In sequence SWAPPED in exp CAM",
                                "   Info: Sequence params must be used in list order",
                            }));
}

// A block that runs itself (directly or through another block) is an error of
// the description, not an endless walk: it is reported and gets no files.
TEST_F(SequenceWriterTest, ABlockRunningItselfIsReportedNotFollowed) {
  write("loop.edf",
        "Nr_of_experiments: 1\n"
        "Experiment: CAM \"Camera\"\n"
        "  Nr_of_actions: 3\n"
        "  Action: TAKE_IMG \"Take one image\"\n"
        "    Action_type: COMMAND\n"
        "  Action: OUTER \"Runs the inner block\"\n"
        "    Action_type: BLOCK\n"
        "    Run_type: RELATIVE\n"
        "    Run_actions: TAKE_IMG 00:00:10 INNER\n"
        "  Action: INNER \"Runs the outer block again\"\n"
        "    Action_type: BLOCK\n"
        "    Run_type: RELATIVE\n"
        "    Run_actions: TAKE_IMG 00:00:10 OUTER\n");
  loadDescription(dir.path().string(), "loop.edf");
  ASSERT_NE(DRGetExperimentL("CAM"), nullptr) << loadMessages;
  logger.clear();
  MHWriteSequences(out().c_str(), 2, "OUTER");
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: Recursion found in sequence OUTER in exp CAM",
                                                      "   Info: A sequence can not run itself"}))
      << allLines();
  EXPECT_FALSE(exists("outer_seq_cmds.txt"));
  EXPECT_FALSE(exists("outer_cmd_pars.txt"));
}

TEST_F(SequenceWriterTest, SelectionsThatFindNothing) {
  struct Case {
    int mode;
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{1, "NOPE", "MDBHandler: Error: Sequence experiment NOPE not defined"},
                        Case{2, "NOPE", "MDBHandler: Error: Sequence NOPE not found"}}) {
    logger.clear();
    MHWriteSequences(out().c_str(), c.mode, c.name);
    EXPECT_EQ(logger.lines(), (std::vector<std::string>{c.message, "   Info: When generating sequence files"}));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SequenceWriterTest, DOSLineEndsAndAnUnwritableDirectory) {
  MHSequenceSetNewLineDOS(1);
  MHWriteSequences(out().c_str(), 1, "cam");
  MHSequenceSetNewLineDOS(0);
  EXPECT_EQ(qent_test::readText(dir / "imaging_cmd_pars.txt").substr(0, 27), "1\tEXPOSURE\tFP\tEXP_T\tEng\t5\r\n");
  logger.clear();
  MHWriteSequences((dir / "missing").c_str(), 2, "IMAGING");
  const std::string commands = (dir / "missing") + "/imaging_seq_cmds.txt";
  EXPECT_EQ(logger.lines(),
            (std::vector<std::string>{
                "YRKOutputFile: Error: Cannot write the file \"" + yrk_test::slashed(commands) +
                    "\": No such file or directory",
                "MDBHandler: Error: Can not open output file " + commands + ": No such file or directory",
                "   Info: When generating sequence files"}))
      << "the second file is not tried";
}

// What a pair one file of which (`failed`) could not be written logs: the
// system's reason, the other file not written with it, the handler's Error.
std::vector<std::string> pairNotWritten(const std::string& failed, const std::string& other,
                                        const std::string& reason) {
  return {"YRKOutputFile: Error: Cannot write the file \"" + failed + "\": " + reason,
          "YRKOutputFile: Error: Cannot write the file \"" + other + "\": not written, since \"" + failed +
              "\" could not be written with it",
          "MDBHandler: Error: Could not write output file " + failed + ": " + reason,
          std::string("   Info: ") + kSequenceContext};
}

// The two files of a sequence are one result: when either cannot be written
// the other is not published either, and the earlier pair stays as it was.
class SequencePairTest : public SequenceWriterTest {
 protected:
  void SetUp() override {
    SequenceWriterTest::SetUp();
    qent::WriteFailures::reset();
  }
  // Writes the pair again; `kept` holds `earlier` afterwards, nothing else is left.
  void writeKeeping(const char* kept, const std::string& earlier) {
    logger.clear();
    MHWriteSequences(out().c_str(), 2, "IMAGING");
    EXPECT_EQ(qent_test::readText(dir / kept), earlier) << kept;
    EXPECT_EQ(qent_test::folderNames(out()), (std::vector<std::string>{"imaging_cmd_pars.txt", "imaging_seq_cmds.txt"}));
  }
  const std::string earlierCommands = "1\t1\tTAKE_IMG\t\t00.00.00\tearlier\n";
  const std::string earlierParameters = "1\tEXPOSURE\tEng\t9\t\t\n";
  // The files as the handler names them.
  const std::string commands = out() + "/imaging_seq_cmds.txt";
  const std::string parameters = out() + "/imaging_cmd_pars.txt";
};

TEST_F(SequencePairTest, AFileThatCannotBeOpenedKeepsTheEarlierOne) {
  // The parameters cannot be opened: the commands are already written.
  write("imaging_seq_cmds.txt", earlierCommands);
  std::filesystem::create_directory(parameters);
  writeKeeping("imaging_seq_cmds.txt", earlierCommands);
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{
                                "YRKOutputFile: Error: Cannot write the file \"" + yrk_test::slashed(parameters) +
                                    "\": Is a directory",
                                "MDBHandler: Error: Can not open output file " + parameters + ": Is a directory",
                                "   Info: When generating sequence files"}));
  EXPECT_EQ(qent::WriteFailures::count(), 1u);
}

// Files refused while written: a full device behind a link stands for the disk.
TEST_F(SequencePairTest, AFileThatCannotBeWrittenKeepsTheEarlierPair) {
  // The parameters are refused: the earlier commands stay beside them.
  write("imaging_seq_cmds.txt", earlierCommands);
  std::filesystem::create_symlink("/dev/full", parameters);
  writeKeeping("imaging_seq_cmds.txt", earlierCommands);
  EXPECT_EQ(logger.lines(), pairNotWritten(parameters, commands, "No space left on device"));

  // The commands are refused: the earlier parameters stay beside them.
  std::filesystem::remove(parameters);
  write("imaging_cmd_pars.txt", earlierParameters);
  std::filesystem::remove(commands);
  std::filesystem::create_symlink("/dev/full", commands);
  writeKeeping("imaging_cmd_pars.txt", earlierParameters);
  EXPECT_TRUE(logged("MDBHandler: Error: Could not write output file " + commands + ": No space left on device"))
      << allLines();
  // Each file of a pair not written is counted, the one dropped with the other too.
  EXPECT_EQ(qent::WriteFailures::count(), 4u);
}

// The pair is put in place together: when the second file cannot replace its
// predecessor (its name taken by a folder while the pair was written), the
// first, already complete, does not replace its own either.
TEST_F(SequenceWriterTest, APairWhoseSecondFileCannotBePutInPlaceKeepsTheFirstOne) {
  const std::string commands = dir / "imaging_seq_cmds.txt";
  const std::string parameters = dir / "imaging_cmd_pars.txt";
  write("imaging_seq_cmds.txt", "earlier commands\n");
  FILE* first = YRKOutputFileOpen(commands.c_str());
  FILE* second = YRKOutputFileOpen(parameters.c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::fputs("new commands\n", first);
  std::fputs("new parameters\n", second);
  std::filesystem::create_directory(parameters);
  logger.clear();
  EXPECT_EQ(MHCloseOutputPair(first, commands.c_str(), second, parameters.c_str(), kSequenceContext), 0);
  MHPublishFindings();
  EXPECT_EQ(qent_test::readText(commands), "earlier commands\n");
  EXPECT_TRUE(std::filesystem::is_empty(parameters));
  EXPECT_EQ(qent_test::folderNames(out()), (std::vector<std::string>{"imaging_cmd_pars.txt", "imaging_seq_cmds.txt"}));
  EXPECT_EQ(logger.lines(), pairNotWritten(parameters, commands, "Is a directory"));
}

TEST_F(SequenceWriterTest, EntryPointsPublishAndLeaveAnEmptyBuffer) {
  // Two calls report independently: nothing of the first remains.
  MDBHandlerWriteSequences(out().c_str(), 2, "NOPE");
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: Sequence NOPE not found",
                                                      "   Info: When generating sequence files"}));
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
  EXPECT_EQ(MHErrorBuffer.nrOfMessages, 0);
  logger.clear();
  MDBHandlerWriteSeqPars(out().c_str(), "seqpars.edf", "NOPE");
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: Experiment NOPE not defined in EDF",
                                                      "   Info: When writing sequence parameters"}));
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_OK);
  logger.clear();
  MDBHandlerWriteSequences(out().c_str(), 2, "IMAGING");
  EXPECT_TRUE(logger.lines().empty()) << allLines();
  EXPECT_TRUE(exists("imaging_seq_cmds.txt"));
}

}  // namespace
