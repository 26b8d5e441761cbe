#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "YRK/YRKNG/src/Parsers/ParserInterfaces.h"

namespace yrkng {

class TimelineXmlParser;

// Connects the procedural input reader and event handler to the XML and JSON
// parsers: while a manager exists the hooks yrkngParseXmlTimeline,
// yrkngParseXmlEvents and yrkngParseJsonTimeline point at its static parse
// operations; afterwards they are null. All state is static: the object only
// marks the lifetime of the registration (the experiment facade keeps one).
class ParsersManager {
 public:
  // Registers the POR, PDOR and IOR parsers (in that order, the order in which
  // documents are offered), the events parser and the JSON reader.
  ParsersManager();
  ~ParsersManager();
  ParsersManager(const ParsersManager&) = delete;
  ParsersManager& operator=(const ParsersManager&) = delete;

  // Ownership passes to the manager.
  static void registerXmlTimeline(TimelineXmlParser* parser);
  // Replace the reader by a new one from its factory; without a factory the
  // reader stays absent and its hook null.
  static void registerXmlEvents();
  static void registerJsonTimeline();
  static void deregisterXmlTimeline();
  static void deregisterXmlEvents();
  static void deregisterJsonTimeline();

  // The hooks.
  static void parseXmlTimeline(const char* text, const char* fileName);
  static void parseXmlEvents(const char* text);
  static void parseJsonTimeline(const char* path);

  // The 1-based line of a position inside a parsed copy starting at
  // bufferStart, counted in the text as read; 0 when an argument is null.
  static int getXmlLineNumber(const char* text, const char* bufferStart, const char* position);

  // Where the events parser and the JSON reader come from (their components
  // set these before a manager is created).
  typedef std::function<std::unique_ptr<XmlEventsParser>()> EventsParserFactory;
  typedef std::function<std::unique_ptr<JsonTimelineParser>()> JsonTimelineFactory;
  static void setEventsParserFactory(EventsParserFactory factory);
  static void setJsonTimelineFactory(JsonTimelineFactory factory);

  static const std::vector<std::unique_ptr<TimelineXmlParser>>& timelineXmlParsers();

 private:
  static std::vector<std::unique_ptr<TimelineXmlParser>> s_timelineXmlParsers;
  static std::unique_ptr<XmlEventsParser> s_eventsXmlParser;
  static std::unique_ptr<JsonTimelineParser> s_timelineJsonParser;
};

}  // namespace yrkng
