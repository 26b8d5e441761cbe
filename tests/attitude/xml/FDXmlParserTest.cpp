/*
 * Tests what the XML parser base does on its own, without a grammar. A minimal subclass, whose
 * entry points just return true, makes the base instantiable and opens small texts for it. The
 * fixture joins that parser to a module registry and reads the message buffer back, so a test can
 * check results and messages together. Parsers can also be chained by parent, and a chain shares
 * the metadata lists of its topmost member.
 */
#include "XmlTestSupport.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/xml/FDXmlParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qent_test::messageLines;
using Lines = std::vector<std::string>;
using P = sims::FDXmlParser;

// 2030-01-01T00:00:00 counted from noon of 2000-01-01: 30 years of 365 days plus 8 leap days are
// 10958 days, less the half day, times 86400 s. No leap seconds are counted.
const double k2030 = 10957.5 * 86400.0;

// The parser base with empty entry points, reading one text at a time.
class BareParser : public sims::FDXmlParser {
public:
  BareParser(const sims::ModuleRegistryIF* moduleOfTest, BareParser* parent) : FDXmlParser(moduleOfTest, parent) {}
  bool parsePDXVData(const char*, ParseType_e) override { return true; }
  bool parsePTRData(const char*, ParseType_e, ParseOption_e) override { return true; }
  bool parseSingleBlock(const char*, sims::BlockDefinition&) override { return true; }
  bool parseBlockDef(const XmlNode*, sims::BlockDefinition&) override { return true; }

  // The text is copied into the member first, so the pointer given to openDocument outlives a
  // temporary argument. The next call overwrites that text, so don't keep a node across two calls.
  // The parse type set here is what puts "<timeline blocks>" into the expected messages.
  const XmlNode* open(const std::string& text) {
    document = text;
    parseType = TIMELINE_BLOCKS;
    return openDocument(document.c_str(), "PTR parse error: ")->first_node();
  }
  void setContext(ParseType_e context) { parseType = context; }
  bool baseDirectorySet() const { return hasBaseDirectory; }

protected:
  // Passes this parser as the parent, the same link that the metadata test sets up by hand.
  std::unique_ptr<FDXmlParser> createIncludeParser() override { return std::make_unique<BareParser>(registry, this); }

private:
  std::string document;
};

class FDXmlParserTest : public ::testing::Test {
protected:
  Lines messages() const { return messageLines(*module.messages, "FDXmlParser"); }
  // Clears the buffer before reading, so that messages() afterwards holds what this text caused
  // and nothing from the case before.
  const P::XmlNode* open(const std::string& text) {
    module.messages->resetMessageBuffer();
    return parser.open(text);
  }

  qent_test::ModuleFixture module;
  // Declared after the module because it takes the address of the module's registry; members are
  // destroyed in reverse order, so the registry also outlives the parser.
  BareParser parser{&module.registry, nullptr};
};

TEST_F(FDXmlParserTest, AcceptedIcdVersions) {
  EXPECT_TRUE(parser.shouldCheckPtrIcdVersion());
  EXPECT_EQ(parser.getValidFDPtrVersions(), Lines{"1.6"});
  EXPECT_EQ(parser.validFDPtrVersions(), "1.6");
  EXPECT_TRUE(parser.isValidFDPtrVersion("1.6"));
  // The version is compared as exact text: neither a numerically equal "1.60" nor a surrounding
  // space is tolerated.
  for (const char* refused : {"1.60", " 1.6", "1.6 ", ""}) EXPECT_FALSE(parser.isValidFDPtrVersion(refused));

  parser.setValidFDPtrVersions({"1.6", "1.5", "1.6"});
  // The repeated "1.6" is dropped and the rest comes out sorted, whatever the order given.
  EXPECT_EQ(parser.validFDPtrVersions(), "1.5, 1.6");
  EXPECT_TRUE(parser.isValidFDPtrVersion("1.5"));
  parser.setValidFDPtrVersions({});
  // An empty list accepts no version at all; it doesn't switch the check off. That is the job of
  // the separate flag below.
  EXPECT_EQ(parser.validFDPtrVersions(), "");
  EXPECT_FALSE(parser.isValidFDPtrVersion("1.6"));
  parser.setCheckPtrIcdVersion(false);
  EXPECT_FALSE(parser.shouldCheckPtrIcdVersion());
}

TEST_F(FDXmlParserTest, BaseDirectoryAndTraceFiles) {
  parser.setBaseDirectory("");
  EXPECT_FALSE(parser.baseDirectorySet());
  parser.setBaseDirectory("/data/ptr");
  EXPECT_TRUE(parser.baseDirectorySet());
  parser.resetBaseDirectory();
  EXPECT_FALSE(parser.baseDirectorySet());

  parser.setFileTraceData("fixed.xml", "", "predefined.xml", "timeline.xml");
  // setFileTraceData takes four names and none is for event definitions, so that context falls
  // back to its placeholder in angle brackets. After the reset below, user definitions do the
  // same.
  const std::pair<sims::FDXmlHandler::ParseType_e, const char*> traced[] = {{P::FIXED_DEFINITIONS, "fixed.xml"},
                                                                           {P::USER_DEFINITIONS, ""},
                                                                           {P::PREDEFINED_BLOCKS, "predefined.xml"},
                                                                           {P::TIMELINE_BLOCKS, "timeline.xml"},
                                                                           {P::EVENT_DEFINITIONS, "<event definitions>"}};
  for (const auto& [context, name] : traced) {
    parser.setContext(context);
    EXPECT_EQ(parser.traceFile(), name);
  }
  parser.resetFileTraceData();
  parser.setContext(P::USER_DEFINITIONS);
  EXPECT_EQ(parser.traceFile(), "<user definitions>");
}

TEST_F(FDXmlParserTest, MetadataListsBelongToTheTopOfTheChain) {
  BareParser child(&module.registry, &parser);
  BareParser grandChild(&module.registry, &child);
  EXPECT_EQ(child.getMTPMetadataPtr(), parser.getMTPMetadataPtr());
  EXPECT_EQ(grandChild.getMTPMetadataPtr(), parser.getMTPMetadataPtr());
  EXPECT_EQ(grandChild.getPosErrMetadataPtr(), parser.getPosErrMetadataPtr());
  // Written through the grandchild but read through the top parser, which shows that the chain
  // holds one list and not copies.
  grandChild.getMTPMetadataPtr()->emplace_back();
  grandChild.getPosErrMetadataPtr()->push_back({1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(parser.getMTPMetadataPtr()->size(), 1u);
  parser.setBaseDirectory("/data");
  parser.cleanup();
  EXPECT_TRUE(parser.getMTPMetadataPtr()->empty());
  EXPECT_TRUE(parser.getPosErrMetadataPtr()->empty());
  // cleanup() empties the metadata lists but leaves the accepted versions in place.
  EXPECT_EQ(parser.validFDPtrVersions(), "1.6");
}

struct TimeCase {
  const char* xml;
  P::ParseOption_e option;
  double expected;  // NaN: the node is refused
  Lines messages;
};

TEST_F(FDXmlParserTest, TimeNodes) {
  sims::ExtEventTimeline store;
  store.startBulkEventInsertion();
  // Two occurrences of one event, 400 s apart, so that the count in a reference decides which time
  // is taken.
  store.inserBulktEvent(k2030 + 100.0, "AOS", "AOS_X", 1);
  store.inserBulktEvent(k2030 + 500.0, "AOS", "AOS_X", 2);
  store.stopBulkEventInsertion();
  const double fails = std::nan("");
  // Occurrence 2 lies at k2030 + 500 s and the delta of -2 min moves it to k2030 + 380 s. A delta
  // may therefore be negative, while a plain block time may not. The capitals in the reference are
  // accepted too.
  const char* eventRef =
      "<t ref='FROMEVENT'>\n<event>AOS</event>\n<count>2</count>\n<eventDelta units='min'>-2</eventDelta></t>";
  const std::vector<TimeCase> cases = {
      {"<t units='sec'>0</t>", P::BLOCK_MODE, 0.0, {}},
      {"<t units='min'>2</t>", P::BLOCK_MODE, 120.0, {}},
      {"<t units='sec'>\n-1</t>", P::BLOCK_MODE, fails, {"E [<timeline blocks>:2] Negative time not allowed"}},
      {"<t>5</t>", P::BLOCK_MODE, fails, {"E [<timeline blocks>:1] Mandatory attribute \"units\" not found in element <t>"}},
      {"<t>2030-01-01T00:00:00</t>", P::TIMELINE_MODE, k2030, {}},
      {"<t units='sec'>2030-01-01T00:00:00</t>",
       P::TIMELINE_MODE,
       fails,
       {"E [<timeline blocks>:1] Unknown attribute \"units\" found in element <t>",
        "I Only a single absolute time value is expected"}},
      {"<t>2030-01-01 00:00:00</t>",
       P::TIMELINE_MODE,
       fails,
       {"E [<timeline blocks>:1] Invalid absolute time value 2030-01-01 00:00:00"}},
      {eventRef, P::TIMELINE_MODE, k2030 + 500.0 - 120.0, {}},
      {"<t ref='toEvent'><event>AOS</event><count>x</count><eventDelta units='sec'>1</eventDelta></t>",
       P::TIMELINE_MODE,
       fails,
       {"E [<timeline blocks>:1] Only 'fromEvent' value is allowed as reference",
        "E [<timeline blocks>:1] Invalid integer value x", "E Event count shall be an integer number"}},
      {"<t ref='fromEvent'><event>AOS</event><count>1</count></t>",
       P::TIMELINE_MODE,
       fails,
       {"E [<timeline blocks>:1] Mandatory element <eventDelta> not found in parent element <t>"}},
      // An occurrence the store does not hold is refused, not placed at -1 s.
      {"<t ref='fromEvent'>\n<event>AOS</event><count>3</count><eventDelta units='sec'>1</eventDelta></t>",
       P::TIMELINE_MODE,
       fails,
       {"E [<timeline blocks>:2] Occurrence 3 of event AOS not found"}},
  };
  for (const TimeCase& c : cases) {
    double time = -7.0;
    const bool ok = parser.parseTimeNode(open(c.xml), c.option, &store, time);
    // NaN compares unequal even to itself, so a refusal has to be recognised with isnan and not
    // with ==.
    EXPECT_EQ(ok, !std::isnan(c.expected)) << c.xml;
    if (ok) {
      EXPECT_EQ(time, c.expected) << c.xml;
    }
    EXPECT_EQ(messages(), c.messages) << c.xml;
  }
  double time = -7.0;
  // For option value 2 the call returns true without reading the text or writing the time. A true
  // result thus means a usable time just for the two modes tested above.
  EXPECT_TRUE(parser.parseTimeNode(open("<t>junk</t>"), static_cast<P::ParseOption_e>(2), &store, time));
  EXPECT_EQ(time, -7.0);
  // An event reference can't be resolved without an event store, so the null pointer leads to a
  // refusal.
  EXPECT_FALSE(parser.parseTimeNode(open(eventRef), P::TIMELINE_MODE, nullptr, time));
}

}  // namespace
