#include "YRK/YRKNG/src/Parsers/ParsersManager.h"

#include <cstring>
#include <string>
#include <utility>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserIorWrapper.h"
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserPdor.h"
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserPor.h"
#include "text/xmldepth/XmlNestingDepth.h"

namespace yrkng {

std::vector<std::unique_ptr<TimelineXmlParser>> ParsersManager::s_timelineXmlParsers;
std::unique_ptr<XmlEventsParser> ParsersManager::s_eventsXmlParser;
std::unique_ptr<JsonTimelineParser> ParsersManager::s_timelineJsonParser;

namespace {

// Closing tags validated, element texts trimmed and their inner blanks
// condensed, namespace prefixes kept as part of the names (7680).
constexpr int kTimelineParseFlags = rapidxml_ns::parse_validate_closing_tags | rapidxml_ns::parse_trim_whitespace |
                                    rapidxml_ns::parse_normalize_whitespace | rapidxml_ns::parse_no_namespace;
static_assert(kTimelineParseFlags == 7680, "the timeline parse flags");

ParsersManager::EventsParserFactory& eventsFactory() {
  static ParsersManager::EventsParserFactory factory;
  return factory;
}

// The JSON timeline reader of this component, unless another factory is set.
ParsersManager::JsonTimelineFactory& jsonFactory() {
  static ParsersManager::JsonTimelineFactory factory = [] { return std::make_unique<TimelineJsonParser>(); };
  return factory;
}

}  // namespace

ParsersManager::ParsersManager() {
  s_timelineXmlParsers.clear();
  registerXmlTimeline(new TimelineXmlParserPor);
  registerXmlTimeline(new TimelineXmlParserPdor);
  registerXmlTimeline(new TimelineXmlParserIorWrapper);
  registerXmlEvents();
  registerJsonTimeline();
}

ParsersManager::~ParsersManager() {
  deregisterXmlTimeline();
  deregisterXmlEvents();
  deregisterJsonTimeline();
}

void ParsersManager::registerXmlTimeline(TimelineXmlParser* parser) {
  s_timelineXmlParsers.emplace_back(parser);
  yrkngParseXmlTimeline = &ParsersManager::parseXmlTimeline;
}

void ParsersManager::registerXmlEvents() {
  deregisterXmlEvents();
  if (!eventsFactory()) return;
  s_eventsXmlParser = eventsFactory()();
  if (s_eventsXmlParser) yrkngParseXmlEvents = &ParsersManager::parseXmlEvents;
}

void ParsersManager::registerJsonTimeline() {
  deregisterJsonTimeline();
  if (!jsonFactory()) return;
  s_timelineJsonParser = jsonFactory()();
  if (s_timelineJsonParser) yrkngParseJsonTimeline = &ParsersManager::parseJsonTimeline;
}

void ParsersManager::deregisterXmlTimeline() {
  s_timelineXmlParsers.clear();
  yrkngParseXmlTimeline = nullptr;
}

void ParsersManager::deregisterXmlEvents() {
  s_eventsXmlParser.reset();
  yrkngParseXmlEvents = nullptr;
}

void ParsersManager::deregisterJsonTimeline() {
  s_timelineJsonParser.reset();
  yrkngParseJsonTimeline = nullptr;
}

void ParsersManager::setEventsParserFactory(EventsParserFactory factory) { eventsFactory() = std::move(factory); }

void ParsersManager::setJsonTimelineFactory(JsonTimelineFactory factory) { jsonFactory() = std::move(factory); }

const std::vector<std::unique_ptr<TimelineXmlParser>>& ParsersManager::timelineXmlParsers() {
  return s_timelineXmlParsers;
}

void ParsersManager::parseXmlTimeline(const char* text, const char* fileName) {
  if (text == nullptr || text[0] == '\0') return;
  // The parser writes terminators and condensed blanks into its buffer: it
  // works on a copy, and lines are counted in the text as read.
  std::string copy(text, std::strlen(text) + 1);
  char* buffer = &copy[0];
  rapidxml_ns::xml_document<char> document;
  try {
    // The parser recurses per nesting level: a deeply nested file is refused
    // as malformed before it can exhaust the stack.
    utils::xml::checkNestingDepth(buffer);
    document.parse<kTimelineParseFlags>(buffer);
  } catch (const rapidxml_ns::parse_error& error) {
    const char* where = error.where<char>();
    const int line = where != nullptr ? getXmlLineNumber(text, buffer, where) : 0;
    IRSetExplicitLineNumber(line);
    IRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_HIERARCHY, (std::string("Timeline parse error: ") + error.what()).c_str());
    return;
  }
  const std::string name = fileName != nullptr ? fileName : "";
  for (const auto& parser : s_timelineXmlParsers) {
    parser->setXmlText(text, buffer);
    if (parser->checkFormat(document)) {
      parser->parseTimeline(document, name);
      return;
    }
  }
  IRReportError(YRK_SEVERITY_ERROR, YRK_TRACE_FILE, "XML format not recognized");
}

void ParsersManager::parseXmlEvents(const char* text) {
  if (s_eventsXmlParser) s_eventsXmlParser->parseEventsFile(text);
}

void ParsersManager::parseJsonTimeline(const char* path) {
  if (s_timelineJsonParser) s_timelineJsonParser->parseJSONTimelineFromFile(path != nullptr ? path : "");
}

int ParsersManager::getXmlLineNumber(const char* text, const char* bufferStart, const char* position) {
  if (text == nullptr || bufferStart == nullptr || position == nullptr) return 0;
  return countLinesBefore(text, static_cast<int>(position - bufferStart));
}

}  // namespace yrkng
