/*
 * Drives the parsers manager through the real input reader and, for line counting, directly.
 * Documents go in as text through the fixture and are judged by the messages they leave, while the
 * hook tests watch the global function pointers that a living manager installs and its destruction
 * clears. The two doubles stand in for the events and JSON readers and write what they receive
 * into one shared record.
 */
#include <gtest/gtest.h>

#include "ParsersFixture.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"

namespace {

using yrkng::ParsersManager;

class ManagerTest : public ParsersFixture {};

TEST_F(ManagerTest, AMalformedDocumentIsAParseErrorAtItsLineWhateverTheLineEnds) {
  const std::string text = "<planningData>\n<commandRequests>\n</planningData>\n";
  for (const char* end : {"\n", "\r\n", "\r"}) {
    readXml(withLineEnds(text, end));
    EXPECT_EQ(messages(), std::vector<std::string>({"Error: Timeline parse error: invalid closing tag name @3"}))
        << "line end " << static_cast<int>(end[0]) << allLines();
  }
}

TEST_F(ManagerTest, ADeeplyNestedDocumentIsRefusedAsMalformed) {
  std::string text = "<planningData>\n";
  for (int i = 0; i < 5000; ++i) text += "<a>";
  readXml(text + "\n");
  EXPECT_EQ(messages(), std::vector<std::string>({"Error: Timeline parse error: elements nested too deeply @2"}));
}

TEST_F(ManagerTest, AWellFormedDocumentOfAnotherKindIsNotRecognisedOnce) {
  readXml("<?xml version=\"1.0\"?>\n<events>\n</events>\n");
  EXPECT_EQ(messages(), std::vector<std::string>({"Error: XML format not recognized @0"}));
  EXPECT_EQ(IRGetNrOfTimelineEntries(), 0);
}

TEST_F(ManagerTest, AnEmptyTextReportsNothing) {
  // A known severity is set first, so that a report made by the parse with another severity would
  // show in the check below.
  IRReportError(YRK_SEVERITY_INFO, YRK_TRACE_NONE, "before");
  ParsersManager::parseXmlTimeline("", "main.xml");
  EXPECT_EQ(IRGetErrorSeverity(), YRK_SEVERITY_INFO);
}

TEST_F(ManagerTest, HooksPointIntoTheManagerWhileItLives) {
  EXPECT_EQ(yrkngParseXmlTimeline, &ParsersManager::parseXmlTimeline);
  ASSERT_EQ(ParsersManager::timelineXmlParsers().size(), 3u);
  // Destroying the manager must null the three hooks and empty the parser list; the reset in
  // TearDown then finds no manager and does nothing.
  manager.reset();
  EXPECT_EQ(yrkngParseXmlTimeline, nullptr);
  EXPECT_EQ(yrkngParseXmlEvents, nullptr);
  EXPECT_EQ(yrkngParseJsonTimeline, nullptr);
  EXPECT_TRUE(ParsersManager::timelineXmlParsers().empty());
}

// Records what reaches the events parser and the JSON reader.
struct Calls {
  std::vector<std::string> events;
  std::vector<std::string> json;
};
// The factories create the doubles out of the test's reach, so their calls are kept in a static.
// It outlives a test, hence the clearing at the start of the one that uses it.
Calls& recordedCalls() {
  static Calls recorded;
  return recorded;
}
class EventsDouble : public yrkng::XmlEventsParser {
 public:
  void parseEventsFile(const char* text) override { recordedCalls().events.push_back(text); }
};
class JsonDouble : public yrkng::JsonTimelineParser {
 public:
  bool parseJSONTimelineFromFile(const std::string& path) override {
    recordedCalls().json.push_back(path);
    return true;
  }
};

TEST_F(ManagerTest, TheEventsAndJsonHooksReachTheReadersTheirFactoriesMake) {
  recordedCalls() = Calls();
  ParsersManager::setEventsParserFactory([] { return std::make_unique<EventsDouble>(); });
  ParsersManager::setJsonTimelineFactory([] { return std::make_unique<JsonDouble>(); });
  // The old manager goes first: in a plain assignment the new one would be built before the old
  // one's destructor ran, and that destructor clears hooks.
  manager.reset();
  manager = std::make_unique<ParsersManager>();
  ASSERT_NE(yrkngParseXmlEvents, nullptr);
  ASSERT_NE(yrkngParseJsonTimeline, nullptr);
  yrkngParseXmlEvents("<events/>");
  yrkngParseJsonTimeline("/data/plan.json");
  ParsersManager::setEventsParserFactory(nullptr);
  ParsersManager::setJsonTimelineFactory(nullptr);
  EXPECT_EQ(recordedCalls().events, std::vector<std::string>({"<events/>"}));
  EXPECT_EQ(recordedCalls().json, std::vector<std::string>({"/data/plan.json"}));
}

TEST(ManagerLines, LinesAreCountedInTheTextAsRead) {
  const char text[] = "a\r\nb\rc\nd";
  EXPECT_EQ(ParsersManager::getXmlLineNumber(nullptr, text, text), 0);
  EXPECT_EQ(ParsersManager::getXmlLineNumber(text, nullptr, text), 0);
  EXPECT_EQ(ParsersManager::getXmlLineNumber(text, text, nullptr), 0);
  EXPECT_EQ(ParsersManager::getXmlLineNumber(text, text, text), 1);
  EXPECT_EQ(ParsersManager::getXmlLineNumber(text, text, text + 3), 2);
  EXPECT_EQ(ParsersManager::getXmlLineNumber(text, text, text + 5), 3);
  EXPECT_EQ(ParsersManager::getXmlLineNumber(text, text, text + 7), 4);
}

}  // namespace
