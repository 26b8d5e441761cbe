#include "text/xmltext/XmlText.h"

namespace utils {
namespace xml {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `at` and its code point, or
// 0 when the byte there starts none.
std::size_t sequenceAt(const std::string& text, std::size_t at, unsigned long& codePoint) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned long minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

bool allowedInXml(unsigned long codePoint) {
  if (codePoint < 0x20) return codePoint == 0x09 || codePoint == 0x0A || codePoint == 0x0D;
  return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

// Walks the UTF-8 sequences of `text`, giving each to `rewrite` (a byte that
// starts none with length 0), which appends its form to the result and says
// whether that form differs from it; `changed`, when given, counts those.
template <typename Rewrite>
std::string rewritten(const std::string& text, std::size_t* changed, Rewrite rewrite) {
  std::string result;
  result.reserve(text.size());
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    unsigned long codePoint = 0;
    const std::size_t length = sequenceAt(text, at, codePoint);
    if (rewrite(result, at, length, codePoint)) ++count;
    at += length == 0 ? 1 : length;
  }
  if (changed != nullptr) *changed = count;
  return result;
}

std::string checked(const std::string& text, bool xml, std::size_t* replaced) {
  return rewritten(text, replaced,
                   [&text, xml](std::string& to, std::size_t at, std::size_t length, unsigned long codePoint) {
                     if (length == 0 || (xml && !allowedInXml(codePoint))) {
                       to += kReplacement;
                       return true;
                     }
                     to.append(text, at, length);
                     return false;
                   });
}

}  // namespace

std::string validUtf8(const std::string& text, std::size_t* replaced) { return checked(text, false, replaced); }

std::string xmlCharacters(const std::string& text, std::size_t* replaced) { return checked(text, true, replaced); }

std::string escapeXmlText(const std::string& text, bool apostrophe, std::size_t* replaced) {
  const std::string characters = xmlCharacters(text, replaced);
  std::string escaped;
  escaped.reserve(characters.size());
  for (char c : characters) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'':
        if (apostrophe)
          escaped += "&apos;";
        else
          escaped += c;
        break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

std::string xmlCommentText(const std::string& text, std::size_t* replaced) {
  const std::string characters = xmlCharacters(text, replaced);
  std::string safe;
  safe.reserve(characters.size());
  for (char c : characters) {
    if (c == '-' && !safe.empty() && safe.back() == '-') safe += ' ';
    safe += c;
  }
  return safe;
}

std::string asciiEscaped(const std::string& text, std::size_t* escaped) {
  static const char kHex[] = "0123456789abcdef";
  const auto hex = [](std::string& to, unsigned long value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) to += kHex[(value >> shift) & 0xFu];
  };
  return rewritten(text, escaped,
                   [&text, &hex](std::string& to, std::size_t at, std::size_t length, unsigned long codePoint) {
                     if (length == 0) {
                       to += "\\x";
                       hex(to, static_cast<unsigned char>(text[at]), 2);
                     } else if (codePoint == '\\') {
                       to += "\\\\";
                     } else if (codePoint >= 0x20 && codePoint <= 0x7E) {
                       to += static_cast<char>(codePoint);
                       return false;
                     } else if (codePoint <= 0xFFFF) {
                       to += "\\u";
                       hex(to, codePoint, 4);
                     } else {
                       to += "\\U";
                       hex(to, codePoint, 8);
                     }
                     return true;
                   });
}

std::size_t asciiEscapeLength(const std::string& escapedText, std::size_t at) {
  if (escapedText[at] != '\\' || at + 1 >= escapedText.size()) return 1;
  switch (escapedText[at + 1]) {
    case '\\': return 2;
    case 'x': return 4;
    case 'u': return 6;
    case 'U': return 10;
    default: return 1;
  }
}

}  // namespace xml
}  // namespace utils
