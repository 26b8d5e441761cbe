#include "YRK/YRKNG/src/Parsers/ParsersText.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKFileUtils.h"
#include "YRK/YRKNG/src/Core/StringUtils.h"

namespace yrkng {
namespace parsers_text {

const char* const kBlanks = " \t\n\r";

std::string trim(const std::string& text, const std::string& set) { return StringUtils::trim(text, set); }

std::vector<std::string> splitString(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  StringUtils::splitString(text, parts, separators);
  return parts;
}

namespace {

// Stream extraction in the classic locale that must consume the whole text.
template <typename Number>
bool readWhole(const std::string& text, Number& value) {
  if (text.empty()) return false;
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  stream.unsetf(std::ios_base::skipws);
  Number read{};
  stream >> read;
  if (stream.fail()) return false;
  if (stream.peek() != std::char_traits<char>::eof()) return false;
  value = read;
  return true;
}

}  // namespace

bool readWholeInt(const std::string& text, int& value) { return readWhole(text, value); }
bool readWholeDouble(const std::string& text, double& value) { return readWhole(text, value); }

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool readFileText(const std::string& directory, const std::string& name, std::string& text) {
  FILE* stream = YRKFileOpen(directory.c_str(), name.c_str(), 0);
  if (stream == nullptr) return false;
  text.clear();
  char block[4096];
  size_t read = 0;
  while ((read = std::fread(block, 1, sizeof block, stream)) > 0) text.append(block, read);
  YRKFileClose(stream);
  return true;
}

int jsonNestingDepth(const std::string& text, int limit, size_t& offset) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (depth > limit) {
        offset = i;
        return deepest;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

const char* plural(int count) { return count >= 2 ? "s" : ""; }

}  // namespace parsers_text
}  // namespace yrkng
