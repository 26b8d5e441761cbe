#include "YRK/YRKNG/src/OutputWriters/WritersCommon.h"

#include "text/xmltext/XmlText.h"

namespace yrkng {

int WritersCommon::currentEOLType = 0;

WritersCommon::WritersCommon() : m_defs{9, "   ", "", true, false, false, false} {}

void WritersCommon::endLine(std::ostream& out) {
  switch (currentEOLType) {
    case 1: out << "\r\n"; break;
    case 2: out << "\n"; break;
    case 3: out << "\r"; break;
    default: out << std::endl; break;
  }
}

std::size_t WritersCommon::replacedCharacters = 0;

std::string xmlEscape(const std::string& text) {
  std::size_t replaced = 0;
  std::string escaped = utils::xml::escapeXmlText(text, true, &replaced);
  WritersCommon::replacedCharacters += replaced;
  return escaped;
}

std::string xmlCommentText(const std::string& text) {
  std::size_t replaced = 0;
  // A comment may close right after the text: a final hyphen would meet "-->".
  std::string safe = utils::xml::xmlCommentText(text, &replaced);
  WritersCommon::replacedCharacters += replaced;
  if (!safe.empty() && safe.back() == '-') safe += ' ';
  return safe;
}

bool isXmlName(const std::string& text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!letter && (i == 0 || !other)) return false;
  }
  return true;
}

std::string xmlAttribute(const std::string& name, const std::string& value) {
  return name + "=\"" + xmlEscape(value) + "\"";
}

}  // namespace yrkng
