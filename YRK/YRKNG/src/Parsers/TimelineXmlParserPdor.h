#pragma once

#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

namespace yrkng {

// Reads PDOR planning requests: command and sequence occurrences timed
// absolutely, relative to events or by release delays; no profiles.
class TimelineXmlParserPdor : public TimelineRequestParser {
 public:
  TimelineXmlParserPdor() : TimelineRequestParser(RequestKind::Pdor) {}
};

}  // namespace yrkng
