#pragma once

#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

namespace yrkng {

// Reads POR planning requests: sequence occurrences timed absolutely or
// relative to events, with parameters and resource profiles. Also the
// parser of a request header without a type.
class TimelineXmlParserPor : public TimelineRequestParser {
 public:
  TimelineXmlParserPor() : TimelineRequestParser(RequestKind::Por) {}
};

}  // namespace yrkng
