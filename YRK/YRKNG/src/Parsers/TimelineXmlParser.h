#pragma once

#include <string>

#include "YRK/YRKNG/src/Parsers/ParsersCommon.h"

namespace yrkng {

// What the parsers manager asks of an XML timeline parser: whether it reads a
// parsed document, and to read it. Everything a parse produces reaches the
// input reader: entries through its creation interface, messages through its
// error buffer.
class TimelineXmlParser : public ParsersCommon {
 public:
  ~TimelineXmlParser() override = default;
  // May report (an empty header type) before answering false.
  virtual bool checkFormat(rapidxml_ns::xml_document<char>& document) = 0;
  virtual void parseTimeline(rapidxml_ns::xml_document<char>& document, const std::string& fileName) = 0;

 protected:
  TimelineXmlParser() = default;
};

}  // namespace yrkng
