#pragma once

#include <string>

namespace yrkng {

// The two readers the parsers manager owns beside the XML timeline parsers:
// the XML event-file parser and the JSON timeline reader. They live in their
// own components, which implement these interfaces and hand the manager a
// factory (ParsersManager::setEventsParserFactory, setJsonTimelineFactory).
class XmlEventsParser {
 public:
  virtual ~XmlEventsParser() = default;
  // The whole text of an XML event file; neither modified nor kept.
  virtual void parseEventsFile(const char* text) = 0;
};

class JsonTimelineParser {
 public:
  virtual ~JsonTimelineParser() = default;
  // Reads the file at the absolute path; true when the input reader's highest
  // severity is at most Warning afterwards.
  virtual bool parseJSONTimelineFromFile(const std::string& path) = 0;
};

}  // namespace yrkng
