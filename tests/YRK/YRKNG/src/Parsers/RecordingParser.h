#pragma once

#include <string>
#include <vector>

#include "YRK/YRKNG/src/Parsers/ParsersCommon.h"

// A parser base that keeps its messages ("Error: text @line", "Info: text"
// for a message without a line) and a document parsed as the manager parses.
class RecordingParser : public yrkng::ParsersCommon {
 public:
  void reportMessage(yrkng::MessageSeverity_e severity, const std::string& text, bool withLine,
                     int line) const override;
  // Parses a copy of the text (kept) and registers both.
  rapidxml_ns::xml_document<char>& load(const std::string& text);
  const yrkng::XmlNode* element(const char* name) const;

  mutable std::vector<std::string> messages;
  std::string text;
  std::vector<char> buffer;
  rapidxml_ns::xml_document<char> document;
};
