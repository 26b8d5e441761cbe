#include "text/xmldepth/XmlNestingDepth.h"

#include <cstring>

namespace utils {
namespace xml {

namespace {

// The XML library reads nested elements recursively, so a document nested
// deeply enough would overflow the stack. Real documents stay far below this.
constexpr int kMaxNestingDepth = 1000;

// Just after the terminator, or the end of the text when there is none.
char* skipPast(char* cursor, const char* terminator) {
  char* found = std::strstr(cursor, terminator);
  return found != nullptr ? found + std::strlen(terminator) : cursor + std::strlen(cursor);
}

// Just after the '>' that ends the start tag at the cursor, quoted attribute
// values skipped; reports whether the tag closes itself.
char* skipStartTag(char* cursor, bool& selfClosing) {
  char quote = '\0';
  char previous = '\0';
  for (++cursor; *cursor != '\0' && (quote != '\0' || *cursor != '>'); ++cursor) {
    if (quote != '\0') {
      if (*cursor == quote) quote = '\0';
    } else if (*cursor == '"' || *cursor == '\'') {
      quote = *cursor;
    }
    previous = *cursor;
  }
  selfClosing = previous == '/';
  return *cursor != '\0' ? cursor + 1 : cursor;
}

}  // namespace

void checkNestingDepth(char* text) {
  int depth = 0;
  for (char* cursor = std::strchr(text, '<'); cursor != nullptr; cursor = std::strchr(cursor, '<')) {
    if (std::strncmp(cursor, "<!--", 4) == 0) {
      cursor = skipPast(cursor, "-->");
    } else if (std::strncmp(cursor, "<![CDATA[", 9) == 0) {
      cursor = skipPast(cursor, "]]>");
    } else if (cursor[1] == '?') {
      cursor = skipPast(cursor, "?>");
    } else if (cursor[1] == '!') {
      cursor = skipPast(cursor, ">");
    } else if (cursor[1] == '/') {
      --depth;
      cursor = skipPast(cursor, ">");
    } else {
      bool selfClosing = false;
      char* tag = cursor;
      cursor = skipStartTag(cursor, selfClosing);
      if (!selfClosing && ++depth > kMaxNestingDepth) throw rapidxml_ns::parse_error("elements nested too deeply", tag);
    }
  }
}

}  // namespace xml
}  // namespace utils
