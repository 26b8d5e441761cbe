#include "attitude/pointing/BlockHandler.h"
#include "attitude/config/HixVersion.h"
#include "tests/attitude/timeline/TimelineModule.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

// The timeline written back as a PTR document, and its text dumps.
namespace {

using namespace qent_test;
using namespace sims::ConfigDefinitions;
using namespace sims::TimelineDefinitions;
using Lines = std::vector<std::string>;

class TimelineWriterTest : public ::testing::Test, protected TimelineModule {
protected:
  // Two planning periods: blocks 0 to 2 in MTP 7 (sub-periods 1 and 2), block
  // 4 in MTP 8; the slew between the periods belongs to none.
  TimelineWriterTest() {
    EXPECT_TRUE(add(inertialDefinition(1, 0, 0), 1000.0, 1400.0));
    EXPECT_TRUE(addSlew());
    EXPECT_TRUE(add(inertialDefinition(0, 1, 0), 1800.0, 2200.0));
    EXPECT_TRUE(addSlew());
    EXPECT_TRUE(add(inertialDefinition(1, 1, 0), 3000.0, 3500.0));
    MTPMetadata_s seven;
    seven.number = 7;
    seven.startTime = 500.0;
    seven.endTime = 2500.0;
    seven.vstps = {{1, 500.0, 1500.0}, {2, 1500.0, 2500.0}};
    MTPMetadata_s eight;
    eight.number = 8;
    eight.startTime = 2500.0;
    eight.endTime = 4000.0;
    eight.includeDefaultFddf = false;
    eight.pdxvFileName = "user & co.pdxv";
    eight.vstps = {{1, 2500.0, 4000.0}};
    timeline->setPlanningMetadata({seven, eight});
    timeline->setHeaderMetadata(true, "a<b&c.rorl", "", "", "1.6", "x]]>y", {"he said \"stop -- now\""});
    sims::OutputDefinitions::OutputDefs_s defs = timeline->getWriterOutputDefs();
    defs.writeBlockNumbers = true;
    timeline->setWriterOutputDefs(defs);
  }
  void checkAndMap() {
    ASSERT_TRUE(timeline->checkTimeline(false)) << texts();
    ASSERT_TRUE(timeline->checkMetadataConstraints(true));
    clearMessages();
  }
  // The block handler's text of block i, written where the timeline writes it.
  std::string blockText(int i, const std::string& indent, int vstp) {
    const char* text = nullptr;
    EXPECT_TRUE(pointing.blocks->writeSingleBlock(*timeline->getPointingBlock(i), text, indent, vstp, false, {}));
    return text;
  }
  // The text with its generation time replaced, after checking its form.
  static std::string withoutGenerationTime(const std::string& text) {
    const std::regex time("Generation Time: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d \\(UTC\\)");
    EXPECT_TRUE(std::regex_search(text, time)) << text;
    return std::regex_replace(text, time, "Generation Time: <now> (UTC)");
  }
};

TEST_F(TimelineWriterTest, TheTimelineModeDocumentWhole) {
  checkAndMap();
  const char* text = nullptr;
  sims::OutputDefinitions::OutputDefs_s defs = timeline->getWriterOutputDefs();
  defs.writeHeader = false;
  timeline->setWriterOutputDefs(defs);
  ASSERT_TRUE(timeline->writeTimeline(true, text, true, false, false, {})) << texts();
  const std::string l5 = "               ";
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "\n"
      "<!-- Pointing Timeline Statistics\n"
      "Total Blocks:             5\n"
      "   Slew Blocks:           2\n"
      "   Pointing Blocks:       3\n"
      "      Maintenance Blocks: 0\n"
      "      Observation Blocks: 3\n"
      "-->\n"
      "\n"
      "<prm>\n"
      "   <header>\n"
      "      <RORL> a&lt;b&amp;c.rorl </RORL>\n"
      "      <ICDversion> 1.6 </ICDversion>\n"
      "      <comment> he said &quot;stop -- now&quot; </comment>\n"
      "      <planning>\n"
      "         <environment>\n"
      "            <![CDATA[x]]]]><![CDATA[>y]]>\n"
      "         </environment>\n"
      "      </planning>\n"
      "   </header>\n"
      "   <body>\n"
      "      <segment name=\"MTP_007\">\n"
      "         <metadata>\n"
      "            <include href=\"FDDF.xml\" />\n"
      "         </metadata>\n"
      "         <data>\n"
      "            <timeline frame=\"SC\">\n"
      "\n" + l5 + "<!-- Block (1) -->\n" + blockText(0, l5, 1) +
      "\n" + l5 + "<!-- Block (2) -->\n" + l5 + "<block ref=\"SLEW\" />\n" +
      "\n" + l5 + "<!-- Block (3) -->\n" + blockText(2, l5, 2) +
      "\n"
      "            </timeline>\n"
      "         </data>\n"
      "      </segment>\n"
      "      <segment name=\"MTP_008\">\n"
      "         <metadata>\n"
      "            <include href=\"user &amp; co.pdxv\" />\n"
      "         </metadata>\n"
      "         <data>\n"
      "            <timeline frame=\"SC\">\n"
      "\n" + l5 + "<!-- Block (5) -->\n" + blockText(4, l5, 1) +
      "\n"
      "            </timeline>\n"
      "         </data>\n"
      "      </segment>\n"
      "   </body>\n"
      "</prm>\n";
  EXPECT_EQ(text, expected);
  EXPECT_NE(blockText(0, l5, 1).find("<block"), std::string::npos);
}

TEST_F(TimelineWriterTest, BlockListsWholeAndPartialWithTheHeaderComment) {
  const char* text = nullptr;
  ASSERT_FALSE(timeline->writeTimeline(false, text, false, false, false, {}));
  EXPECT_EQ(messages(), (Lines{"E Cannot write timeline", "I Timeline has not been checked yet"}));
  checkAndMap();
  timeline->setTimelineFileName("out--put.ptr");
  timeline->setReferencesList({"ref-->1"});
  timeline->setInputFilesList({"in.ptr"});
  sims::OutputDefinitions::OutputDefs_s defs = timeline->getWriterOutputDefs();
  defs.writeBlankLines = false;
  defs.writeBlockNumbers = false;
  timeline->setWriterOutputDefs(defs);
  const std::string slew = "<block ref=\"SLEW\" />\n";

  // Outside timeline mode a whole write has the declaration, no comments and every block.
  ASSERT_TRUE(timeline->writeTimeline(false, text, true, false, false, {})) << texts();
  EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + blockText(0, "", 1) + slew + blockText(2, "", 2) +
                      slew + blockText(4, "", 1));

  // A partial write has no declaration but the header comment, and the blocks of its range.
  ASSERT_TRUE(timeline->setPartialTimelineTimeRange(900.0, 2300.0));
  ASSERT_TRUE(timeline->isPartialWrite());
  ASSERT_TRUE(timeline->writeTimeline(false, text, false, false, false, {})) << texts();
  EXPECT_EQ(withoutGenerationTime(text),
            "<!-- Pointing Timeline Header\n"
            "Output Filename: out- -put.ptr\n"
            "Generation Time: <now> (UTC)\n"
            "HIX Version:     TULQA_HIX_" +
                std::string(sims::kHixVersion) +
                "\n"
                "References: \n"
                "   ref- ->1\n"
                "Input Files: \n"
                "   in.ptr\n"
                "-->\n" +
                blockText(0, "", 1) + slew + blockText(2, "", 2) + slew);
  EXPECT_FALSE(timeline->isPartialWrite());
}

TEST_F(TimelineWriterTest, TimelineModeRefusesInconsistentMetadata) {
  checkAndMap();
  const char* text = nullptr;
  const char* previous = "unchanged";
  text = previous;
  // A top-level file needs one segment per mapped period, with the period's number.
  ASSERT_FALSE(timeline->writeTimeline(true, text, false, false, true, {}));
  EXPECT_EQ(messages(), (Lines{"E Cannot write top level timeline", "I Timeline metadata is not consistent in number of MTPs"}));
  clearMessages();
  std::vector<PtrSegment_s> segments(2);
  segments[0].mtpNumber = 7;
  segments[1].mtpNumber = 9;
  ASSERT_FALSE(timeline->writeTimeline(true, text, false, false, true, segments));
  EXPECT_EQ(messages(), (Lines{"E Cannot write top level timeline", "I Timeline metadata is not consistent with MTP numbers"}));
  EXPECT_STREQ(text, previous);
  // The slots of a top-level file are includes.
  segments[1].mtpNumber = 8;
  segments[1].slots = {{"dir", "slot&1.ptr", 2500.0, 4000.0}};
  sims::OutputDefinitions::OutputDefs_s defs = timeline->getWriterOutputDefs();
  defs.writeHeader = false;
  defs.writeStatistics = false;
  timeline->setWriterOutputDefs(defs);
  ASSERT_TRUE(timeline->writeTimeline(true, text, false, false, true, segments)) << texts();
  EXPECT_NE(std::string(text).find("            <timeline frame=\"SC\">\n"
                                   "               <include href=\"slot&amp;1.ptr\" />\n"
                                   "            </timeline>\n"),
            std::string::npos)
      << text;

  // Without a mapping, a write that asks for it is refused.
  timeline->resetMtpMapping();
  clearMessages();
  ASSERT_FALSE(timeline->writeTimeline(true, text, true, false, false, {}));
  EXPECT_EQ(messages(), (Lines{"E Cannot write timeline in timeline mode", "I Timeline MTP/VSTP metadata is not valid/available"}));
}

TEST_F(TimelineWriterTest, DumpsOfTheMetadataAndTheBlocks) {
  std::ostringstream metadata;
  timeline->dumpTimelineMetadata(metadata);
  EXPECT_EQ(metadata.str(),
            "RORL filename = a<b&c.rorl\n"
            "ICD version   = 1.6\n"
            "Comment text  = [he said \"stop -- now\"]\n"
            "Found 2 MTPs\n"
            "MTP: 1 (index = 0)\n"
            "   MTP number           = 7\n"
            "   MTP start time       = 2000-01-01T12:08:20\n"
            "   MTP end time         = 2000-01-01T12:41:40\n"
            "   Found 2 VSTPs\n"
            "   VSTP: 1 (index = 0)\n"
            "      VSTP number          = 1\n"
            "      VSTP start time      = 2000-01-01T12:08:20\n"
            "      VSTP end time        = 2000-01-01T12:25:00\n"
            "   VSTP: 2 (index = 1)\n"
            "      VSTP number          = 2\n"
            "      VSTP start time      = 2000-01-01T12:25:00\n"
            "      VSTP end time        = 2000-01-01T12:41:40\n"
            "MTP: 2 (index = 1)\n"
            "   MTP number           = 8\n"
            "   MTP start time       = 2000-01-01T12:41:40\n"
            "   MTP end time         = 2000-01-01T13:06:40\n"
            "   PDXV filename        = user & co.pdxv\n"
            "   Found 1 VSTP\n"
            "   VSTP: 1 (index = 0)\n"
            "      VSTP number          = 1\n"
            "      VSTP start time      = 2000-01-01T12:41:40\n"
            "      VSTP end time        = 2000-01-01T13:06:40\n");

  std::ostringstream blocks;
  timeline->dumpTimelineVector(blocks);
  const Lines lines = splitLines(blocks.str());
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"Timeline is checked = FALSE", "Timeline has errors = FALSE", "Found 5 timeline pointing blocks",
                   "Timeline pointing block: 1 (index = 0)"}));
  // A slew shows its kind and its two (undefined) times.
  const auto slew = std::find(lines.begin(), lines.end(), "Timeline pointing block: 2 (index = 1)");
  ASSERT_NE(slew, lines.end());
  EXPECT_EQ(Lines(slew + 1, slew + 4), (Lines{"   Block reference type    = SLEW", "   Block start time        = <undefined>",
                                              "   Block end time          = <undefined>"}));
}

// Header texts with control characters and bytes that are not UTF-8, in
// element text, CDATA and a comment: the document still reads with an outside
// reader.
TEST_F(TimelineWriterTest, HostileHeaderTextsLeaveTheDocumentWellFormed) {
  timeline->setHeaderMetadata(true, "r\x01.rorl", "", "", "1.6", "env\x02\xE9]]>", {"c\x1B\xFF"});
  timeline->setTimelineFileName("PTR\x03-.xml");
  checkAndMap();
  const char* text = nullptr;
  ASSERT_TRUE(timeline->writeTimeline(true, text, true, false, false, {})) << texts();
  TempDir dir;
  writeText(dir / "ptr.xml", text);
  EXPECT_EQ(outsideReaderComplaint(dir / "ptr.xml", "xml"), "") << text;
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_NE(std::string(text).find("<![CDATA[env" + replacement + replacement + "]]]]><![CDATA[>]]>"),
            std::string::npos)
      << text;
}

}  // namespace
