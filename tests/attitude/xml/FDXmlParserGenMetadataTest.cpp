#include "GrammarTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

namespace {

using namespace qent_test;
using H = sims::FDXmlHandler;
using P = sims::FDXmlParser;
using B = sims::BlockDefinition;

// A request of one segment whose timeline holds the blocks.
std::string oneSegment(const std::string& blocks) {
  return "<prm>\n<header/>\n<body>\n<segment name='MTP_001'>\n<metadata><include href='f'/></metadata>\n"
         "<data><timeline frame='SC'>\n" +
         blocks + "</timeline></data>\n</segment>\n</body>\n</prm>\n";
}

std::string positionError(const std::string& epoch, const std::string& along, const std::string& other = "1") {
  return "\n<positionError>" + (epoch.empty() ? std::string() : "<epoch>" + epoch + "</epoch>") +
         "<alongtrack units='m'>" + along + "</alongtrack><crosstrack units='m'>" + other +
         "</crosstrack><radial units='m'>" + other + "</radial></positionError>";
}

class FDXmlParserGenMetadataTest : public ::testing::Test {
protected:
  bool readRequest(const std::string& blocks) {
    m.clear();
    m.timeline->cleanup(false, false);
    return m.parser->parsePTRData(oneSegment(blocks).c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE);
  }
  // The messages of the segment's first block, from the line of its first block on.
  Lines blockMessages(const std::string& blocks) {
    EXPECT_FALSE(readRequest(blocks)) << blocks;
    return m.messages();
  }

  GrammarModule m;
};

const char kMetadataContext[] = "I When parsing timeline block metadata";
const char kBlockContext[] = "I When parsing timeline block";
const char kSaving[] = "I This might be cause of conflicts when saving PTR files";

// Blocks of one line each from line 7 on: block k (from 0) starts on line 7 + k.
TEST_F(FDXmlParserGenMetadataTest, MessagesDeepInALongRequestNameTheirLine) {
  std::string blocks;
  for (int k = 0; k < 40; ++k) {
    const char* metadata = k == 0 ? "<vstpNumber>1</vstpNumber>" : k == 30 ? "\n<vstpNumber>1000</vstpNumber>" : "";
    blocks += obsBlock(10 * k, 10 * k + 5, metadata);
  }
  EXPECT_EQ(blockMessages(blocks), (Lines{"E [<timeline blocks>:38] VSTP number 1000 out of range",
                                          "I Value shall be between 1 and 999", kMetadataContext, kBlockContext}));
}

TEST_F(FDXmlParserGenMetadataTest, SubPeriodNumbersAntennaRequestsAndComments) {
  EXPECT_EQ(blockMessages(obsBlock(0, 10, "\n<vstpNumber>0</vstpNumber>")),
            (Lines{"E [<timeline blocks>:8] VSTP number 0 out of range", "I Value shall be between 1 and 999",
                   kMetadataContext, kBlockContext}));
  EXPECT_EQ(blockMessages(obsBlock(0, 10, "\n<vstpNumber>1000</vstpNumber>")),
            (Lines{"E [<timeline blocks>:8] VSTP number 1000 out of range", "I Value shall be between 1 and 999",
                   kMetadataContext, kBlockContext}));
  EXPECT_EQ(blockMessages(obsBlock(0, 10, "<vstpNumber>1</vstpNumber>\n<hgaRequest>tracking</hgaRequest>")),
            (Lines{"E [<timeline blocks>:8] Unknown HGA request tracking", kMetadataContext, kBlockContext}));
  // A comment that cannot be read keeps the later ones from being stored.
  ASSERT_FALSE(readRequest(obsBlock(0, 10, "<vstpNumber>1</vstpNumber><comment>a</comment>\n<comment x='1'>b</comment>"
                                           "<comment>c</comment>")));
  EXPECT_EQ(m.messages(), (Lines{"E [<timeline blocks>:8] Unknown attribute \"x\" found in element <comment>",
                                 kMetadataContext, kBlockContext}));

  ASSERT_TRUE(readRequest(obsBlock(0, 10, "<vstpNumber>1</vstpNumber><hgaRequest>TRACK</hgaRequest>"
                                          "<comment>a</comment><comment>b</comment>")))
      << m.pointing.texts();
  B* definition = m.timeline->getPointingBlock(0)->getBlockDefinition();
  B::HGARequest_e request = B::HGARequest_e::UNDEFINED;
  ASSERT_TRUE(definition->getHGARequest(request));
  EXPECT_EQ(request, B::HGARequest_e::TRACK);
  std::vector<std::string> comments;
  ASSERT_TRUE(definition->getCommentText(comments));
  EXPECT_EQ(comments, (Lines{"a", "b"}));
}

TEST_F(FDXmlParserGenMetadataTest, PositionErrors) {
  const std::string vstp = "<vstpNumber>1</vstpNumber>";
  const std::string maintenance = "W [<timeline blocks>:8] Position error expected on maintenance block";
  struct Case {
    const char* name;
    std::string blocks;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"no epoch and no block start", obsBlock(-1, 10, vstp + positionError("", "1")),
       {"E [<timeline blocks>:8] Missing position error epoch due to undefined block start time", maintenance, kSaving,
        kMetadataContext, kBlockContext}},
      {"epochs out of order",
       obsBlock(0, 10, vstp + positionError(at(1) + " " + at(3) + " " + at(2), "1 1 1", "1 1 1")),
       {"E [<timeline blocks>:8] Epoch times shall be in increasing order of time",
        "I Epoch time number 3 must be later than number 2", maintenance, kSaving, kMetadataContext, kBlockContext}},
      {"epoch before the block start", obsBlock(5, 10, vstp + positionError(at(1), "1")),
       {"E [<timeline blocks>:8] Invalid epoch time(s) defined before block start time", maintenance, kSaving,
        kMetadataContext, kBlockContext}},
      {"fewer offsets than epochs", obsBlock(0, 10, vstp + positionError(at(1) + " " + at(2), "1", "1 1")),
       {"E [<timeline blocks>:8] Number of along track and epoch values shall match", maintenance, kSaving,
        kMetadataContext, kBlockContext}},
      {"two offsets without epoch", obsBlock(0, 10, vstp + positionError("", "1 2")),
       {"E [<timeline blocks>:8] The number of along track values shall be one", maintenance, kSaving,
        kMetadataContext, kBlockContext}},
      {"negative offset", obsBlock(0, 10, vstp + positionError("", "-1.5")),
       {"E [<timeline blocks>:8] Along track offset value -1.5 out of range", "I Value shall not be negative",
        maintenance, kSaving, kMetadataContext, kBlockContext}},
  };
  for (const Case& c : cases) EXPECT_EQ(blockMessages(c.blocks), c.expected) << c.name;

  // A block that opens no sub-period and is no maintenance block: two warnings, the records are kept.
  ASSERT_TRUE(readRequest(obsBlock(0, 10, vstp) + obsBlock(10, 20, positionError(at(10) + " " + at(15), "1 2", "3 4"))))
      << m.pointing.texts();
  EXPECT_EQ(m.messages(), (Lines{"W [<timeline blocks>:9] Position error expected on the first block of the VSTP",
                                 kSaving, "W [<timeline blocks>:9] Position error expected on maintenance block",
                                 kSaving}));
  const auto offsets = m.timeline->getPositionMetadata();
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[1].epoch, atTime(15));
  EXPECT_EQ(offsets[1].alongTrack, 2.0);
  EXPECT_EQ(offsets[1].radial, 4.0);
}

TEST_F(FDXmlParserGenMetadataTest, AnIncludeParserWithoutSegmentCannotOpenASubPeriod) {
  sims::FDXmlParserGen child(m.pointing.registry(), m.parser.get());
  const std::string block = obsBlock(0, 10, "<vstpNumber>1</vstpNumber>");
  EXPECT_FALSE(child.parsePTRData(block.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages(), (Lines{"F [<timeline blocks>:1] No MTP metadata entry defined for new VSTP found",
                                 "I When parsing block in timeline mode", kBlockContext}));
}

TEST_F(FDXmlParserGenMetadataTest, PlanningElements) {
  struct Case {
    const char* name;
    H::ParseType_e context;
    std::string planning;
    const char* ref;
    Lines expected;
  };
  const char* predefinedMetadata = "I When parsing predefined block metadata";
  const char* predefinedBlock = "I When parsing predefined block";
  const std::string flags = "isMaintenance='false' allowAttitude='true' allowHgaRequest='true'";
  const std::vector<Case> cases = {
      {"on a timeline block", H::TIMELINE_BLOCKS,
       "\n<planning isMaintenance='false' hasInternalSlews='false' allowAttitude='true' allowHgaRequest='true'/>",
       "OBS",
       {"E [<timeline blocks>:2] Planning node not allowed on timeline block", "I Only allowed on predefined blocks",
        kMetadataContext, kBlockContext}},
      {"internal slews without the after duration", H::PREDEFINED_BLOCKS,
       "<planning " + flags + "\n hasInternalSlews='true'><intSlewDurationBefore units='sec'>10</intSlewDurationBefore>"
       "</planning>",
       "OBS",
       {"E [<predefined blocks>:2] Missing internal slew duration after in block with internal slews",
        predefinedMetadata, predefinedBlock}},
      {"zero internal duration", H::PREDEFINED_BLOCKS,
       "<planning " + flags + " hasInternalSlews='true'>\n<intSlewDurationBefore units='sec'>0</intSlewDurationBefore>"
       "<intSlewDurationAfter units='sec'>1</intSlewDurationAfter><borderSlewDurationAfter units='sec'>0"
       "</borderSlewDurationAfter></planning>",
       "OBS",
       {"E [<predefined blocks>:2] Invalid intSlewDurationBefore parameter value",
        "I Only positive non-zero values are allowed here", predefinedMetadata, predefinedBlock}},
      {"durations without internal slews", H::PREDEFINED_BLOCKS,
       "<planning " + flags + " hasInternalSlews='false'>\n<borderSlewDurationAfter units='sec'>1"
       "</borderSlewDurationAfter><intSlewDurationBefore units='sec'>1</intSlewDurationBefore></planning>",
       "OBS",
       {"E [<predefined blocks>:2] Internal slew duration node not allowed for block without internal slews",
        "E [<predefined blocks>:2] Border slew duration node not allowed for block without internal slews",
        predefinedMetadata, predefinedBlock}},
      {"an unreadable flag", H::PREDEFINED_BLOCKS,
       "<planning isMaintenance='maybe' hasInternalSlews='false' allowAttitude='true' allowHgaRequest='true'/>", "OBS",
       {"E [<predefined blocks>:1] Invalid boolean value maybe", predefinedMetadata, predefinedBlock}},
  };
  for (const Case& c : cases) {
    m.clear();
    const std::string block = std::string("<block") + (c.context == H::PREDEFINED_BLOCKS ? " name='P'" : "") +
                              " ref='" + c.ref + "'>" + trackAttitude() + "<metadata>" + c.planning +
                              "</metadata></block>";
    B definition(m.pointing.registry());
    EXPECT_FALSE(m.parser->parsePTRData(block.c_str(), c.context,
                                        c.context == H::TIMELINE_BLOCKS ? P::TIMELINE_MODE : P::BLOCK_MODE))
        << c.name;
    EXPECT_EQ(m.messages(), c.expected) << c.name;
  }
  m.clear();
  const std::string gsep =
      "<block name='G' ref='GSEP'><pointedAxis frame='SC'><x>1</x><y>0</y><z>0</z></pointedAxis>"
      "<sunPointing>true</sunPointing><ecliptic>false</ecliptic><north>true</north><metadata>\n"
      "<planning isMaintenance='false' hasInternalSlews='false' allowAttitude='true' allowHgaRequest='true'/>"
      "</metadata></block>";
  EXPECT_FALSE(m.parser->parsePTRData(gsep.c_str(), H::PREDEFINED_BLOCKS, P::BLOCK_MODE));
  EXPECT_EQ(m.messages(), (Lines{"E [<predefined blocks>:2] Planning node not allowed on block",
                                 "I Only allowed on OBS blocks", predefinedMetadata, predefinedBlock}));
}

// The block attribute readers that the grammar variants share, on an
// element of a text of their own.
class AttributeReader : public sims::FDXmlParserGen {
public:
  using FDXmlParserGen::FDXmlParserGen;
  const XmlNode* element(const std::string& text, ParseType_e context) {
    document = text;
    parseType = context;
    return openDocument(document.c_str(), "PTR parse error: ")->first_node();
  }

private:
  std::string document;
};

class BlockAttributeReadersTest : public ::testing::Test {
protected:
  BlockAttributeReadersTest() : reader(m.pointing.registry(), nullptr) {
    const std::string text = "<block ref='OBS'>" + trackAttitude() + "</block>";
    EXPECT_TRUE(m.parser->parseSingleBlock(text.c_str(), block)) << m.pointing.texts();
    m.clear();
  }

  GrammarModule m;
  AttributeReader reader;
  B block{m.pointing.registry()};
};

TEST_F(BlockAttributeReadersTest, MaintenanceNumbersAndComments) {
  bool error = false;
  ASSERT_TRUE(reader.setMaintBlockNumber(reader.element("<m>\n<mntBlockNumber>0</mntBlockNumber></m>", H::TIMELINE_BLOCKS),
                                         block, "ctx", true, error));
  EXPECT_TRUE(error);
  EXPECT_EQ(m.messages(), (Lines{"E [<timeline blocks>:2] Maintenance block number 0 out of range",
                                 "I Value shall be between 1 and 9999"}));
  error = false;
  m.clear();
  ASSERT_TRUE(reader.setMaintBlockNumber(reader.element("<m><mntBlockNumber>9999</mntBlockNumber></m>", H::TIMELINE_BLOCKS),
                                         block, "ctx", true, error));
  EXPECT_FALSE(error);
  int number = 0;
  ASSERT_TRUE(block.getMaintBlockNumber(number));
  EXPECT_EQ(number, 9999);
  ASSERT_TRUE(reader.setMaintBlockNumber(reader.element("<m><mntBlockNumber>10000</mntBlockNumber></m>", H::PREDEFINED_BLOCKS),
                                         block, "ctx", false, error));
  EXPECT_EQ(m.messages(), (Lines{"E [<predefined blocks>:1] Maintenance block number 10000 out of range",
                                 "I Value shall be between 1 and 9999",
                                 "E [<predefined blocks>:1] Maintenance block number not allowed on block",
                                 "I Predefined blocks cannot be of type maintenance"}));

  error = false;
  const auto* comments = reader.element("<m><comment>one</comment><comment>two</comment><comment>three</comment></m>",
                                        H::TIMELINE_BLOCKS);
  ASSERT_TRUE(reader.setBlockComments(comments, block, "ctx", error));
  std::vector<std::string> lines;
  ASSERT_TRUE(block.getCommentText(lines));
  EXPECT_EQ(lines, (Lines{"one", "two", "three"}));
  error = true;  // an earlier reader found a fault: nothing is stored
  comments = reader.element("<m><comment>four</comment></m>", H::TIMELINE_BLOCKS);
  ASSERT_TRUE(reader.setBlockComments(comments, block, "ctx", error));
  ASSERT_TRUE(block.getCommentText(lines));
  EXPECT_EQ(lines, (Lines{"one", "two", "three"}));
}

TEST_F(BlockAttributeReadersTest, PlanningAttributesAndInternalSlews) {
  m.clear();
  EXPECT_FALSE(reader.isPlanningNodeAllowed(false, H::TIMELINE_BLOCKS, reader.element("<planning/>", H::TIMELINE_BLOCKS)));
  EXPECT_TRUE(reader.isPlanningNodeAllowed(true, H::TIMELINE_BLOCKS, reader.element("<planning/>", H::TIMELINE_BLOCKS)));
  EXPECT_EQ(m.messages(), (Lines{"E [<timeline blocks>:1] Planning node not allowed on timeline block",
                                 "I Only allowed on predefined blocks"}));

  bool error = false;
  ASSERT_TRUE(reader.setHasInternalSlews(
      reader.element("<p hasInternalSlews='true'><intSlewDurationBefore units='sec'>10</intSlewDurationBefore>"
                     "<intSlewDurationAfter units='sec'>20</intSlewDurationAfter></p>",
                     H::PREDEFINED_BLOCKS),
      block, error));
  EXPECT_FALSE(error);
  double durations[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(block.getIntSlewsDuration(durations[0], durations[1], durations[2], durations[3]));
  EXPECT_EQ(std::vector<double>(durations, durations + 4), (std::vector<double>{0, 10, 20, 0}));

  m.clear();
  B other(m.pointing.registry());
  other = block;
  ASSERT_TRUE(reader.setHasInternalSlews(
      reader.element("<p hasInternalSlews='false'>\n<borderSlewDurationBefore units='sec'>1</borderSlewDurationBefore>"
                     "<intSlewDurationBefore units='sec'>1</intSlewDurationBefore><intSlewDurationAfter units='sec'>1"
                     "</intSlewDurationAfter><borderSlewDurationAfter units='sec'>1</borderSlewDurationAfter></p>",
                     H::PREDEFINED_BLOCKS),
      other, error));
  EXPECT_TRUE(error);
  EXPECT_EQ(m.messages(), (Lines{"E [<predefined blocks>:2] Border slew duration node not allowed for block without internal slews",
                                 "E [<predefined blocks>:2] Internal slew duration node not allowed for block without internal slews",
                                 "E [<predefined blocks>:2] Internal slew duration node not allowed for block without internal slews",
                                 "E [<predefined blocks>:2] Border slew duration node not allowed for block without internal slews"}));

  // A block that behaves like a slew takes no attitude and no internal slews.
  block.setMustBehaveLikeSlew(true);
  m.clear();
  error = false;
  const auto* planning = reader.element("<p allowAttitude='true' allowHgaRequest='false' hasInternalSlews='false'/>",
                                        H::PREDEFINED_BLOCKS);
  ASSERT_TRUE(reader.setAllowHgaRequest(planning, block, error));
  EXPECT_FALSE(error);
  ASSERT_TRUE(reader.setAllowAttitude(planning, block, error));
  ASSERT_TRUE(reader.setHasInternalSlews(planning, block, error));
  EXPECT_TRUE(error);
  EXPECT_EQ(m.messages(),
            (Lines{"E [<predefined blocks>:1] Attribute allowAttitude is not allowed when behaveLikeSlew attribute is set to True",
                   "E [<predefined blocks>:1] Attribute hasInternalSlews is not allowed when behaveLikeSlew attribute is set to True"}));
  bool allowed = true;
  ASSERT_TRUE(block.getAllowHGARequest(allowed));
  EXPECT_FALSE(allowed);
}

// A grammar variant made of the generic grammar and three of its hooks.
class NamedBlocksVariant : public sims::FDXmlParserGen {
public:
  using FDXmlParserGen::FDXmlParserGen;

protected:
  std::unique_ptr<sims::FDXmlParser> createIncludeParser() override {
    return std::make_unique<NamedBlocksVariant>(registry, this);
  }
  bool isBlockNameAllowed(ParseType_e) const override { return true; }
  std::string formatOffsetValue(double value) const override { return fmt::format("{:.6g}", value); }
};

TEST(GrammarVariants, AVariantChangesOnlyItsHooks) {
  GrammarModule m;
  NamedBlocksVariant variant(m.pointing.registry(), nullptr);
  TempDir dir;
  writeText(dir / "named.xml", "<block name='INCLUDED' ref='OBS'><startTime>" + at(20) + "</startTime>" +
                                   trackAttitude() + "<metadata><vstpNumber>2</vstpNumber></metadata></block>");
  variant.setBaseDirectory(dir.path().string());
  const std::string request =
      oneSegment("<block name='NAMED' ref='OBS'><startTime>" + at(0) + "</startTime><endTime>" + at(10) +
                 "</endTime>" + trackAttitude() + "<metadata><vstpNumber>1</vstpNumber>" +
                 positionError("", "-1234567.891") + "</metadata></block>");
  EXPECT_FALSE(variant.parsePTRData(request.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  const Lines messages = m.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "E [<timeline blocks>:8] Along track offset value -1.23457e+06 out of range");
  B single(m.pointing.registry());
  const std::string named = "<block name='NAMED' ref='OBS'>" + trackAttitude() + "</block>";
  ASSERT_TRUE(variant.parseSingleBlock(named.c_str(), single)) << m.pointing.texts();
  std::string name;
  ASSERT_TRUE(single.getCurrentName(name));
  EXPECT_EQ(name, "NAMED");

  const std::string withInclude = "<prm>\n<header/>\n<body>\n<segment name='MTP_001'>\n<metadata><include href='f'/>"
                                  "</metadata>\n<data><timeline frame='SC'><include href='named.xml'/></timeline>"
                                  "</data>\n</segment>\n</body>\n</prm>\n";
  m.clear();
  m.timeline->cleanup(false, false);
  EXPECT_TRUE(variant.parsePTRData(withInclude.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE)) << m.pointing.texts();
  EXPECT_NE(m.blocks().getBlockDefinition("INCLUDED"), nullptr);
  // The generic grammar refuses both names.
  m.clear();
  m.timeline->cleanup(false, false);
  m.parser->setBaseDirectory(dir.path().string());
  EXPECT_FALSE(m.parser->parsePTRData(withInclude.c_str(), H::TIMELINE_BLOCKS, P::TIMELINE_MODE));
  EXPECT_EQ(m.messages().at(0), "E [named.xml:1] Block name not allowed on timeline block");
}

}  // namespace
