/*
 * Checks how blocks written in XML become block definitions and timeline entries, and which
 * messages the refused ones leave. The fixture first reads a small set of predefined blocks,
 * because the tests look them up by name or refer to them from timeline blocks. Further text then
 * goes through the same module, and the outcome is inspected through the block definitions, the
 * timeline or the message list. Predefined blocks add no timeline entries, while timeline blocks
 * become entries in document order. Messages are compared as whole lists, so wording, order and
 * line numbers all count.
 */
#include "TaqTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace qent_test;
using HGA = Block::HGARequest_e;
using Mission = Block::MissionPointingMode_e;
using Offset = Block::OffsetType_e;
using Slew = sims::BlockReference::SlewType_e;

// The shortest attitude used here, with no child elements. It serves wherever a block just needs
// an attitude, so that a refusal comes from something else in the block.
const std::string kNadir = "<attitude ref='nadirPowerOptimised'/>";
// Spells out boresight, target and phase angle itself. It is the pointing of KEEP, the block that
// does not let a reference replace its attitude.
const std::string kInertial = "<attitude ref='inertial'>" + direction("boresight", 0, 0, 1) +
                              direction("target", 1, 0, 0, "EME2000") + "<phaseAngle ref='align'>" +
                              direction("SCAxis", 0, 1, 0) + direction("inertialAxis", 0, 0, 1, "EME2000") +
                              "</phaseAngle></attitude>";

// Three predefined blocks: an observation whose attitude (with offsets) a
// reference may replace, a maintenance block and one whose attitude stays.
const std::string kPredefined =
    "<block name='PRE' ref='OBS'>" +
    sunTracking(20, "<offsetAngles ref='fixed'><aAngle units='deg'>2</aAngle></offsetAngles>") +
    "<metadata><planning isMaintenance='false' hasInternalSlews='true' allowAttitude='true' allowHgaRequest='false'>"
    "<intSlewDurationBefore units='sec'>10</intSlewDurationBefore><intSlewDurationAfter units='min'>1"
    "</intSlewDurationAfter></planning><comment>first</comment><comment>second</comment></metadata></block>\n"
    "<block name='MNT' ref='OBS'>" +
    kNadir +
    "<metadata><planning isMaintenance='true' behaveLikeSlew='true' allowHgaRequest='true'/></metadata></block>\n"
    "<block name='KEEP' ref='OBS'>" +
    kInertial + "<metadata><planning isMaintenance='false' allowAttitude='false' allowHgaRequest='true'/></metadata>"
                "</block>\n";

// GoogleTest builds a new fixture for each test, so blocks and metadata added by one test do not
// reach the next.
class FDXmlParserTaqBlocksTest : public ::testing::Test {
protected:
  // EXPECT rather than ASSERT, because ASSERT returns from the function with a value-less return
  // and cannot be used in a constructor. A failure here therefore does not stop the test body from
  // running.
  FDXmlParserTaqBlocksTest() { EXPECT_TRUE(m.read(kPredefined, H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) << m.pointing.texts(); }

  Block& predefined(const char* name) {
    // The lookup ignores case: asking for "pre" has to find the block written as PRE.
    Block* block = m.blocks().getBlockDefinition(name);
    EXPECT_NE(block, nullptr) << name;
    return *block;
  }
  // The definition of timeline entry i.
  Block& entry(int i) { return *m.timeline->getPointingBlock(i)->getBlockDefinition(); }

  // Parser, block definitions, timeline and messages shared by the helpers above. Reads within one
  // test build on each other: a timeline block can refer to PRE only because the constructor has
  // read it before.
  TaqModule m;
};

TEST_F(FDXmlParserTaqBlocksTest, PredefinedBlocksWithTheirPlanning) {
  // The implicit request of a predefined observation, which holds for maintenance blocks only.
  HGA request = HGA::UNDEFINED;
  ASSERT_TRUE(predefined("MNT").getHGARequest(request));
  // MNT names no request of its own; it gets this one for being a maintenance block. PRE, with
  // isMaintenance='false', gets TRACK_WHEN_POSSIBLE below.
  EXPECT_EQ(request, HGA::MAINT);
  Block& pre = predefined("pre");
  ASSERT_TRUE(pre.getHGARequest(request));
  EXPECT_EQ(request, HGA::TRACK_WHEN_POSSIBLE);
  // The request was filled in and not read from the text, and the flag keeps the two apart.
  EXPECT_FALSE(pre.getDefinedFlags().hgaRequestDefined);
  // Starting at -1 shows that the getter writes all four values, including the two that are
  // expected to be 0.
  double durations[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(pre.getIntSlewsDuration(durations[0], durations[1], durations[2], durations[3]));
  // In seconds: the 10 sec before stay 10 and the 1 min after becomes 60. The outer two durations
  // are absent from the text and come out as 0.
  EXPECT_EQ(std::vector<double>(durations, durations + 4), (std::vector<double>{0, 10, 60, 0}));
  bool flag = false;
  ASSERT_TRUE(pre.getAllowAttitude(flag));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(pre.getAllowHGARequest(flag));
  EXPECT_FALSE(flag);
  std::vector<std::string> comments;
  ASSERT_TRUE(pre.getCommentText(comments));
  // Each comment element stays a separate string, in document order.
  EXPECT_EQ(comments, (Lines{"first", "second"}));

  Block& maintenance = predefined("MNT");
  ASSERT_TRUE(maintenance.getIsMaintenanceBlock(flag));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(maintenance.getMustBehaveLikeSlew(flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(maintenance.getIsPredefined());
  // Reading predefined blocks only defines them; an entry appears once a timeline block refers to
  // one.
  EXPECT_TRUE(m.timeline->isTimelineEmpty());
}

// A predefined-blocks document leaves the timeline's metadata alone.
TEST_F(FDXmlParserTaqBlocksTest, PredefinedBlocksKeepTheTimelineMetadata) {
  // Planning and position metadata are planted by hand, with the number 7 as a mark to recognise,
  // so that any reset by the following read would show.
  sims::TimelineDefinitions::MTPMetadata_s period;
  period.number = 7;
  m.timeline->setPlanningMetadata({period});
  m.timeline->setPositionMetadata({{k2030, 1.0, 2.0, 3.0}});
  // The first block is valid, the second has neither name nor attitude. The document as a whole
  // therefore fails, and the metadata has to survive a failing read as well.
  const std::string more = "<block name='MORE' ref='OBS'>" + kNadir + "</block>\n<block ref='OBS'/>";
  m.clear();
  EXPECT_FALSE(m.parser->parsePTRData(more.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE));
  ASSERT_EQ(m.timeline->getPlanningMetadata().size(), 1u);
  EXPECT_EQ(m.timeline->getPlanningMetadata()[0].number, 7);
  EXPECT_EQ(m.timeline->getPositionMetadata().size(), 1u);
  // A block read before the faulty one stays defined although the parser returned false.
  EXPECT_NE(m.blocks().getBlockDefinition("MORE"), nullptr);
}

TEST_F(FDXmlParserTaqBlocksTest, ReferencingBlocksOnTheTimeline) {
  // Three references: the first brings its own attitude, which PRE permits through
  // allowAttitude='true', the second takes PRE as it is, and the third numbers a maintenance
  // block. Each block starts at the minute where the previous one ends.
  const std::string timeline =
      "<block ref='PRE'><startTime>" + at(0) + "</startTime><endTime>" + at(10) + "</endTime>" +
      "<attitude ref='nadirYawSusp'><azi units='deg'>5</azi></attitude></block>\n"
      "<block ref='PRE'><startTime>" + at(10) + "</startTime><endTime>" + at(20) + "</endTime></block>\n"
      "<block ref='MNT'><startTime>" + at(20) + "</startTime><endTime>" + at(30) + "</endTime>"
      "<metadata><mntBlockNumber>12</mntBlockNumber></metadata></block>\n";
  ASSERT_TRUE(m.read(timeline, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  ASSERT_EQ(m.timeline->getNrOfPointingBlocks(), 3);
  // Its own attitude replaces all of the predefined block's pointing, offsets included.
  Mission mission = Mission::GENERIC;
  // Starts at FIXED, the value PRE would give, so that the NONE expected for the first entry must
  // come from the getter.
  Offset offsets = Offset::FIXED;
  ASSERT_TRUE(entry(0).getMissionPointingMode(mission) && entry(0).getOffsetType(offsets));
  EXPECT_EQ(mission, Mission::NADIR_YAW_SUSPENSION);
  EXPECT_EQ(offsets, Offset::NONE);
  // Read after the first entry had replaced its attitude, this one still shows the sun tracking
  // and fixed offsets of PRE. The replacement must therefore stay in the referring entry and not
  // reach the predefined block.
  ASSERT_TRUE(entry(1).getMissionPointingMode(mission) && entry(1).getOffsetType(offsets));
  EXPECT_EQ(mission, Mission::SUN_TRACKING);
  EXPECT_EQ(offsets, Offset::FIXED);
  // No default request for a reference: the predefined block's holds.
  HGA request = HGA::UNDEFINED;
  ASSERT_TRUE(entry(2).getHGARequest(request));
  EXPECT_EQ(request, HGA::MAINT);
  int number = 0;
  // The number is written on the reference, yet it is accepted because the block referred to is a
  // maintenance block. The same element on a reference to PRE is refused in the faulty cases.
  ASSERT_TRUE(entry(2).getMaintBlockNumber(number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(m.timelineRanges()[1], std::make_pair(atTime(10), atTime(20)));
}

TEST_F(FDXmlParserTaqBlocksTest, FaultyBlocksAtTheirLines) {
  // Valid planning in itself, so the cases using it fail because of where it stands and not
  // because of its content.
  const std::string planning = "<planning isMaintenance='false' allowHgaRequest='true'/>";
  struct Case {
    const char* name;
    // Line breaks are placed to show which line a message names. A faulty name or ref attribute of
    // a block is reported at its own line, and an unreadable start time at the line of its text.
    // Planning attributes and a misplaced stpNumber are reported at the line where their element
    // opens.
    std::string text;
    // Also decides the file name in the messages: predefined.xml or timeline.xml.
    H::ParseType_e context;
    // Slews need TIMELINE_MODE. In BLOCK_MODE a slew is refused for its type, before its metadata
    // could matter, which is why the predefined slew with planning is read in TIMELINE_MODE.
    P::ParseOption_e option;
    Lines expected;
  };
  const std::string timelineBlock = "I When parsing timeline block";
  const std::string predefinedBlock = "I When parsing predefined block";
  // Checking goes on after a first error where it can: the block without a name also has its start
  // time refused, and the block behaving like a slew gets one error for each of two attributes.
  // Cases naming KEEP or PRE rely on the fixture's blocks still being defined after the earlier
  // reads.
  const Case cases[] = {
      {"predefined block without a name", "<block ref='OBS'>\n" + kNadir + "<startTime units='sec'>1</startTime></block>",
       H::PREDEFINED_BLOCKS, P::BLOCK_MODE,
       {"E [predefined.xml:1] Block name mandatory on predefined block",
        "E [predefined.xml:2] Start time not allowed on predefined block", predefinedBlock}},
      {"timeline block with a name", "<block\nname='N' ref='OBS'>" + kNadir + "</block>", H::TIMELINE_BLOCKS,
       P::TIMELINE_MODE, {"E [timeline.xml:2] Block name not allowed on timeline block", timelineBlock}},
      {"observation without attitude", "<block ref='obs'/>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:1] Attitude element mandatory on OBS block", timelineBlock}},
      {"slew among predefined blocks", "<block name='S'\nref='SLEW'/>", H::PREDEFINED_BLOCKS, P::BLOCK_MODE,
       {"E [predefined.xml:2] Slew block not allowed when parsing in block mode",
        "I Timeline nodes not allowed for predefined blocks", predefinedBlock}},
      {"reference among predefined blocks", "<block name='R' ref='KEEP'/>", H::PREDEFINED_BLOCKS, P::BLOCK_MODE,
       {"E [predefined.xml:1] Predefined block not allowed to reference any block", predefinedBlock}},
      {"attitude the predefined block keeps", "<block ref='KEEP'>\n" + kNadir + "</block>", H::TIMELINE_BLOCKS,
       P::TIMELINE_MODE, {"E [timeline.xml:2] Attitude not allowed on predefined block KEEP", timelineBlock}},
      {"maintenance number on an observation", "<block ref='PRE'><metadata>\n<mntBlockNumber>3</mntBlockNumber>"
       "</metadata></block>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:2] Maintenance block number not allowed on block",
        "I Only maintenance blocks may have block number", "I When parsing timeline block metadata", timelineBlock}},
      {"unreadable start time", "<block ref='OBS'><startTime>\nnever</startTime>" + kNadir + "</block>",
       H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:2] Invalid absolute time value never", "I When parsing start time value", timelineBlock}},
      {"planning on a timeline block", "<block ref='OBS'>" + kNadir + "<metadata>\n" + planning + "</metadata></block>",
       H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:2] Planning node not allowed on timeline block", "I Only allowed on predefined blocks",
        "I When parsing timeline block metadata", timelineBlock}},
      {"planning on a predefined slew", "<block name='S' ref='SLEW'><metadata>\n" + planning + "</metadata></block>",
       H::PREDEFINED_BLOCKS, P::TIMELINE_MODE,
       {"E [predefined.xml:2] Planning node not allowed on block", "I Only allowed on OBS blocks",
        "I When parsing predefined block metadata", predefinedBlock}},
      {"behaving like a slew with internal slews",
       "<block name='B' ref='OBS'>" + kNadir + "<metadata><planning\nisMaintenance='false' behaveLikeSlew='true' "
       "hasInternalSlews='false' allowAttitude='true' allowHgaRequest='true'/></metadata></block>",
       H::PREDEFINED_BLOCKS, P::BLOCK_MODE,
       {"E [predefined.xml:1] Attribute hasInternalSlews is not allowed when behaveLikeSlew attribute is set to True",
        "E [predefined.xml:1] Attribute allowAttitude is not allowed when behaveLikeSlew attribute is set to True",
        "I When parsing predefined block metadata", predefinedBlock}},
      {"STP number out of range", "<block ref='OBS'>" + kNadir + "<metadata>\n<stpNumber>1000</stpNumber></metadata>"
       "</block>", H::TIMELINE_BLOCKS, P::BLOCK_MODE,
       {"E [timeline.xml:2] STP number 1000 out of range", "I Value shall be between 1 and 999",
        "I When parsing timeline block metadata", timelineBlock}},
      {"STP number on a predefined block", "<block name='P' ref='OBS'>" + kNadir +
       "<metadata><stpNumber>\n1</stpNumber></metadata></block>", H::PREDEFINED_BLOCKS, P::BLOCK_MODE,
       {"E [predefined.xml:1] STP number not allowed on predefined block", "I Only allowed on timeline blocks",
        "I When parsing predefined block metadata", predefinedBlock}},
      {"STP number on a slew", "<block ref='SLEW'><metadata>\n<stpNumber>1</stpNumber></metadata></block>",
       H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:2] STP number not allowed on block", "I When parsing timeline block metadata", timelineBlock}},
      {"STP number outside request segments", "<block ref='OBS'>" + kNadir + "<metadata>\n<stpNumber>1</stpNumber>"
       "</metadata></block>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:2] STP number not allowed in a timeline without segments",
        "I Timeline metadata is kept only for the blocks of a request segment", "I When parsing timeline block metadata",
        timelineBlock}},
      {"a WOL epoch that is no time", "<block ref='OBS'>" + kNadir + "<metadata><wolTimes>\n<epoch>later</epoch>"
       "</wolTimes></metadata></block>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE,
       {"E [timeline.xml:2] Invalid absolute time value later", "E When parsing epoch node, wrong epoch: later",
        "I When parsing wolTimes node", "I When parsing timeline block metadata", timelineBlock}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(m.read(c.text, c.context, c.option)) << c.name;
    // The whole list must match, so a message left over from the previous case would fail this
    // one.
    EXPECT_EQ(m.messages(), c.expected) << c.name;
  }
}

// A nadir slew names no direction this grammar accepts; it stays a nadir slew.
TEST_F(FDXmlParserTaqBlocksTest, SlewsOnTheTimeline) {
  const std::string timeline = "<block ref='SLEW'/>\n<block ref='nadir_slew'>\n<direction>fast</direction></block>";
  // The read succeeds even though an error is logged: a bad slew direction is reported but does
  // not reject the block.
  EXPECT_TRUE(m.read(timeline, H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:3] Invalid direction parameter value: \"fast\"",
                                 "I When parsing slew direction parameter"}));
  ASSERT_EQ(m.timeline->getNrOfPointingBlocks(), 2);
  EXPECT_EQ(m.timeline->getPointingBlock(0)->getSlewType(), Slew::SLEW);
  EXPECT_EQ(m.timeline->getPointingBlock(1)->getSlewType(), Slew::NADIR_SLEW);
  // This slew carries no definition, so entry(), which dereferences it, is not for such entries.
  EXPECT_EQ(m.timeline->getPointingBlock(1)->getBlockDefinition(), nullptr);
  // A single block cannot be a slew.
  Block single(m.pointing.registry());
  // Reading a single block selects no timeline option, so the slew is refused as it is in block
  // mode.
  EXPECT_FALSE(m.single("<block ref='SLEW'/>", single));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:1] Slew block not allowed when parsing in block mode",
                                 "I No parser timeline option has been selected", "I When parsing timeline block",
                                 "I When parsing single pointing block"}));
}

// Times of a timeline block, and its WOL epochs counted from its start with
// the configured duration.
TEST_F(FDXmlParserTaqBlocksTest, TimesAndWolEpochs) {
  // Two wolTimes nodes, of which the first alone counts: the epoch at minute 9 would give 540 s,
  // and it is missing from the results below.
  const std::string wol = "<metadata><wolTimes><epoch>" + at(3) + "</epoch><epoch>" + at(7) +
                          "</epoch></wolTimes><wolTimes><epoch>" + at(9) + "</epoch></wolTimes></metadata>";
  const std::string timeline = "<block ref='OBS'><startTime>" + at(0) + "</startTime><endTime>" + at(10) +
                               "</endTime>" + kNadir + wol + "</block>\n<block ref='OBS'><endTime>" + at(20) +
                               "</endTime>" + kNadir + wol + "</block>";
  ASSERT_TRUE(m.read(timeline, H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  // A block without a start time reports 0.0 as its start.
  EXPECT_EQ(m.timelineRanges(), (std::vector<std::pair<double, double>>{{atTime(0), atTime(10)}, {0.0, atTime(20)}}));
  std::vector<double> epochs;
  std::vector<double> durations;
  ASSERT_TRUE(entry(0).getWolTime(epochs, durations));
  // Seconds from the block's start at minute 0: minute 3 gives 180 and minute 7 gives 420.
  EXPECT_EQ(epochs, (std::vector<double>{180.0, 420.0}));
  // One duration per epoch, each the same configured 120 s.
  EXPECT_EQ(durations, (std::vector<double>{120.0, 120.0}));
  // Without a start time the epochs stay as given.
  ASSERT_TRUE(entry(1).getWolTime(epochs, durations));
  EXPECT_EQ(epochs, (std::vector<double>{atTime(3), atTime(7)}));
  HGA request = HGA::UNDEFINED;
  ASSERT_TRUE(entry(0).getHGARequest(request));
  EXPECT_EQ(request, HGA::TRACK_WHEN_POSSIBLE);

  // The WOL duration comes from the configuration.
  TaqModule unconfigured(false);
  EXPECT_FALSE(unconfigured.read("<block ref='OBS'>" + kNadir + wol + "</block>", H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  // The error carries no file and line, unlike those for faulty text. The missing parameter still
  // makes the whole read fail.
  EXPECT_EQ(unconfigured.messages(),
            (Lines{"E Cannot get configuration parameter PID_AC_WOLDURATION", "I When parsing timeline block metadata",
                   "I When parsing timeline block"}));
}

}  // namespace
