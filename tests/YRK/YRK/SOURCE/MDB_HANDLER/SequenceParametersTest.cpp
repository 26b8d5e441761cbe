/*
 * Checks MHWriteSeqPars, which writes definitions for sequence parameters that the loaded
 * description lacks, taking them from the command parameters they feed. Set-up loads a small
 * description with such gaps, and each test then calls the writer with a folder, a file name and
 * an optional experiment. The results are compared line by line, read back through the description
 * reader, or, where writing fails, judged by the published messages and the error severity.
 */
#include "SequenceFilesFixture.h"

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHSequenceFiles.h"

namespace {

// Sequence parameters that the description does not define (the description
// reader reports them; writing their definitions is what mends that): each
// takes the definition of the command parameter it feeds.
const char* const kUndefined =
    "Experiment: CAM \"Camera\"\n"
    "  Nr_of_parameters: 2\n"
    "  Parameter: EXPOSURE \"Exposure time\"\n"
    "    Eng_type: REAL\n    Unit: sec\n    Eng_limits: 0.1 60\n    Default_value: 1\n"
    "  Parameter: FILTER \"Filter wheel position\"\n"
    "    Raw_type: ENUM\n    Eng_type: TEXT\n    Raw_limits: 0 1 2 3\n    Default_value: 0\n"
    "    Nr_of_parameter_values: 4\n"
    "    Parameter_value: 0 CLEAR\n    Parameter_value: 0x1 \"RED TWO\"\n"
    "    Parameter_value: 2 BLUE\n    Parameter_value: 3 GREEN\n"
    "  Nr_of_actions: 4\n"
    "  Action: TAKE_IMG\n    Action_type: COMMAND\n    Action_parameters: EXPOSURE FILTER\n"
    "  Action: IMAGING\n    Action_type: SEQUENCE\n    Run_type: RELATIVE\n"
    "    Action_parameters: EXP_T FILT_P\n"
    "    Run_actions: TAKE_IMG (EXPOSURE=EXP_T FILTER=FILT_P)\n"
    "  Action: AGAIN\n    Action_type: SEQUENCE\n    Run_type: RELATIVE\n"
    "    Action_parameters: FILT_P LOST\n"
    "    Run_actions: TAKE_IMG (FILTER=FILT_P)\n"
    "  Action: DEFINED\n    Action_type: SEQUENCE\n    Run_type: RELATIVE\n"
    "    Action_parameters: EXPOSURE\n"
    "    Run_actions: TAKE_IMG (EXPOSURE=EXPOSURE)\n";

class SequenceParametersTest : public SequenceFilesFixture {
 protected:
  void SetUp() override {
    SequenceFilesFixture::SetUp();
    write("undefined.edf", kUndefined);
    // The severity is not asserted, since the undefined names make the reader complain. The loader
    // clears the logger afterwards, so the tests see only what the writer publishes.
    loadDescription(out(), "undefined.edf");
  }
};

TEST_F(SequenceParametersTest, WritesEachUndefinedParameterOnceUnderItsCommandDefinition) {
  MHWriteSeqPars(out().c_str(), "seqpars.edf", nullptr);
  // FILT_P feeds FILTER in both IMAGING and AGAIN but is written once, and it precedes EXP_T
  // although IMAGING lists EXP_T first. EXPOSURE, used by DEFINED, already has a definition and is
  // left out. Default values are not carried over, each engineering limit gains its unit, and the
  // raw limits continue on a second line after the first pair.
  const std::vector<std::string> expected = {
      "#",
      "# Generated sequence parameters",
      "#",
      "",
      "# Sequence parameter experiment: CAM",
      "",
      "   Parameter: FILT_P \"Filter wheel position\"",
      "   Raw_type: ENUM",
      "   Eng_type: TEXT",
      "   Raw_limits: 0 1 \\ ",
      "               2 3",
      "      Parameter_value: 0 CLEAR",
      "      Parameter_value: 0x1 \"RED TWO\"",
      "      Parameter_value: 2 BLUE",
      "      Parameter_value: 3 GREEN",
      "",
      "   Parameter: EXP_T \"Exposure time\"",
      "   Eng_type: REAL",
      "   Unit: sec",
      "   Eng_limits: 0.1 [sec] 60 [sec]",
      "",
  };
  EXPECT_EQ(fileLines("seqpars.edf"), expected);
  // LOST is a parameter of AGAIN that no command there uses, so there is no definition to copy. It
  // costs one error with two lines of detail, and the other parameters are still written.
  EXPECT_EQ(logger.lines(), (std::vector<std::string>{"MDBHandler: Error: Param LOST of sequence AGAIN has no MTL alias",
                                                      "   Info: Parameter is undefined and no MTL command",
                                                      "   Info: parameter alias found for EDF generation"}));
}

TEST_F(SequenceParametersTest, TheWrittenFileReadsBackAsParameterDefinitions) {
  // The experiment is given in lower case and still matches CAM.
  MHWriteSeqPars(out().c_str(), "seqpars.edf", "cam");
  DescriptionReaderCleanup();
  // The written file names its experiment only in a comment, so the Experiment line is put in
  // front of it. The count of 2 has to match the definitions written, FILT_P and EXP_T.
  write("back.edf", "Experiment: CAM\n  Nr_of_parameters: 2\n" + qent_test::readText(dir / "seqpars.edf"));
  DescriptionReaderSetBaseDir(out().c_str());
  DescriptionReaderSetFileName("back.edf");
  ASSERT_LE(DescriptionReaderInitialise(), YRK_SEVERITY_WARNING) << allLines();
  const DRParameter_s* filter = DRGetParameterL("CAM", "FILT_P", nullptr);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->rawType, DR_RAW_ENUM);
  // The four numbers 0 1 2 3, split over two lines in the file, read back as two ranges, 0 to 1
  // and 2 to 3; the second therefore starts at 2.
  ASSERT_EQ(filter->nrOfRawLimits, 2);
  EXPECT_STREQ(filter->rawLimit[1].minimum->text, "2");
  ASSERT_EQ(filter->nrOfParamValues, 4);
  // The value was written as 0x1 and is read as the number 1.
  EXPECT_EQ(filter->paramValue[1]->rawValue, 1);
  EXPECT_STREQ(filter->paramValue[1]->text, "RED TWO");
  const DRParameter_s* exposure = DRGetParameterL("CAM", "EXP_T", nullptr);
  ASSERT_NE(exposure, nullptr);
  EXPECT_STREQ(exposure->unit, "sec");
  EXPECT_STREQ(exposure->description, "Exposure time");
  ASSERT_EQ(exposure->nrOfEngLimits, 1);
  EXPECT_EQ(exposure->engLimit[0].maximum->realValue, 60.0);
  EXPECT_STREQ(exposure->engLimit[0].maximum->unit, "sec");
}

TEST_F(SequenceParametersTest, AnUnknownExperimentStopsWithoutAFile) {
  MHWriteSeqPars(out().c_str(), "seqpars.edf", "NOPE");
  // An unknown experiment must not even leave an empty file behind.
  EXPECT_FALSE(exists("seqpars.edf"));
  EXPECT_TRUE(logged("Experiment NOPE not defined in EDF")) << allLines();
  EXPECT_TRUE(logged("When writing sequence parameters")) << allLines();
}

TEST_F(SequenceParametersTest, AFileThatCannotBeOpenedIsReported) {
  // The folder `missing` is never created, so opening the file in it fails.
  MHWriteSeqPars((dir / "missing").c_str(), "seqpars.edf", nullptr);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Can not open EDF output file " + (dir / "missing") + "/seqpars.edf")) << allLines();
}

// The refusal names the file the writer tried: an absolute file name stands
// on its own, whatever the folder.
TEST_F(SequenceParametersTest, TheRefusalNamesTheFileTried) {
  // The folder passed along exists, so the call can fail only if the absolute name is used by
  // itself. The message must then show that name without the folder in front, followed by the
  // system's reason.
  const std::string absolute = (dir / "missing") + "/seqpars.edf";
  MHWriteSeqPars(out().c_str(), absolute.c_str(), nullptr);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Can not open EDF output file " + absolute + ": No such file or directory")) << allLines();
}

TEST_F(SequenceParametersTest, AFullDiskIsAnErrorNotASilentlyCutFile) {
  // This Linux device opens normally but refuses every write for lack of space. With buffered
  // output such a failure may surface only on flushing or closing, so a successful open proves
  // nothing.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  MHWriteSeqPars("/dev", "full", nullptr);
  EXPECT_EQ(MHGetErrorSeverity(), YRK_SEVERITY_ERROR);
  EXPECT_TRUE(logged("Could not write output file /dev/full")) << allLines();
}

TEST_F(SequenceParametersTest, DOSLineEnds) {
  MHSeqParSetNewLineDOS(1);
  MHWriteSeqPars(out().c_str(), "dos.edf", nullptr);
  // The line end setting outlives the call and the fixture's tear-down does not reset it, so it is
  // put back here for the tests that follow.
  MHSeqParSetNewLineDOS(0);
  // The first 36 characters are the whole first two lines: 1 + 2 for the lone # and 31 + 2 for the
  // title, counting both characters of each line end.
  EXPECT_EQ(qent_test::readText(dir / "dos.edf").substr(0, 36), "#\r\n# Generated sequence parameters\r\n");
}

}  // namespace
