/*
 * Builds small request documents as strings, has them parsed, and compares the timeline, its
 * planning periods and the reported messages with expected values. The helpers nest, nadirBlock
 * inside segment inside request, and place line breaks deliberately, because messages carry line
 * numbers. Message lists are compared whole and in order, so an extra line fails a test just as a
 * lacking one does. The checks count on read and single starting with an empty message list; after
 * a direct parser call, clear has to drop earlier messages first. Include files go to a temporary
 * folder against which the parser resolves relative paths.
 */
#include "TaqTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace qent_test;
using sims::TimelineDefinitions::MTPMetadata_s;
using sims::TimelineDefinitions::VSTPMetadata_s;
using Slew = sims::BlockReference::SlewType_e;

// This attitude is complete without child elements, so blocks that matter only for their times or
// their place in a document stay short.
const std::string kNadirAttitude = "<attitude ref='nadirPowerOptimised'/>";

// A line of the document holding the text.
int lineOfText(const std::string& document, const std::string& text) {
  const std::size_t position = document.find(text);
  return position == std::string::npos ? -1
                                       : 1 + static_cast<int>(std::count(document.begin(), document.begin() + position, '\n'));
}

// A request of the given segments; the header and each piece on lines of their own.
std::string request(const std::string& segments,
                    const std::string& header = "<header>\n<ICDversion>1.6</ICDversion><comment>first</comment>"
                                                "<comment>second</comment>\n</header>\n") {
  return "<prm>\n" + header + "<body>\n" + segments + "</body>\n</prm>\n";
}

// Content is placed from the fifth line of the segment on, given metadata of one line. Metadata
// and content have to bring their own closing line break, or the tag after them shares their line
// and expected line numbers shift.
std::string segment(const std::string& name, const std::string& content,
                    const std::string& metadata = "<metadata><include href='m.pdxv'/></metadata>\n",
                    const std::string& frame = "SC") {
  return "<segment name='" + name + "'>\n" + metadata + "<data>\n<timeline frame='" + frame + "'>\n" + content +
         "</timeline>\n</data>\n</segment>\n";
}

// Passed as the metadata of a block, this makes the block open a new VSTP with the given number.
// Blocks without it stay in the VSTP that is current.
std::string stp(int number) { return "<stpNumber>" + std::to_string(number) + "</stpNumber>"; }

std::string nadirBlock(int start, int end, const std::string& metadata = "") {
  return taqBlock(start, end, metadata, kNadirAttitude);
}

// GoogleTest constructs a new fixture object for each test, so definitions, events and timeline
// blocks of one test do not reach another.
class FDXmlParserTaqDocumentsTest : public ::testing::Test {
protected:
  FDXmlParserTaqDocumentsTest() {
    std::filesystem::create_directories(dir.path() / "inc");
    // Hrefs such as "inc/third.xml" are resolved against this folder. It also shows up in
    // messages: a file that cannot be loaded is reported with the folder put in front of its
    // relative name.
    m.parser->setBaseDirectory(dir.path().string());
  }

  // Declared before m, so it is constructed first and destroyed last, after the parser that has
  // its path as base directory.
  TempDir dir;
  TaqModule m;
};

// An empty text is a valid list of no definitions or no blocks, but it cannot be a single block,
// since that operation has to deliver one. Texts that are not well-formed XML fail with the line
// at which the XML reader gave up.
TEST_F(FDXmlParserTaqDocumentsTest, EntryOperationsOnEmptyAndMalformedTexts) {
  EXPECT_TRUE(m.parser->parsePDXVData("", H::USER_DEFINITIONS));
  EXPECT_TRUE(m.parser->parsePTRData("", H::PREDEFINED_BLOCKS, P::BLOCK_MODE));
  EXPECT_TRUE(m.messages().empty());
  // An empty single block leaves nothing to fill the caller's definition with.
  Block untouched(m.pointing.registry());
  // The name serves as a witness: if the failing call reset or overwrote the caller's block, it
  // would no longer read back as KEPT.
  untouched.setCurrentName("KEPT");
  EXPECT_FALSE(m.single("", untouched));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:0] No pointing block in an empty text",
                                 "I When parsing single pointing block"}));
  std::string name;
  EXPECT_TRUE(untouched.getCurrentName(name));
  EXPECT_EQ(name, "KEPT");

  // The next call goes to the parser directly, so the two messages of the empty block would
  // otherwise head the list compared below.
  m.clear();
  EXPECT_FALSE(m.parser->parsePDXVData("<definition>\n<orbit>\n</definition>", H::FIXED_DEFINITIONS));
  EXPECT_EQ(m.messages(), (Lines{"E [fixed.xml:3] PDXV parse error: invalid closing tag name",
                                 "I When parsing fixed definitions"}));
  EXPECT_FALSE(m.read("<block ref='OBS'>\n<x></block>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:2] PTR parse error: invalid closing tag name",
                                 "I When parsing timeline pointing blocks"}));
}

// A definition that fails is left out; the others are kept.
TEST_F(FDXmlParserTaqDocumentsTest, DefinitionsGoToTheBlockHandler) {
  const std::string definitions = "<definition>\n<orbit/>\n<dirVector name='east' frame='EME2000'><x>0</x><y>1</y>"
                                  "<z>0</z></dirVector>\n</definition>";
  EXPECT_FALSE(m.parser->parsePDXVData(definitions.c_str(), H::USER_DEFINITIONS));
  EXPECT_EQ(m.messages(), (Lines{"E [user.xml:2] Position name mandatory on user definition",
                                 "E [user.xml:2] Missing position element in position definition",
                                 "I When parsing user defined position definition"}));
  // The result was false for the text as a whole, yet that does not take back the definitions that
  // could be read.
  EXPECT_NE(m.blocks().getDirectionDefinition("east"), nullptr);
}

// Three planning periods: blocks with two VSTPs and a trailing slew; blocks
// without VSTP numbers, which close the first period at their start; and an
// include file with a VSTP of its own. An event gives one time.
TEST_F(FDXmlParserTaqDocumentsTest, ATimelineOfSegmentsVstpsAndAnIncludeFile) {
  m.events.startBulkEventInsertion();
  // The block that refers to this event adds 60 seconds to its time: minute 29 plus 60 s gives
  // atTime(30), the end expected in the ranges below.
  m.events.inserBulktEvent(atTime(29), "AOS", "AOS_1", 1);
  m.events.stopBulkEventInsertion();
  writeText(dir / "inc/third.xml", nadirBlock(40, 45, stp(5)) + "<block ref='NADIR_SLEW'><direction>left</direction></block>\n" +
                                       nadirBlock(45, 50));
  // The start is an absolute time, while the end comes from the first AOS event plus a delta. The
  // block has no VSTP number and so prolongs VSTP 2.
  const std::string eventEnd = "<block ref='OBS'><startTime>" + at(20) + "</startTime><endTime ref='fromEvent'>"
                               "<event>AOS</event><count>1</count><eventDelta units='sec'>60</eventDelta></endTime>" +
                               kNadirAttitude + "</block>\n";
  // Upper and lower case are mixed on purpose: "mtp_002" and the frame "sc" have to be accepted
  // like "MTP_001" and "SC".
  const std::string document =
      request(segment("MTP_001", nadirBlock(0, 10, stp(1)) + "<block ref='SLEW'/>\n" + nadirBlock(12, 20, stp(2)) +
                                     eventEnd,
                      "<metadata><include href='mtp1.pdxv'/></metadata>\n") +
              segment("mtp_002", nadirBlock(35, 40) + "<block ref='SLEW'/>\n") +
              segment("MTP_003", "<include href='inc/third.xml'/>\n", "<metadata><include href='mtp3.pdxv'/></metadata>\n",
                      "sc"));
  // The read succeeds although the slew in the include file reports an error, so here the result
  // alone does not tell whether there are messages.
  ASSERT_TRUE(m.read(document, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  // The nadir slew of the include file names no direction.
  EXPECT_EQ(m.messages(), (Lines{"E [inc/third.xml:2] Invalid direction parameter value: \"left\"",
                                 "I When parsing slew direction parameter"}))
      << m.pointing.texts();

  const sims::TimelineDefinitions::TimelineHeader_s& header = m.timeline->getHeaderMetadata();
  EXPECT_TRUE(header.isDefined);
  EXPECT_EQ(header.icdVersion, "1.6");
  EXPECT_EQ(header.comments, (Lines{"first", "second"}));
  EXPECT_EQ(header.rorlFileName, "");

  // Slews without times of their own read back as the pair 0, 0. The nine entries follow document
  // order: four from the first segment, two from the second and three from the include file.
  const std::vector<std::pair<double, double>> ranges = {
      {atTime(0), atTime(10)},  {0.0, 0.0},  {atTime(12), atTime(20)}, {atTime(20), atTime(30)}, {atTime(35), atTime(40)},
      {0.0, 0.0},               {atTime(40), atTime(45)}, {0.0, 0.0},  {atTime(45), atTime(50)}};
  EXPECT_EQ(m.timelineRanges(), ranges);
  // Entries 1 and 7 are the plain slew between the first two blocks and the nadir slew of the
  // include file; both have the range 0, 0, so only the type tells them apart.
  EXPECT_EQ(m.timeline->getPointingBlock(1)->getSlewType(), Slew::SLEW);
  EXPECT_EQ(m.timeline->getPointingBlock(7)->getSlewType(), Slew::NADIR_SLEW);

  const std::vector<MTPMetadata_s>& periods = m.timeline->getPlanningMetadata();
  ASSERT_EQ(periods.size(), 3u);
  // Periods and VSTPs end where the next one starts, not where their last block ends. VSTP 1 runs
  // to minute 12 although its block stops at 10, and MTP 1 runs to 35 although its last block
  // stops at 30. The second period gives no VSTP number and goes on with number 2, from 35 to 40.
  // A trailing slew does not extend it.
  const struct {
    int number;
    const char* file;
    double start;
    double end;
    std::vector<std::vector<double>> vstps;  // number, start, end
  } expected[] = {{1, "mtp1.pdxv", atTime(0), atTime(35), {{1, atTime(0), atTime(12)}, {2, atTime(12), atTime(35)}}},
                  {2, "m.pdxv", atTime(35), atTime(40), {{2, atTime(35), atTime(40)}}},
                  {3, "mtp3.pdxv", atTime(40), atTime(50), {{5, atTime(40), atTime(50)}}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const MTPMetadata_s& period = periods[i];
    EXPECT_EQ(period.number, expected[i].number) << i;
    EXPECT_EQ(period.fddfFileName, expected[i].file) << i;
    // The file of the metadata include is stored as the FDDF name, whatever its extension, so the
    // PDXV name stays empty.
    EXPECT_EQ(period.pdxvFileName, "") << i;
    EXPECT_TRUE(period.isNamed && period.includeDefaultFddf && period.checkVstps) << i;
    EXPECT_EQ(period.startTime, expected[i].start) << i;
    EXPECT_EQ(period.endTime, expected[i].end) << i;
    // A fatal check, because the loop below indexes the expected list by the position in the
    // actual one.
    ASSERT_EQ(period.vstps.size(), expected[i].vstps.size()) << i;
    for (std::size_t k = 0; k < period.vstps.size(); ++k) {
      const VSTPMetadata_s& vstp = period.vstps[k];
      EXPECT_EQ((std::vector<double>{static_cast<double>(vstp.number), vstp.startTime, vstp.endTime}),
                expected[i].vstps[k])
          << i << " " << k;
    }
  }
  EXPECT_TRUE(m.timeline->getPositionMetadata().empty());
}

// Each case breaks one thing in an otherwise valid request and lists the complete messages. Line
// numbers are not written into the table but found by searching the document for a marker, so the
// helpers can change their layout without touching the cases.
TEST_F(FDXmlParserTaqDocumentsTest, FaultsOfARequestAtTheirLines) {
  // Well-formed XML, but with the root of a full request, which an include file may not have.
  writeText(dir / "inc/prm.xml", "<prm/>");
  const std::string base = dir.path().string();
  const std::string blocks = nadirBlock(0, 10);
  const char* segmentContext = "I When parsing timeline segment node";
  const char* timelineContext = "I When parsing segment timeline node";
  const char* headerContext = "I When parsing timeline header node";
  struct Case {
    const char* name;
    std::string document;
    std::vector<std::pair<std::string, std::string>> expected;  // marker of the line (empty: none) and message
  };
  // Line breaks inside a case separate an element from its value, to show which of them is
  // reported: "1.5" is located on its own line, not on that of its tag. The unknown header element
  // yields two errors from one fault, since the version then counts as empty although 1.6 stands
  // before it. Messages located in an include file carry their position in the text and have no
  // marker.
  const Case cases[] = {
      {"no ICD version", request(segment("MTP_001", blocks), "<header>\n<comment>c</comment></header>\n"),
       {{"<header", "E Invalid ICD version "}, {"", "I The versions supported are 1.6"}, {"", headerContext}}},
      {"an ICD version not accepted", request(segment("MTP_001", blocks), "<header><ICDversion>\n1.5</ICDversion></header>\n"),
       {{"1.5", "E Invalid ICD version 1.5"}, {"", "I The versions supported are 1.6"}, {"", headerContext}}},
      {"an unknown header element", request(segment("MTP_001", blocks), "<header><ICDversion>1.6</ICDversion>\n<RORL/>"
                                                                          "</header>\n"),
       {{"<RORL", "E Unknown element <RORL> found in parent element <header>"},
        {"", headerContext},
        {"<header", "E Invalid ICD version "},
        {"", "I The versions supported are 1.6"},
        {"", headerContext}}},
      {"MTP number 0", request(segment("MTP_000", blocks)),
       {{"MTP_000", "E MTP number 0 out of range"}, {"", "I Value shall be between 1 and 999"}}},
      {"not an MTP name", request(segment("mtp-001", blocks)),
       {{"mtp-001", "E Invalid MTP number mtp-001"}, {"", "I MTP number format shall be MTP_nnn"}, {"", segmentContext}}},
      {"four digits", request(segment("MTP_1000", blocks)),
       {{"MTP_1000", "E Invalid MTP number MTP_1000"}, {"", "I MTP number format shall be MTP_nnn"}, {"", segmentContext}}},
      {"two files", request(segment("MTP_001", blocks, "<metadata><include href='a'/><include href='b'/></metadata>\n")),
       {{"<metadata", "E Too many include nodes found"}, {"", "I When parsing timeline metadata node"}}},
      {"no file", request(segment("MTP_001", blocks, "<metadata/>\n")),
       {{"<metadata", "E No include nodes found"}, {"", "I When parsing timeline metadata node"}}},
      {"inertial frame", request(segment("MTP_001", blocks, "<metadata><include href='m'/></metadata>\n", "J2000")),
       {{"J2000", "E Invalid timeline frame J2000"}, {"", timelineContext}}},
      {"no block", request(segment("MTP_001", "")),
       {{"<timeline", "E No pointing blocks found in timeline node"}, {"", timelineContext}}},
      {"blocks and a file", request(segment("MTP_001", blocks + "<include href='inc/x.xml'/>\n")),
       {{"<timeline", "E Both pointing blocks and include files found in same timeline node"}, {"", timelineContext}}},
      {"a file that is not there", request(segment("MTP_001", "<include href='inc/none.xml'/>\n")),
       {{"inc/none.xml", "E Cannot load include file " + base + "/inc/none.xml: No such file or directory"}, {"", timelineContext}}},
      {"a request in an include file", request(segment("MTP_001", "<include href='inc/prm.xml'/>\n")),
       {{"", "E [inc/prm.xml:1] Timeline elements not allowed in include file"},
        {"", "I Only blocks are allowed here"},
        {"inc/prm.xml", "I When parsing include file"},
        {"", timelineContext}}},
      {"no segment", request(""), {{"", "E No segments found in timeline"}, {"", "I When parsing timeline body node"}}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(m.read(c.document, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << c.name;
    Lines expected;
    for (const auto& [marker, text] : c.expected) {
      if (marker.empty()) {
        expected.push_back(text);
      } else {
        // Inserts the position after the severity letter: "E MTP number 0 out of range" becomes "E
        // [timeline.xml:6] MTP number 0 out of range". A marker that is not in the document gives
        // line -1 and so a visible mismatch.
        expected.push_back(text.substr(0, 1) + " [timeline.xml:" + std::to_string(lineOfText(c.document, marker)) + "]" +
                           text.substr(1));
      }
    }
    EXPECT_EQ(m.messages(), expected) << c.name;
  }
  // A request that fails on its ICD version reads no segment and sets no header.
  EXPECT_FALSE(m.read(cases[1].document, H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_TRUE(m.timeline->getPlanningMetadata().empty());
  EXPECT_FALSE(m.timeline->getHeaderMetadata().isDefined);
  EXPECT_TRUE(m.timeline->isTimelineEmpty());
  // A request without header is read, with no ICD version to check.
  EXPECT_FALSE(m.read(request(segment("MTP_001", blocks), ""), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:1] Mandatory element <header> not found in parent element <prm>",
                                 "I When parsing toplevel timeline node"}));
  // The lacking header makes the result false, but the body is read all the same and its block is
  // kept.
  EXPECT_EQ(m.timeline->getNrOfPointingBlocks(), 1);
  EXPECT_FALSE(m.timeline->getHeaderMetadata().isDefined);
}

// The reference epochs of a block instance: those found while reading, or
// the block's own after its start; without a start the epoch stays 0, with an
// error, and the block is appended all the same.
TEST_F(FDXmlParserTaqDocumentsTest, ReferenceEpochsOfTimelineBlocks) {
  // The raster starts 2 minutes after its reference and not at an absolute time, so its epoch
  // depends on the block that uses it.
  const std::string raster = "<attitude ref='inertial'>" + direction("boresight", 0, 0, 1) +
                             direction("target", 1, 0, 0, "EME2000") + "<phaseAngle ref='align'>" +
                             direction("SCAxis", 0, 1, 0) + direction("inertialAxis", 0, 0, 1, "EME2000") +
                             "</phaseAngle><offsetAngles ref='raster'><startTime units='min'>2</startTime>"
                             "<aPoints>2</aPoints><pointSlewTime units='sec'>10</pointSlewTime>"
                             "<dwellTime units='sec'>20</dwellTime></offsetAngles></attitude>";
  // Read first, since the timeline refers to RAS by name. The definition has no start time either,
  // but as a predefined block it needs no epoch and passes.
  ASSERT_TRUE(m.read("<block name='RAS' ref='OBS'>" + raster + "</block>", H::PREDEFINED_BLOCKS, P::BLOCK_MODE))
      << m.pointing.texts();
  // The first block has a start, the second only an end. The third cuts the raster text off before
  // its start time and puts an absolute time there, within a block that starts at minute 30.
  const std::string timeline = "<block ref='RAS'><startTime>" + at(10) + "</startTime><endTime>" + at(20) +
                               "</endTime></block>\n<block ref='RAS'>\n<endTime>" + at(30) + "</endTime></block>\n" +
                               taqBlock(30, 40, "", raster.substr(0, raster.find("<startTime")) + "<startTime>" + at(33) +
                                                         "</startTime><aPoints>2</aPoints></offsetAngles></attitude>");
  EXPECT_FALSE(m.read(timeline, H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:2] No composite reference time could be determined",
                                 "I Block has no start time defined", "I When parsing timeline pointing blocks"}));
  ASSERT_EQ(m.timeline->getNrOfPointingBlocks(), 3);
  // Block start at minute 10 plus the raster's offset of 2 minutes.
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getRefTime().compositeRefTime, atTime(12));
  EXPECT_EQ(m.timeline->getPointingBlock(1)->getRefTime().compositeRefTime, 0.0);
  EXPECT_EQ(m.timeline->getPointingBlock(2)->getRefTime().compositeRefTime, atTime(33));
}

// A block list is the form of an include file; outside one, a "prm" next to
// blocks is refused by the document check.
TEST_F(FDXmlParserTaqDocumentsTest, BlockListsAndIncludeFileParsers) {
  EXPECT_FALSE(m.read(nadirBlock(0, 10) + "<prm/>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:2] Unknown element <prm> defined as root element",
                                 "I When parsing timeline pointing blocks"}));
  // The block before the refused element has been read and stays in the timeline.
  EXPECT_EQ(m.timeline->getNrOfPointingBlocks(), 1);

  // The parser of an include file puts its VSTPs in the including period,
  // which must be there.
  sims::FDXmlParserTaq child(m.pointing.registry(), m.parser.get());
  // The last name is the one that messages about timeline blocks carry, as the expected "inc.xml"
  // shows.
  child.setFileTraceData("", "", "", "inc.xml");
  // The child reports into the same message list, which still holds the lines of the read above.
  m.clear();
  // The VSTP number is what makes this fail: no segment has been read, so there is no planning
  // period to put it in. The message is of severity F, not E.
  const std::string withStp = nadirBlock(0, 10, stp(4));
  EXPECT_FALSE(child.parsePTRData(withStp.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"F [inc.xml:1] No MTP metadata entry defined for new STP found",
                                 "I When parsing block in timeline mode", "I When parsing timeline block"}));
}

// An include named relative to the request's folder and one named by its
// absolute path both load, the absolute one without the folder put in front.
TEST_F(FDXmlParserTaqDocumentsTest, IncludesByRelativeAndAbsolutePathBothLoad) {
  writeText(dir / "inc/a.xml", nadirBlock(40, 45, stp(1)));
  writeText(dir / "inc/b.xml", nadirBlock(45, 50));
  const std::string absolute = (dir.path() / "inc/b.xml").string();
  // Both includes stand in the same timeline element. Their blocks are appended in the order of
  // the include elements.
  const std::string document =
      request(segment("MTP_001", "<include href='inc/a.xml'/>\n<include href='" + absolute + "'/>\n"));
  ASSERT_TRUE(m.read(document, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  EXPECT_TRUE(m.messages().empty()) << m.pointing.texts();
  EXPECT_EQ(m.timelineRanges(), (std::vector<std::pair<double, double>>{{atTime(40), atTime(45)}, {atTime(45), atTime(50)}}));
}

}  // namespace
