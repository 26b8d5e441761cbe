// What pointing files hold besides statements: included pointing files,
// flight-dynamics blocks with the two-dash rule, custom blocks and files,
// GSEP files, the header parameters with the plan range they set, and what
// the reader reports of them in a program without the pointing handler.
#include <string>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PHReaderServices.h"

namespace {

// A window of exactly one day from midnight, since 1_00:00:00 means one day and no hours.
// Statement times therefore count in seconds from that midnight: 00:10:00 comes out as 600.
const std::string kRange = "Ref_date: 01-Jan-2030\nStart_time: 00:00:00\nEnd_time: 1_00:00:00\n";

// Builds the complete list that findings() must equal: the Error line first, then its Info notes
// in the order given.
std::vector<std::string> pointingError(const std::string& text, const std::vector<std::string>& notes = {}) {
  std::vector<std::string> lines{kError + text};
  for (const std::string& note : notes) lines.push_back(kInfo + note);
  return lines;
}

class PointingLinesTest : public InputReaderFixture {};

// The first lines of a NADIR block of ten minutes from the given hour of the
// reference day.
std::string block(const std::string& hour) {
  // END is left out on purpose, so that a case can add lines inside the block before closing it.
  // The hour is pasted in as text and needs two digits; "02" gives a start of 7200 s when the
  // reference is midnight.
  return "BEGIN\nTYPE=NADIR\nTBEG=2030-01-01T" + hour + ":00:00Z\nTEND=2030-01-01T" + hour + ":10:00Z\n";
}

TEST_F(PointingLinesTest, APointingFileAndTheOneItIncludesGiveTheirRequestsInOrder) {
  write("sub.ptr", "00:00:00 SOC NADIR(DURATION=600)\n00:20:00 SOC INERT(OBJECT=MARS)\n");
  // The time of the INCLUDE is added to the times in the included file: 00:00:00 becomes 3600 and
  // 00:20:00 becomes 1200 + 3600 = 4800. The FILENAME and VERSION lines must pass without lowering
  // the status.
  ASSERT_EQ(readPointing(kRange + "FILENAME=\"main.ptr\"\nVERSION=2\n00:10:00 SOC INERT(OBJECT=MARS)\n"
                                  "01:00:00 INCLUDE \"sub.ptr\"\n"),
            YRK_SEVERITY_OK)
      << allLines();
  EXPECT_EQ(pointing(), (std::vector<std::string>{"600 PTR - INERT START", "3600 PTR - NADIR START 600",
                                                  "4800 PTR - INERT START"}));
  // Pointing requests are kept in a list of their own and must not show up among the timeline
  // entries.
  EXPECT_TRUE(entries().empty());
}

TEST_F(PointingLinesTest, FlightDynamicsBlocksBecomeRequestsAndTwoDashesSkipOnlyTheirBlock) {
  CRPTRStricktVOXAInput = 1;
  readPointing("PLANBEGIN=2030-01-01T00:00:00Z\nPLANEND=2030-01-02T00:00:00Z\n" + block("02") + "C-- the rest of this block is skipped\nNORTH=MAYBE\nEND\n" +
               block("03") + "NORTH=MAYBE\nEND\n" + block("04") + "END\n");
  EXPECT_EQ(placedErrors(), std::vector<std::string>{"Invalid NORTH flag MAYBE @main.ptr:14"}) << allLines();
  // The block cut short by the dashes still gives its request, as its type and times came before
  // them. The block of hour 03 is lost to its bad flag, and the one of hour 04 shows that reading
  // goes on after it.
  EXPECT_EQ(pointing(), (std::vector<std::string>{"7200 PTR - NADIR START 600", "14400 PTR - NADIR START 600"}));
}

TEST_F(PointingLinesTest, BlocksOfATimelineWithoutPointingPermissionAreReadAndDropped) {
  describe();
  readText(header() + "BEGIN\nTYPE=NADIR\nTBEG=2030-01-01T02:00:00Z\nTEND=2030-01-01T02:10:00Z\nEND\n"
                      "BLOCK_START\nAOS_1 00:00:10 1 0 0 0\nBLOCK_END\n00:10:00 CAM STANDBY\n");
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"BEGIN statement not allowed in timeline file @main.itl:5",
                                                      "BLOCK_START statement not allowed in timeline file @main.itl:10"}));
  EXPECT_TRUE(pointing().empty());
  EXPECT_EQ(IRNrOfCustomBlocks, 0);
  // The statement after the refused blocks must survive, so a refusal may not swallow what follows
  // the closing line.
  EXPECT_EQ(entries(), std::vector<std::string>{"600 CAM STANDBY"});
}

TEST_F(PointingLinesTest, CustomBlocksOfAPointingFileAndOfACustomFile) {
  write("custom.ptr", "BLOCK_START\nAOS_1 00:00:10 1 0 0 0\nAOS_1 00:01:10 0 1 0 0\nBLOCK_END\n"
                      "BLOCK_END\n00:10:00 SOC NADIR\nFILE_END\n");
  readPointing(kRange + "BLOCK_START\nLOS_2 00:00:00 0 0 0 1\nBLOCK_END\nCUSTOM_FILE=\"custom.ptr\"\n"
                        "CUSTOM_FILE=\"custom.ptr\"\n");
  EXPECT_EQ(placedErrors(), (std::vector<std::string>{"BLOCK_END found without previous BLOCK_START @custom.ptr:5",
                                                      "Pointing request not allowed in custom file @custom.ptr:6",
                                                      "Custom attitude file already found @main.ptr:8"}));
  // Two blocks, not three: one from the pointing file and one from the custom file. The second
  // CUSTOM_FILE line is refused before it can load the same block again.
  ASSERT_EQ(IRNrOfCustomBlocks, 2);
  ASSERT_EQ(IRCustomBlock[0]->nrOfRecords, 1);
  // Blocks are stored in reading order, so the pointing file's own block is number 0. The label
  // LOS_2 is split into the event name and the count 2.
  EXPECT_STREQ(IRCustomBlock[0]->record[0]->eventEntry->eventLabel, "LOS");
  EXPECT_EQ(IRCustomBlock[0]->record[0]->eventEntry->countFrom, 2);
  ASSERT_EQ(IRCustomBlock[1]->nrOfRecords, 2);
  // Record times are held in seconds: 00:01:10 is 70.
  EXPECT_DOUBLE_EQ(IRCustomBlock[1]->record[1]->eventEntry->deltaTime, 70);
  EXPECT_EQ(IRGetCustomBlockFound(), 1);  // the pointing file's own block
  EXPECT_EQ(IRGetCustomFileLoaded(), 1);
  EXPECT_STREQ(IRCustomFile, "custom.ptr");
  EXPECT_TRUE(pointing().empty());
}

TEST_F(PointingLinesTest, ACutCustomFileNameIsRefusedInsteadOfRead) {
  // The name in the pointing file is these 99 characters plus "x.ptr", 104 in all. A file with a
  // valid block exists under the cut name, so a reader that quietly shortened the name would find
  // it and load one block; the zero count below shows that it did not.
  const std::string cut(99, 'c');
  write(cut, "BLOCK_START\nAOS_1 00:00:10 1 0 0 0\nAOS_1 00:01:10 0 1 0 0\nBLOCK_END\n");  // what the cut name opens
  readPointing(kRange + "CUSTOM_FILE=\"" + cut + "x.ptr\"\n");
  EXPECT_EQ(linesFrom("File name", 1), std::vector<std::string>{kError + "File name " + cut + "... too long"})
      << allLines();
  EXPECT_EQ(IRNrOfCustomBlocks, 0);
  EXPECT_EQ(IRGetCustomFileLoaded(), 0);
}

TEST_F(PointingLinesTest, GSEPFilesHoldDatedBlocks) {
  const std::string name = "GSEP_ABCDEF_DAP1N0H2_AAAAAA_00042.GSP";
  // The records follow META_STOP directly, with no BLOCK_START or BLOCK_END around them. The two
  // dated lines, ten minutes apart, must end up as two records of a single block.
  write(name, "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION = 1\nMETA_START\nOBJECT_NAME = ZORIX\nMETA_STOP\n"
              "2030-01-01T00:00:00.00000000 1 0 0 0\n2030-01-01T00:10:00.00000000 0 1 0 0\n");
  ASSERT_EQ(readPointing(kRange + "GSEP_file: \"" + name + "\"\n"), YRK_SEVERITY_OK) << allLines();
  ASSERT_EQ(IRNrOfGSEPFiles, 1);
  ASSERT_EQ(IRGSEPFile[0]->nrOfBlocks, 1);
  EXPECT_EQ(IRGSEPFile[0]->block[0]->nrOfRecords, 2);
}

TEST_F(PointingLinesTest, PlanRangeOfAFlightDynamicsPointingFile) {
  CRPTRStricktVOXAInput = 1;
  // The header lines to put before a valid block, and the exact findings they must give.
  struct Case {
    std::string lines;
    std::vector<std::string> findings;
  };
  // The cases cover a repeated start, an end without a start, values that are not absolute dates
  // and an end before the start. A relative time such as 01:00:00 is a readable time of the wrong
  // kind and so earns an Info note, while "someday" is no time at all and gets the Error alone.
  const std::vector<Case> cases = {
      {"PLANBEGIN=2030-01-01T01:00:00Z\nPLANBEGIN=2030-01-01T02:00:00Z\n",
       pointingError("Start time already found in current file")},
      {"PLANEND=2030-01-01T02:00:00Z\n", pointingError("End time set but start time not found yet")},
      {"PLANBEGIN=01:00:00\n",
       pointingError("Invalid start date 01:00:00 on parameter PLANBEGIN", {"Start date shall be an absolute time value"})},
      {"PLANBEGIN=someday\n", pointingError("Invalid start date someday on parameter PLANBEGIN")},
      // The end is checked against the file's window first.
      {"PLANBEGIN=2030-01-01T02:00:00Z\nPLANEND=2030-01-01T01:00:00Z\n",
       pointingError("Time value 2030-01-01T01:00:00Z before file start time 1-January-2030_02:00:00")},
      {"PLANBEGIN=2030-01-01T01:00:00Z\nPLANEND=02:00:00\n",
       pointingError("Invalid end date 02:00:00 on parameter PLANEND", {"End date shall be an absolute time value"})},
  };
  for (const Case& c : cases) {
    // The block itself is sound, so if its request is absent the plan range must be the cause.
    readPointing(c.lines + block("02") + "END\n");
    EXPECT_EQ(findings(), c.findings) << c.lines << allLines();
    // A failed plan range stops the file.
    EXPECT_TRUE(pointing().empty()) << c.lines;
  }
  // The good case: PLANBEGIN becomes the reference date itself, so the start is 0 and the end one
  // day later is 86400. The block at 02:00 is one hour after PLANBEGIN and lands at 3600, not at
  // 7200 as it would from midnight.
  ASSERT_EQ(readPointing("PLANBEGIN=2030-01-01T01:00:00Z\nPLANEND=2030-01-02T01:00:00Z\nORBIT_FILE=\"orbits\"\n" +
                         block("02") + "END\n"),
            YRK_SEVERITY_OK)
      << allLines();
  EXPECT_DOUBLE_EQ(IRPointingRefDate, timeValue("2030-01-01T01:00:00Z"));
  EXPECT_DOUBLE_EQ(IRPointingStartTime, 0);
  EXPECT_DOUBLE_EQ(IRPointingEndTime, 86400);
  EXPECT_EQ(pointing(), std::vector<std::string>{"3600 PTR - NADIR START 600"});
}

// Puts the pointing handler's services back, however the case ends.
struct PointingServicesRestored {
  // Done in a destructor because a failing ASSERT returns from the test at once and would skip a
  // call placed at its end. The registration is shared state, so later tests in the same process
  // would otherwise run without the handler.
  ~PointingServicesRestored() { PHRegisterReaderServices(); }
};

// The handler sits above the reader and registers what the reader asks of it:
// a program linked without it must not pass the pointing over in silence.
TEST_F(PointingLinesTest, WithoutThePointingHandlersServicesNothingPassesInSilence) {
  const std::string gsep = "GSEP_ABCDEF_DAP1N0H2_AAAAAA_00042.GSP";
  write(gsep, "VOXA_NUR_KAB_ATTITUDE_FILE_VERSION = 1\nMETA_START\nOBJECT_NAME = ZORIX\nMETA_STOP\n");
  // Must be declared before the services are taken away on the next line, so that no way out of
  // the test leaves them empty.
  const PointingServicesRestored restored;
  IRRegisterPointingServices({});
  const auto missing = [](const std::string& service) {
    return kError + "The pointing handler's " + service + " is not linked into this program";
  };
  const std::string statement = missing("reading of pointing requests");
  const std::string fdBlock = missing("reading of flight-dynamics blocks");
  const std::string custom = missing("reading of custom pointing blocks");
  const std::string gsepLine = missing("reading of GSEP attitude files");
  // Every read ends with the sort, whose merge publishes the requests.
  const std::string merge = missing("merge of pointing requests");
  struct Case {
    std::string lines;
    std::vector<std::string> findings;
  };
  // Each case reaches a different service. The GSEP file has four lines and gives four reports; as
  // none of its lines could be taken in, its header then counts as missing although it is there.
  // The last case has no pointing lines at all and still reports the merge.
  const std::vector<Case> cases = {
      {"00:10:00 SOC INERT(OBJECT=MARS)\n", {statement, merge}},
      // The block stays closed: its lines are read as statements.
      {block("02") + "END\n",
       {fdBlock, kError + "Invalid time or event specification TYPE", kError + "Invalid time or event specification TBEG",
        kError + "Invalid time or event specification TEND", kError + "Incomplete timeline entry, not enough items",
        merge}},
      // Nothing closes the block but the handler.
      {"BLOCK_START\nLOS_2 00:00:00 0 0 0 1\nBLOCK_END\n",
       {custom, custom, kError + "Incomplete custom pointing block", kInfo + "No BLOCK_END directive found", merge}},
      {"GSEP_file: \"" + gsep + "\"\n",
       {gsepLine, gsepLine, gsepLine, gsepLine, kError + "Invalid or no header in GSEP file",
        kInfo + "No VOXA_NUR_KAB_ATTITUDE_FILE_VERSION directive found", merge}},
      {"", {merge}},
  };
  for (const Case& c : cases) {
    // The status must be an error as well as the log, even for the case without pointing lines, so
    // that a caller who checks just the return value notices.
    EXPECT_EQ(readPointing(kRange + c.lines), YRK_SEVERITY_ERROR) << c.lines;
    EXPECT_EQ(findings(), c.findings) << c.lines << allLines();
    EXPECT_TRUE(pointing().empty()) << c.lines;
  }

  // The repetitions of an action are copies: the first that fails ends them.
  describe();
  CRResolveRepeatActions = 1;
  // REPEAT=3 needs two copies besides the original. One report of the copy service, not two, shows
  // that the loop stops at the first failure, and the original entry stays at 600.
  EXPECT_EQ(readText(header() + "00:10:00 CAM * PREP(REPEAT=3 SEPARATION=00:01:00)\n"), YRK_SEVERITY_ERROR);
  EXPECT_EQ(findings(), (std::vector<std::string>{missing("copy of timeline entries"), merge})) << allLines();
  ASSERT_EQ(entries(), std::vector<std::string>{"600 CAM * PREP"});
  // Their shift, which a failed copy never reaches.
  IRResetErrorBuffer();
  logger.clear();
  // Called directly on the remaining entry. The buffer and the log are emptied first, so that the
  // findings hold nothing but this call, and the buffer has to be published before they are
  // compared.
  IRShiftEntryTime(IRGetTimelineEntry(0), 60.0);
  IRPublishErrorBuffer(YRK_SEVERITY_INFO, YRK_TRACE_NONE);
  IRResetErrorBuffer();
  EXPECT_EQ(findings(), std::vector<std::string>{missing("shift of timeline entries")});
  // The entry is still at 600 and not at 660: a failed shift leaves the time as it was.
  EXPECT_EQ(entries(), std::vector<std::string>{"600 CAM * PREP"});
}

}  // namespace
