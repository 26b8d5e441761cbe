#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "platform/PathTexts.h"

namespace yrkng {

namespace {

constexpr int kTimelineFile = 1;
constexpr int kEmbeddedTimeline = 0;

}  // namespace

void TimelineJsonParser::setLineNumberOffset(int offset) {
  lineNumberOffset = offset;
  setLineOffset(offset);
}

bool TimelineJsonParser::parseJSONTimelineFromFile(const std::string& path) {
  // Nothing may leave the hook: the input reader is C code.
  try {
    const ParseResult result = parseJsonFile(path);
    if (!result.first) return false;
    convertEntries(result.second, kTimelineFile);
    if (IRGetErrorSeverity() > YRK_SEVERITY_WARNING) return false;
    reportMessage(YRK_SEVERITY_DEBUG,
                  "JSON timeline in " + qent::platform::cutAtEitherSeparator(path).name +
                      " file parsed and processed successfully",
                  false, 0);
    return true;
  } catch (const std::exception& error) {
    reportMessage(YRK_SEVERITY_ERROR, std::string("JSON timeline not read: ") + error.what(), false, 0);
    return false;
  }
}

bool TimelineJsonParser::parseJSONTimelineFromObsDef(const std::string& text) {
  try {
    const ParseResult result = parseJsonString(text);
    if (!result.first) return false;
    convertEntries(result.second, kEmbeddedTimeline);
    return IRGetErrorSeverity() < YRK_SEVERITY_ERROR;
  } catch (const std::exception& error) {
    reportMessage(YRK_SEVERITY_ERROR, std::string("JSON timeline not read: ") + error.what(), false, 0);
    return false;
  }
}

TimelineJsonParser::ParseResult TimelineJsonParser::parseJsonFile(const std::string& path) {
  std::string text;
  const qent::platform::CutAtSeparator cut = qent::platform::cutAtEitherSeparator(path);
  if (!parsers_text::readFileText(cut.folderBeforeSeparator(), cut.name, text)) {
    reportMessage(YRK_SEVERITY_ERROR, "Could not open JSON file " + path, false, 0);
    return {false, {}};
  }
  const ValidationResult validation = validateJsonFromFile(path, text);
  if (!validation.first) return {false, {}};
  return parseJsonContent(validation.second, text);
}

TimelineJsonParser::ParseResult TimelineJsonParser::parseJsonString(const std::string& text) {
  const ValidationResult validation = validateJsonFromObsDef(text);
  if (!validation.first) return {false, {}};
  return parseJsonContent(validation.second, text);
}

// The file was read once: its text is validated, never the file again.
TimelineJsonParser::ValidationResult TimelineJsonParser::validateJsonFromFile(const std::string& /*path*/,
                                                                              const std::string& text) const {
  return validate(text);
}

TimelineJsonParser::ValidationResult TimelineJsonParser::validateJsonFromObsDef(const std::string& text) const {
  return validate(text);
}

void TimelineJsonParser::convertEntries(const json_timeline::JSONData_t& data, IRTimelineType_t timelineType) {
  for (size_t i = 0; i < data.timeline.size(); ++i) {
    IRSetTraceStackLineNumber(getTimelineLineNumber(timelineLineNumbers, static_cast<int>(i)));
    if (!processTimelineEntry(data.timeline[i], timelineType)) return;
    IRSetTraceStackLineNumber(0);
  }
}

int TimelineJsonParser::getTimelineLineNumber(const std::vector<int32_t>& lines, int index) const {
  if (index < 0 || index >= static_cast<int>(lines.size())) return -1;
  return lines[static_cast<size_t>(index)] + lineNumberOffset;
}

}  // namespace yrkng
