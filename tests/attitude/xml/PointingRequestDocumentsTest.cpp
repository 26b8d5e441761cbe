#include "GrammarDocuments.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// The documents every grammar reads alike, run through each of them, and the
// request rules of the generic grammar that its near copies keep.

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using sims::TimelineDefinitions::MTPMetadata_s;
using sims::TimelineDefinitions::VSTPMetadata_s;
using Ranges = std::vector<std::pair<double, double>>;

class DocumentsTest : public ::testing::TestWithParam<Grammar> {
protected:
  DocumentsTest() {
    m.parser->setFileTraceData("fixed.xml", "user.xml", "predefined.xml", "timeline.xml");
    std::filesystem::create_directories(dir.path() / "inc");
    writeText(dir / "inc/a.xml", obsBlock(120, 150, "<vstpNumber>1</vstpNumber>"));
    writeText(dir / "inc/b.xml", obsBlock(150, 180, "<vstpNumber>2</vstpNumber>"));
    writeText(dir / "inc/prm.xml", "<prm/>");
    writeText(dir / "inc/bad.xml", "<block ref='OBS'/>");
    m.parser->setBaseDirectory(dir.path().string());
  }
  bool readPredefined() {
    return m.parser->parsePTRData(kPredefinedBlocks.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE);
  }
  // Reads a timeline into an emptied timeline handler.
  bool readTimeline(const std::string& text) {
    m.clear();
    m.timeline->cleanup(false, false);
    return m.parser->parsePTRData(text.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }

  GrammarModule m{GetParam()};
  TempDir dir;
};

// The grammars that keep the generic grammar's request rules.
class GenericRulesTest : public DocumentsTest {};

std::string grammarName(const ::testing::TestParamInfo<Grammar>& info) { return nameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(AllGrammars, DocumentsTest, ::testing::ValuesIn(kAllGrammars), grammarName);
INSTANTIATE_TEST_SUITE_P(NearCopies, GenericRulesTest,
                         ::testing::Values(Grammar::GENERIC, Grammar::QYR, Grammar::KUL), grammarName);

TEST_P(DocumentsTest, DefinitionsOfEachKindGoToTheBlockHandler) {
  ASSERT_TRUE(m.parser->parsePDXVData(kDefinitions, H::FIXED_DEFINITIONS)) << m.pointing.texts();
  EXPECT_TRUE(m.messages().empty());
  sims::PositionDefinition* lander = m.blocks().getPositionDefinition("LANDER");
  sims::DirectionDefinition* sunDir = m.blocks().getDirectionDefinition("sunDir");
  sims::SurfaceDefinition* surface = m.blocks().getSurfaceDefinition("marsSurface");
  ASSERT_NE(lander, nullptr);
  ASSERT_NE(sunDir, nullptr);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(lander->getIsPredefined() && sunDir->getIsPredefined() && surface->getIsPredefined());
  std::string file;
  int line = 0;
  ASSERT_TRUE(sunDir->getFileTrace(file) && sunDir->getLineTrace(line));
  EXPECT_EQ(file, "fixed.xml");
  EXPECT_EQ(line, 4);
  EXPECT_EQ(sunDir->getDefinitionType(), sims::DirectionDefinition::DirectionType_e::ORIGIN_TARGET);
  double semiAxes[3];
  ASSERT_TRUE(surface->getSemiAxis(semiAxes));
  EXPECT_EQ(semiAxes[2], 3376000.0);
  // The same document as user definitions is not predefined.
  GrammarModule user(GetParam());
  ASSERT_TRUE(user.parser->parsePDXVData(kDefinitions, H::USER_DEFINITIONS));
  EXPECT_FALSE(user.blocks().getPositionDefinition("lander")->getIsPredefined());
}

TEST_P(DocumentsTest, FaultyDefinitionsDocuments) {
  struct Case {
    const char* name;
    H::ParseType_e context;
    std::string text;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"plural root", H::FIXED_DEFINITIONS, "<definitions/>",
       {"E [fixed.xml:1] Unknown element <definitions> defined as root element",
        "E [fixed.xml:0] Mandatory element <definition> not defined as root element", "I When parsing fixed definitions"}},
      {"a block among the definitions", H::USER_DEFINITIONS,
       "<definition>\n<block/>\n<dirVector name='d' frame='SC'><x>1</x><y>0</y><z>0</z></dirVector></definition>",
       {"E [user.xml:2] Unknown element <block> found in parent element <definition>", "I When parsing user definitions"}},
      {"an orbit that fails before a valid direction", H::USER_DEFINITIONS,
       "<definition>\n<orbit/>\n<dirVector name='d2' frame='SC'><x>1</x><y>0</y><z>0</z></dirVector></definition>",
       {"E [user.xml:2] Position name mandatory on user definition",
        "E [user.xml:2] Missing position element in position definition",
        "I When parsing user defined position definition"}},
      {"not well formed", H::FIXED_DEFINITIONS, "<definition>\n<orbit>\n</definition>",
       {"E [fixed.xml:3] PDXV parse error: invalid closing tag name", "I When parsing fixed definitions"}},
  };
  for (const Case& c : cases) {
    m.clear();
    EXPECT_FALSE(m.parser->parsePDXVData(c.text.c_str(), c.context)) << c.name;
    EXPECT_EQ(m.messages(), c.expected) << c.name;
  }
  // The definitions read without fault are kept.
  EXPECT_NE(m.blocks().getDirectionDefinition("d"), nullptr);
  EXPECT_NE(m.blocks().getDirectionDefinition("d2"), nullptr);
}

TEST_P(DocumentsTest, PredefinedBlocksGoToTheBlockHandlerOnly) {
  ASSERT_TRUE(readPredefined()) << m.pointing.texts();
  sims::BlockDefinition* observation = m.blocks().getBlockDefinition("obs_pre");
  sims::BlockDefinition* maintenance = m.blocks().getBlockDefinition("MNT");
  ASSERT_NE(observation, nullptr);
  ASSERT_NE(maintenance, nullptr);
  EXPECT_TRUE(m.timeline->isTimelineEmpty());
  bool flag = false;
  double durations[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(observation->getHasInternalSlews(flag));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(observation->getIntSlewsDuration(durations[0], durations[1], durations[2], durations[3]));
  EXPECT_EQ(durations[0], 0.0);
  EXPECT_EQ(durations[1], 10.0);
  EXPECT_EQ(durations[2], 60.0);
  EXPECT_EQ(durations[3], 0.0);
  ASSERT_TRUE(maintenance->getIsMaintenanceBlock(flag));
  EXPECT_TRUE(flag);
  // The default request of a predefined observation holds for maintenance blocks only.
  using HGA = sims::BlockDefinition::HGARequest_e;
  HGA request = HGA::UNDEFINED;
  ASSERT_TRUE(maintenance->getHGARequest(request));
  EXPECT_EQ(request, HGA::MAINT);
  ASSERT_TRUE(observation->getHGARequest(request));
  EXPECT_EQ(request, HGA::TRACK_WHEN_POSSIBLE);
  std::vector<std::string> comments;
  ASSERT_TRUE(observation->getCommentText(comments));
  EXPECT_EQ(comments, Lines{"predefined"});
}

TEST_P(GenericRulesTest, APredefinedSlewIsRefusedAndTheNextBlockRead) {
  const std::string withSlew = "<block\n name='S' ref='SLEW'/>\n<block name='N' ref='OBS'>" + trackAttitude() + "</block>";
  EXPECT_FALSE(m.parser->parsePTRData(withSlew.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [predefined.xml:2] Slew block not allowed when parsing in block mode",
                                 "I Timeline nodes not allowed for predefined blocks", "I When parsing predefined block"}));
  EXPECT_NE(m.blocks().getBlockDefinition("N"), nullptr);  // the block after the slew is read
}

const std::string kRequest =
    "<?xml version='1.0'?>\n"
    "<prm>\n"
    "<header>\n"
    "  <RORL>rorl.xml</RORL><PTSL>ptsl.xml</PTSL><ICDversion>1.6</ICDversion>\n"
    "  <comment>first</comment><comment>second</comment>\n"
    "</header>\n"
    "<body>\n"
    "<segment name='mtp_012'>\n"
    "<metadata><include href='defs.fddf'/><include href='user.pdxv'/></metadata>\n"
    "<data><timeline frame='SC'>\n" +
    obsBlock(0, 60,
             "<vstpNumber>1</vstpNumber><positionError><alongtrack units='m'>10</alongtrack>"
             "<crosstrack units='km'>0.5</crosstrack><radial units='m'>2</radial></positionError>") +
    "<block ref='SLEW'/>\n"
    "<block ref='OBS_PRE'><startTime>" +
    at(70) + "</startTime><endTime>" + at(90) + "</endTime></block>\n" +
    obsBlock(90, 120, "<vstpNumber>2</vstpNumber><hgaRequest>STOW</hgaRequest>") +
    "</timeline></data>\n"
    "</segment>\n"
    "<segment name='MTP_013'>\n"
    "<metadata><include href='x.fddf'/></metadata>\n"
    "<data><timeline frame='sc'><include href='inc/a.xml'/><include href='inc/b.xml'/></timeline></data>\n"
    "</segment>\n"
    "</body>\n"
    "</prm>\n";

TEST_P(DocumentsTest, RequestWithHeaderSegmentsIncludesAndBlocks) {
  ASSERT_TRUE(readPredefined());
  ASSERT_TRUE(readTimeline(kRequest)) << m.pointing.texts();
  const int errorLine = lineOf(kRequest, "<positionError>");
  // Position errors are expected on maintenance blocks: a warning, the request is still read.
  EXPECT_EQ(m.messages(), (Lines{"W [timeline.xml:" + std::to_string(errorLine) + "] Position error expected on maintenance block",
                                 "I This might be cause of conflicts when saving PTR files"}));

  const auto& header = m.timeline->getHeaderMetadata();
  EXPECT_TRUE(header.isDefined);
  EXPECT_EQ(header.rorlFileName, "rorl.xml");
  EXPECT_EQ(header.ptslFileName, "ptsl.xml");
  EXPECT_EQ(header.fecsFileName, "");
  EXPECT_EQ(header.icdVersion, "1.6");
  EXPECT_EQ(header.comments, (Lines{"first", "second"}));

  EXPECT_EQ(m.timelineRanges(), (Ranges{{atTime(0), atTime(60)},
                                        {0.0, 0.0},
                                        {atTime(70), atTime(90)},
                                        {atTime(90), atTime(120)},
                                        {atTime(120), atTime(150)},
                                        {atTime(150), atTime(180)}}));
  EXPECT_EQ(m.timeline->getPointingBlock(1)->getBlockReference(), sims::BlockReference::SLEW);
  EXPECT_EQ(m.blocks().getNrOfBlockDefinitions(), 5);

  const std::vector<MTPMetadata_s>& mtps = m.timeline->getPlanningMetadata();
  ASSERT_EQ(mtps.size(), 2u);
  EXPECT_EQ(mtps[0].number, 12);
  EXPECT_EQ(mtps[0].fddfFileName, "defs.fddf");
  EXPECT_EQ(mtps[0].pdxvFileName, "user.pdxv");
  EXPECT_EQ(mtps[0].startTime, atTime(0));
  EXPECT_EQ(mtps[0].endTime, atTime(120));
  auto vstps = [](const MTPMetadata_s& mtp) {
    std::vector<std::tuple<int, double, double>> result;
    for (const VSTPMetadata_s& v : mtp.vstps) result.emplace_back(v.number, v.startTime, v.endTime);
    return result;
  };
  using V = std::vector<std::tuple<int, double, double>>;
  EXPECT_EQ(vstps(mtps[0]), (V{{1, atTime(0), atTime(90)}, {2, atTime(90), atTime(120)}}));
  EXPECT_EQ(mtps[1].number, 13);
  EXPECT_EQ(mtps[1].fddfFileName, "x.fddf");
  EXPECT_EQ(mtps[1].startTime, atTime(120));
  EXPECT_EQ(mtps[1].endTime, atTime(180));
  EXPECT_EQ(vstps(mtps[1]), (V{{1, atTime(120), atTime(150)}, {2, atTime(150), atTime(180)}}));

  const auto offsets = m.timeline->getPositionMetadata();
  ASSERT_EQ(offsets.size(), 1u);
  EXPECT_EQ(offsets[0].epoch, atTime(0));
  EXPECT_EQ(offsets[0].alongTrack, 10.0);
  EXPECT_EQ(offsets[0].crossTrack, 500.0);
  EXPECT_EQ(offsets[0].radial, 2.0);

  // The reference took over the predefined block's internal slews; the last
  // block's antenna request was given by the request.
  bool slews = false;
  ASSERT_TRUE(m.timeline->getPointingBlock(2)->getBlockDefinition()->getHasInternalSlews(slews));
  EXPECT_TRUE(slews);
  sims::BlockDefinition::HGARequest_e request = sims::BlockDefinition::HGARequest_e::UNDEFINED;
  ASSERT_TRUE(m.timeline->getPointingBlock(3)->getBlockDefinition()->getHGARequest(request));
  EXPECT_EQ(request, sims::BlockDefinition::HGARequest_e::STOW);
}

struct RequestCase {
  const char* name;
  std::string document;
  MarkedLines expected;
};

const char kSegmentContext[] = "When parsing timeline segment node";
const char kTimelineContext[] = "When parsing segment timeline node";

TEST_P(DocumentsTest, FaultsOfARequestAreReportedAtTheirLines) {
  const std::string base = dir.path().string();
  // A FIFO without a writer would block the reading for ever. Windows keeps
  // no FIFO in its file system: there a folder is the include that is not a
  // regular file.
#if defined(_WIN32)
  ASSERT_TRUE(std::filesystem::create_directory(base + "/inc/fifo.xml"));
  const std::string notRegular = "Is a directory";
#else
  ASSERT_EQ(mkfifo((base + "/inc/fifo.xml").c_str(), 0600), 0);
  const std::string notRegular = "not a regular file";
#endif
  const std::vector<RequestCase> cases = {
      {"segment name without underscore", request(segment("MTP12", timelineOf(kBlocks))),
       {{"MTP12", "Invalid MTP number MTP12"}, {"", "MTP number format shall be MTP_nnn"}, {"", kSegmentContext}}},
      {"two digits", request(segment("MTP_12", timelineOf(kBlocks))),
       {{"MTP_12", "Invalid MTP number MTP_12"}, {"", "MTP number format shall be MTP_nnn"}, {"", kSegmentContext}}},
      {"four digits", request(segment("MTP_0012", timelineOf(kBlocks))),
       {{"MTP_0012", "Invalid MTP number MTP_0012"}, {"", "MTP number format shall be MTP_nnn"}, {"", kSegmentContext}}},
      {"number zero", request(segment("MTP_000", timelineOf(kBlocks))),
       {{"MTP_000", "MTP number 0 out of range"}, {"", "Value shall be between 1 and 999"}}},
      {"frame other than SC", request(segment("MTP_001", timelineOf(kBlocks, "J2000"))),
       {{"J2000", "Invalid timeline frame J2000"}, {"", kTimelineContext}}},
      {"empty timeline", request(segment("MTP_001", timelineOf(""))),
       {{"<timeline", "No pointing blocks found in timeline node"}, {"", kTimelineContext}}},
      {"blocks and include files", request(segment("MTP_001", timelineOf(kBlocks + "<include href='inc/a.xml'/>\n"))),
       {{"<timeline", "Both pointing blocks and include files found in same timeline node"}, {"", kTimelineContext}}},
      {"no include in the segment's metadata", request(segment("MTP_001", timelineOf(kBlocks), "<metadata/>\n")),
       {{"<metadata", "No include nodes found"}, {"", "When parsing timeline metadata node"}}},
      {"three includes in the segment's metadata",
       request(segment("MTP_001", timelineOf(kBlocks),
                       "<metadata><include href='a'/><include href='b'/><include href='c'/></metadata>\n")),
       {{"<metadata", "Too many include nodes found"}, {"", "When parsing timeline metadata node"}}},
      {"missing include file", request(segment("MTP_001", timelineOf("<include href='inc/none.xml'/>\n"))),
       {{"inc/none.xml", "Cannot load include file " + base + "/inc/none.xml: No such file or directory"}, {"", kTimelineContext}}},
      {"include file that is a FIFO", request(segment("MTP_001", timelineOf("<include href='inc/fifo.xml'/>\n"))),
       {{"inc/fifo.xml", "Cannot load include file " + base + "/inc/fifo.xml: " + notRegular}, {"", kTimelineContext}}},
      {"include file holding a request", request(segment("MTP_001", timelineOf("<include href='inc/prm.xml'/>\n"))),
       {{"#inc/prm.xml:1", "Timeline elements not allowed in include file"},
        {"", "Only blocks are allowed here"},
        {"@inc/prm.xml", "When parsing include file"},
        {"", kTimelineContext}}},
      {"empty body", "<prm>\n<header><ICDversion>1.6</ICDversion></header>\n<body/>\n</prm>",
       {{"", "!No segments found in timeline"}, {"", "When parsing timeline body node"}}},
      {"not well formed", "<prm>\n<header>\n</prm>",
       {{"</prm", "PTR parse error: invalid closing tag name"}, {"", "When parsing timeline pointing blocks"}}},
  };
  for (const RequestCase& c : cases) {
    EXPECT_FALSE(readTimeline(c.document)) << c.name;
    EXPECT_EQ(m.messages(), expectedLines(c.document, c.expected)) << c.name;
  }
}

// Requests the generic grammar refuses and the mission grammar reads.
TEST_P(GenericRulesTest, SegmentsNeedSubPeriodsAndRequestsAHeader) {
  const std::vector<RequestCase> cases = {
      {"no sub-period", request(segment("MTP_001", timelineOf(obsBlock(0, 60)))),
       {{"<segment", "No VSTP number found in current segment"},
        {"", "At least first block in segment requires a VSTP number"},
        {"", kTimelineContext}}},
      {"no header", "<prm>\n<body>\n" + segment("MTP_001", timelineOf(kBlocks)) + "</body>\n</prm>",
       {{"<prm", "Mandatory element <header> not found in parent element <prm>"},
        {"", "When parsing toplevel timeline node"}}},
      {"unnamed segment", request("<segment>\n<metadata><include href='f'/></metadata>\n<data>" + timelineOf(kBlocks) +
                                  "</data></segment>\n"),
       {{"<segment", "Mandatory attribute \"name\" not found in element <segment>"}, {"", kSegmentContext}}},
      {"include file with a faulty block", request(segment("MTP_001", timelineOf("<include href='inc/bad.xml'/>\n"))),
       {{"#inc/bad.xml:1", "Attitude element mandatory on OBS block"},
        {"", "When parsing timeline block"},
        {"@inc/bad.xml", "When parsing include file"},
        {"", kTimelineContext}}},
  };
  for (const RequestCase& c : cases) {
    EXPECT_FALSE(readTimeline(c.document)) << c.name;
    EXPECT_EQ(m.messages(), expectedLines(c.document, c.expected)) << c.name;
  }
  // A request without header leaves the timeline's header as it was.
  m.timeline->setHeaderMetadata(true, "kept", "", "", "1.6", "", {});
  EXPECT_FALSE(m.parser->parsePTRData(("<prm>\n<body>\n" + segment("MTP_001", timelineOf(kBlocks)) + "</body>\n</prm>").c_str(),
                                      H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.timeline->getHeaderMetadata().rorlFileName, "kept");
  EXPECT_EQ(m.timeline->getNrOfPointingBlocks(), 2);
}

TEST_P(DocumentsTest, AfterAFaultLaterSegmentsAreReadButNotRecorded) {
  const std::string document = request(segment("MTP_004", timelineOf(kBlocks, "J2000")) +
                                       segment("MTP_005", timelineOf(obsBlock(100, 120, "<vstpNumber>1</vstpNumber>"))));
  EXPECT_FALSE(readTimeline(document));
  EXPECT_EQ(m.timelineRanges(), (Ranges{{atTime(0), atTime(60)}, {atTime(60), atTime(90)}, {atTime(100), atTime(120)}}));
  const std::vector<MTPMetadata_s>& mtps = m.timeline->getPlanningMetadata();
  ASSERT_EQ(mtps.size(), 2u);
  EXPECT_EQ(mtps[0].number, 4);  // stored before the fault
  EXPECT_EQ(mtps[1].number, 0);
  EXPECT_EQ(mtps[1].startTime, 0.0);
  ASSERT_EQ(mtps[1].vstps.size(), 1u);
  EXPECT_EQ(mtps[1].vstps[0].number, 1);  // the block's own metadata had no fault
  EXPECT_EQ(mtps[1].vstps[0].startTime, 0.0);
}

TEST_P(GenericRulesTest, LineNumbersDoNotDependOnLineEnds) {
  const std::string lf = request(segment("MTP_1", timelineOf(kBlocks + "<block ref='SLEW'>\n<attitude/>\n</block>\n")));
  std::string crlf;
  std::string cr;
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  EXPECT_FALSE(readTimeline(lf));
  const Lines expected = m.messages();
  ASSERT_EQ(expected.size(), 5u) << testing::PrintToString(expected);
  EXPECT_EQ(expected[0], errorAtMarker(lf, "MTP_1", "Invalid MTP number MTP_1"));
  EXPECT_EQ(expected[3], errorAtMarker(lf, "<block ref='SLEW'", "No parameters allowed on slew block"));
  EXPECT_FALSE(readTimeline(crlf));
  EXPECT_EQ(m.messages(), expected);
  EXPECT_FALSE(readTimeline(cr));
  EXPECT_EQ(m.messages(), expected);
}

TEST_P(GenericRulesTest, EmptyTextsAreAcceptedAndChangeNothing) {
  m.timeline->setPlanningMetadata(std::vector<MTPMetadata_s>(1));
  sims::BlockDefinition definition(m.pointing.registry());
  EXPECT_TRUE(m.parser->parsePDXVData("", H::FIXED_DEFINITIONS));
  EXPECT_TRUE(m.parser->parsePTRData("", H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_TRUE(m.parser->parseSingleBlock("", definition));
  EXPECT_TRUE(m.timeline->isTimelineEmpty());
  EXPECT_EQ(m.timeline->getPlanningMetadata().size(), 1u);
  EXPECT_TRUE(m.messages().empty());
}

TEST_P(GenericRulesTest, ABlockListTimelineDoesNotDropTimelineMetadata) {
  // Read as a timeline, a list of blocks has no segment to keep a sub-period
  // or a position error in: they are refused instead of silently dropped.
  const std::string text = obsBlock(
      0, 60, "<vstpNumber>1</vstpNumber>\n<positionError><alongtrack units='m'>1</alongtrack><crosstrack units='m'>1"
             "</crosstrack><radial units='m'>1</radial></positionError>");
  EXPECT_FALSE(readTimeline(text));
  EXPECT_EQ(m.messages(),
            (Lines{"E [timeline.xml:1] VSTP number not allowed in a timeline without segments",
                   "I Timeline metadata is kept only for the blocks of a request segment",
                   "E [timeline.xml:2] Position error not allowed in a timeline without segments",
                   "I Timeline metadata is kept only for the blocks of a request segment",
                   "I When parsing timeline block metadata", "I When parsing timeline block"}));
  // Without timeline metadata the same list is a timeline.
  EXPECT_TRUE(readTimeline(obsBlock(0, 60) + "<block ref='SLEW'/>" + obsBlock(70, 80)));
  EXPECT_EQ(m.timelineRanges(), (Ranges{{atTime(0), atTime(60)}, {0.0, 0.0}, {atTime(70), atTime(80)}}));
}

}  // namespace

namespace {

// An include named relative to the request's folder and one named by its
// absolute path both load, the absolute one without the folder put in front.
TEST_P(DocumentsTest, IncludesByRelativeAndAbsolutePathBothLoad) {
  const std::string absolute = (dir.path() / "inc/b.xml").string();
  const std::string document =
      request(segment("MTP_001", timelineOf("<include href='inc/a.xml'/>\n<include href='" + absolute + "'/>\n")));
  ASSERT_TRUE(readTimeline(document)) << m.pointing.texts();
  EXPECT_TRUE(m.messages().empty()) << m.pointing.texts();
  EXPECT_EQ(m.timelineRanges(), (Ranges{{atTime(120), atTime(150)}, {atTime(150), atTime(180)}}));
}

}  // namespace
