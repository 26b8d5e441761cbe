#include "GrammarDocuments.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

// What the mission grammar does differently from the generic one in requests
// and blocks: its request rules, times relative in block mode and
// event-based in timeline mode, failed blocks reported at their element,
// medium-gain-antenna requests and the permissions of the block kinds.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;
using sims::TimelineDefinitions::MTPMetadata_s;


class FDXmlParserZorixRequestsTest : public ::testing::Test {
protected:
  FDXmlParserZorixRequestsTest() {
    m.parser->setFileTraceData("", "", "predefined.xml", "timeline.xml");
    m.events.startBulkEventInsertion();
    m.events.inserBulktEvent(atTime(30), "AOS", "AOS_X", 1);
    m.events.inserBulktEvent(atTime(90), "AOS", "AOS_X", 2);
    m.events.stopBulkEventInsertion();
  }
  bool readTimeline(const std::string& text) {
    m.clear();
    m.timeline->cleanup(false, false);
    return m.parser->parsePTRData(text.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }
  bool readSingle(const std::string& text) {
    m.clear();
    B definition(m.pointing.registry());
    return m.parser->parseSingleBlock(text.c_str(), definition);
  }

  GrammarModule m{Grammar::ZORIX};
};

TEST_F(FDXmlParserZorixRequestsTest, RequestRules) {
  // Without a header, unnamed segments numbered by their rank, segments
  // without metadata or sub-periods: all accepted.
  auto unnamed = [](int start, int end) {
    return "<segment>\n<data>" + timelineOf(obsBlock(start, end)) + "</data>\n</segment>\n";
  };
  const std::string document =
      "<prm>\n<body>\n" + unnamed(0, 60) +
      segment("MTP_005", timelineOf(obsBlock(60, 90, "<vstpNumber>7</vstpNumber>"))) + unnamed(90, 100) +
      "</body>\n</prm>\n";
  m.timeline->setHeaderMetadata(true, "kept", "", "", "1.6", "", {});
  ASSERT_TRUE(m.parser->parsePTRData(document.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  EXPECT_EQ(m.timeline->getHeaderMetadata().rorlFileName, "kept");
  const std::vector<MTPMetadata_s>& mtps = m.timeline->getPlanningMetadata();
  ASSERT_EQ(mtps.size(), 3u);
  const struct {
    int number;
    bool named;
    bool checkVstps;
  } expected[] = {{1, false, false}, {5, true, true}, {3, false, false}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mtps[i].number, expected[i].number) << i;
    EXPECT_EQ(mtps[i].isNamed, expected[i].named) << i;
    EXPECT_EQ(mtps[i].checkVstps, expected[i].checkVstps) << i;
  }
  EXPECT_EQ(mtps[1].vstps.size(), 1u);
  EXPECT_EQ(mtps[1].vstps[0].endTime, atTime(90));
  EXPECT_EQ(mtps[2].startTime, atTime(90));
}

TEST_F(FDXmlParserZorixRequestsTest, TheIcdVersionOfTheHeaderIsChecked) {
  const std::string segments = segment("MTP_001", timelineOf(kBlocks));
  const struct {
    const char* name;
    std::string header;
    Lines expected;
  } cases[] = {
      {"other version", "<header><ICDversion>1.5</ICDversion></header>\n",
       {"E [timeline.xml:2] Invalid ICD version 1.5", "I The versions supported are 1.6",
        "I When parsing timeline header node"}},
      // Without a version the error stands at the header.
      {"no version", "<header><RORL>r</RORL></header>\n",
       {"E [timeline.xml:2] Invalid ICD version ", "I The versions supported are 1.6",
        "I When parsing timeline header node"}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(readTimeline(request(segments, c.header))) << c.name;
    EXPECT_EQ(m.messages(), c.expected) << c.name;
    EXPECT_TRUE(m.timeline->isTimelineEmpty()) << c.name;  // nothing after the header is read
  }
  // The accepted versions come from the configuration, sorted and once each;
  // with the check off any version is read.
  m.parser->setValidFDPtrVersions({"1.7", "1.6", "1.7"});
  EXPECT_FALSE(readTimeline(request(segments, cases[0].header)));
  EXPECT_EQ(m.messages()[1], "I The versions supported are 1.6, 1.7");
  m.parser->setCheckPtrIcdVersion(false);
  EXPECT_TRUE(readTimeline(request(segments, "<header><ICDversion>1.5</ICDversion><planning><any/></planning></header>\n")))
      << m.pointing.texts();
  EXPECT_EQ(m.timeline->getNrOfPointingBlocks(), 2);
  EXPECT_EQ(m.timeline->getHeaderMetadata().icdVersion, "1.5");
}

TEST_F(FDXmlParserZorixRequestsTest, TimesAreRelativeInBlockModeAndEventBasedInTimelines) {
  // A single block reads relative times with units; an absolute time is not one.
  auto relative = m.singleBlock("<block ref='OBS'><startTime units='min'>2</startTime>" + trackAttitude() + "</block>");
  ASSERT_NE(relative, nullptr);
  double start = 0.0;
  double end = 0.0;
  ASSERT_TRUE(relative->getInputTimeRange(start, end));
  EXPECT_EQ(start, 120.0);
  EXPECT_FALSE(readSingle("<block ref='OBS'>\n<startTime>" + at(5) + "</startTime>" + trackAttitude() + "</block>"));
  EXPECT_EQ(m.messages(), (Lines{"E [timeline.xml:2] Mandatory attribute \"units\" not found in element <startTime>",
                                 "I When parsing start time value", kBlockAtLine1,
                                 kSingleContext}));
  // Relative times are read without milliseconds.
  EXPECT_FALSE(readSingle("<block ref='OBS'><startTime units='dhms'>00:00:10.500</startTime>" + trackAttitude() +
                          "</block>"));
  EXPECT_EQ(m.messages()[0], "E [timeline.xml:1] Invalid real value 00:00:10.500");
  EXPECT_NE(m.singleBlock("<block ref='OBS'><startTime units='dhms'>00:00:10</startTime>" + trackAttitude() + "</block>"),
            nullptr);

  // In a timeline a block may start at an occurrence of an event.
  const std::string fromEvent =
      "<block ref='OBS'><startTime ref='fromEvent'><event>AOS</event><count>2</count><eventDelta units='min'>1"
      "</eventDelta></startTime><endTime>" +
      at(120) + "</endTime>" + trackAttitude() + "</block>";
  ASSERT_TRUE(readTimeline(fromEvent)) << m.pointing.texts();
  EXPECT_EQ(m.timelineRanges(), (std::vector<std::pair<double, double>>{{atTime(91), atTime(120)}}));
}

TEST_F(FDXmlParserZorixRequestsTest, BlockKindsAndTheirRules) {
  const std::string predefined =
      "<block name='NOMGA' ref='OBS'>" + trackAttitude() +
      "<metadata><planning isMaintenance='false' hasInternalSlews='false' allowAttitude='true' allowHgaRequest='true' "
      "allowMgaRequest='false'/></metadata></block>";
  ASSERT_TRUE(m.parser->parsePTRData(predefined.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE)) << m.pointing.texts();
  const std::string gsep =
      "<block ref='GSEP'><pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis><sunPointing>true</sunPointing>"
      "<ecliptic>false</ecliptic><north>true</north><metadata>\n<mgaRequest>track</mgaRequest></metadata></block>";
  const struct {
    const char* name;
    std::string text;
    Lines expected;
  } cases[] = {
      {"observation without attitude", "<block\n ref='OBS'/>",
       {"E [timeline.xml:2] Attitude element mandatory on OBS block", kBlockAtLine1,
        kSingleContext}},
      {"slew with an unknown child", "<block ref='SLEW'>\n<x/></block>",
       {"E [timeline.xml:2] Unknown element <x> found in parent element <block>",
        "E [timeline.xml:1] No parameters allowed on slew block", "E [timeline.xml:1] Slew block not allowed when "
        "parsing in block mode", "I No parser timeline option has been selected",
        kBlockAtLine1, kSingleContext}},
      {"MGA request on a GSEP block", gsep,
       {"E [timeline.xml:2] MGA request not allowed on block", "I When parsing timeline block metadata",
        kBlockAtLine1, kSingleContext}},
      {"unknown MGA request", "<block ref='OBS'>" + trackAttitude() + "<metadata>\n<mgaRequest>ele-090</mgaRequest>"
                                                                     "</metadata></block>",
       {"E [timeline.xml:2] Unknown MGA request ele-090", "I When parsing timeline block metadata",
        kBlockAtLine1, kSingleContext}},
      {"MGA request on a block that allows none",
       "<block ref='NOMGA'><metadata>\n<mgaRequest>stow</mgaRequest></metadata></block>",
       {"E [timeline.xml:2] MGA request not allowed on block", "I When parsing timeline block metadata",
        kBlockAtLine1, kSingleContext}},
      {"empty text", "", {"E [timeline.xml:0] No pointing block in an empty text", kSingleContext}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(readSingle(c.text)) << c.name;
    EXPECT_EQ(m.messages(), c.expected) << c.name;
  }

  // Observations may carry MGA requests and planning on timeline blocks too.
  auto observation = m.singleBlock("<block ref='OBS'>" + trackAttitude() +
                                   "<metadata><mgaRequest>STOW</mgaRequest><planning><block_id>12</block_id></planning>"
                                   "</metadata></block>");
  ASSERT_NE(observation, nullptr);
  B::MGARequest_e request = B::MGARequest_e::UNDEFINED;
  ASSERT_TRUE(observation->getMGARequest(request));
  EXPECT_EQ(request, B::MGARequest_e::STOW);
  EXPECT_EQ(observation->getBlockMetadataPlanning()->getMetadataPlanningSubNodes(),
            (sims::BlockMetadataPlanning::NameValueList{{"block_id", "12"}}));
}

TEST_F(FDXmlParserZorixRequestsTest, AFaultyBlockOfAnIncludeFileIsReportedAtItsElement) {
  TempDir dir;
  writeText(dir / "bad.xml", "<block\n ref='OBS'/>");
  m.parser->setBaseDirectory(dir.path().string());
  const std::string document = request(segment("MTP_001", timelineOf("<include href='bad.xml'/>\n")));
  EXPECT_FALSE(readTimeline(document));
  EXPECT_EQ(m.messages(), (Lines{"E [bad.xml:2] Attitude element mandatory on OBS block",
                                 "I [bad.xml:1] When parsing timeline block",
                                 errorAtMarker(document, "bad.xml", "When parsing include file", 'I'),
                                 "I When parsing segment timeline node"}));
}

}  // namespace
