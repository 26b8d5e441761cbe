// In-place edits, bounded and owned copies, the compact real text and the
// readers of version tags.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Both slash kinds count as separators on every platform. A path ending in one gives the empty
// string, which callers have to expect.
const char* baseName(const char* path) {
  const char* base = path;
  for (const char* c = path; *c != '\0'; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  return base;
}

bool fiveDigits(const char* text) {
  for (int i = 0; i < 5; ++i)
    if (!YRKIsDigit(text[i])) return false;
  return true;
}

// The length is tested first, so the fixed positions are known to exist. The separators leave
// fields of 4, 6, 15 and 5 characters and an extension of 3: with the four separators that makes
// 37.
bool isStandardFileName(const char* name) {
  return std::strlen(name) == 37 && name[4] == '_' && name[11] == '_' && name[27] == '_' && name[33] == '.';
}

// Base name ending in '_', five digits, '.' and a non-empty extension, with
// something before the '_'. Returns the position of the digits or null.
const char* shortVersionDigits(const char* name) {
  const char* dot = std::strrchr(name, '.');
  // Seven is the least that can precede the dot: one character, the '_' and five digits, as in
  // "a_00012.txt". It also keeps digits[-1] inside the name.
  if (dot == nullptr || dot[1] == '\0' || dot - name < 7) return nullptr;
  const char* digits = dot - 5;
  if (digits[-1] != '_' || !fiveDigits(digits)) return nullptr;
  return digits - 1 > name ? digits : nullptr;
}

}  // namespace

// Changes the 26 unaccented letters only, whatever the locale; zero for `upper` means lower case.
void YRKChangeCharacterCase(char* text, int upper) {
  for (char* c = text; *c != '\0'; ++c) {
    if (upper != 0 && *c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    if (upper == 0 && *c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  }
}

// Compacts in place: the write position never overtakes the read position. Only blanks and line
// feeds go; tabs and carriage returns stay.
void YRKStripSpaces(char* text) {
  char* out = text;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c != ' ' && *c != '\n') *out++ = *c;
  *out = '\0';
}

// Answers 1 when the text was changed, so that the caller can report it. Line ends are left alone,
// so YRKCanBeQuoted may still refuse the result.
YRKBool_t YRKCheckDoubleQuotes(char* text) {
  YRKBool_t replaced = 0;
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == '"') {
      *c = '\'';
      replaced = 1;
    }
  }
  return replaced;
}

void YRKReplaceCharsInString(char* text, char from, char to) {
  for (char* c = text; *c != '\0'; ++c)
    if (*c == from) *c = to;
}

YRKBool_t YRKStartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0 ? 1 : 0;
}

// Copies without a bound: `line` must hold the whole first line and its terminator. A carriage
// return before the line feed is copied too.
void YRKGetMultiStringFirstLine(const char* text, char* line) {
  size_t i = 0;
  for (; text[i] != '\0' && text[i] != '\n'; ++i) line[i] = text[i];
  line[i] = '\0';
}

// Returns a position inside `text`, not a copy. The last character is kept even if it is a zero:
// "007" gives "7" and "000" gives "0".
const char* YRKRemoveLeadingZeros(const char* text) {
  while (text[0] == '0' && text[1] != '\0') ++text;
  return text;
}

// Splits eight digits into 2, 2 and 4: "01020003" gives 1, 2 and 3. The outputs stay untouched
// when the text is refused.
YRKBool_t YRKGetMDBVersion(const char* text, int* major, int* minor, int* build) {
  if (std::strlen(text) != 8) return 0;
  for (int i = 0; i < 8; ++i)
    if (!YRKIsDigit(text[i])) return 0;
  *major = (text[0] - '0') * 10 + (text[1] - '0');
  *minor = (text[2] - '0') * 10 + (text[3] - '0');
  *build = std::atoi(text + 4);
  return 1;
}

void YRKSafeStrCopy(char* destination, size_t size, const char* source) {
  // With size 0 there is no room even for the terminator, and size - 1 below would wrap round to a
  // huge number.
  if (size == 0) return;
  const size_t length = std::strlen(source);
  const size_t copied = length < size - 1 ? length : size - 1;
  // memmove, because source and destination may overlap. A text too long is cut: "abcdef" into
  // size 4 gives "abc".
  std::memmove(destination, source, copied);
  destination[copied] = '\0';
}

// The copy comes from malloc and is released with free, unlike the blocks of YRKDinStringCopy,
// which belong to YRKFreeMemory. Null in gives null out.
char* YRKstrdup(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// Null comes back both when nothing was to be done (no holder, or the holder already has this very
// pointer) and when memory ran out; in the second case the holder is null as well. `text` must not
// point into the middle of the held block, since resizing may move that block before the copy is
// made.
char* YRKDinStringCopy(unsigned user, char** holder, const char* text) {
  if (holder == nullptr || *holder == text) return nullptr;
  const size_t size = std::strlen(text) + 1;
  char* block = nullptr;
  if (*holder != nullptr) {
    block = static_cast<char*>(YRKReallocateMemory(*holder, size));
    // The holder is about to be set to null, so the old block is released while its address is
    // still known.
    if (block == nullptr) YRKFreeMemory(*holder);
  } else {
    block = static_cast<char*>(YRKAllocateMemory(user, size));
    if (block != nullptr) YRKSetFileLineTrace(block, __FILE__, __LINE__);
  }
  *holder = block;
  if (block == nullptr) return nullptr;
  std::memcpy(block, text, size);
  return block;
}

// Each run of characters that are not alphanumeric becomes one '_': "a - b" gives "a_b". The
// result is cut at 39 characters and may start with a digit.
const char* YRKConvertToID(const char* text) {
  static char result[40];
  size_t n = 0;
  bool inRun = false;
  for (const char* c = text; *c != '\0' && n < 39; ++c) {
    if (YRKIsAlnum(*c)) {
      result[n++] = *c;
      inRun = false;
    } else if (!inRun) {
      result[n++] = '_';
      inRun = true;
    }
  }
  result[n] = '\0';
  return result;
}

// Gentler than YRKConvertToID: blanks and punctuation stay, and only '#' and bytes outside
// printable ASCII are replaced, one '_' for each byte. A two-byte UTF-8 letter therefore becomes
// "__".
const char* YRKConvertToID2(const char* text) {
  static char result[100];
  size_t n = 0;
  for (const char* c = text; *c != '\0' && n < 99; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    result[n++] = (u == '#' || u < 0x20 || u > 0x7E) ? '_' : *c;
  }
  result[n] = '\0';
  return result;
}

int YRKFormatRealValue(char* buffer, double value) {
  char text[64];
  // Zero would otherwise fall below 1e-4 and come out in exponent form.
  if (value == 0.0) {
    std::snprintf(text, sizeof text, "%g", value);
  } else if (!(std::fabs(value) >= 1e-4 && std::fabs(value) < 1e6)) {
    std::snprintf(text, sizeof text, "%.*e", 12, value);
  } else {
    std::snprintf(text, sizeof text, "%.*g", 13, value);
  }
  char* exponent = std::strpbrk(text, "eE");
  char* mantissaEnd = exponent != nullptr ? exponent : text + std::strlen(text);
  // Zeros are trimmed only after a decimal point; without this test "100" would shrink to "1". The
  // exponent is then moved up behind the shortened mantissa.
  if (std::memchr(text, '.', static_cast<size_t>(mantissaEnd - text)) != nullptr) {
    char* end = mantissaEnd;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    std::memmove(end, mantissaEnd, std::strlen(mantissaEnd) + 1);
  }
  std::strcpy(buffer, text);
  return static_cast<int>(std::strlen(buffer));
}

// Looks for "Log:" right after an opening '$', and answers only at the closing one: "# $Log: x $"
// matches, "# $Log$" does not. The first character is skipped as the comment mark, even if it is a
// '$'.
YRKBool_t YRKCheckIfCVSLogTag(const char* text) {
  if (std::strlen(text) < 2) return 0;
  bool inTag = false;
  char remembered[5] = "";
  size_t count = 0;
  for (const char* c = text + 1; *c != '\0'; ++c) {
    if (*c == '$') {
      if (inTag && count == 4 && YRKCompareLabels(remembered, "Log:")) return 1;
      inTag = !inTag;
      count = 0;
      remembered[0] = '\0';
    } else if (inTag && count < 4) {
      // Only the first four characters of a tag are kept, which fills `remembered` up to its
      // terminator.
      remembered[count++] = *c;
      remembered[count] = '\0';
    }
  }
  return 0;
}

// Expects any one character, a blank, the word "Revision" and a value: "# Revision 1.12 x" gives
// "1.12". Only blanks may separate the word from the value; a tab there leaves the value empty and
// the text is refused.
YRKBool_t YRKGetCVSRevision(const char* text, char* revision) {
  if (std::strlen(text) < 2 || text[1] != ' ') return 0;
  // Words end at a blank or at the line end that a comment read from a file
  // still carries, so that no revision keeps a newline.
  auto inWord = [](char c) { return c != '\0' && c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  const char* c = text + 2;
  while (*c == ' ') ++c;
  const char* word = c;
  while (inWord(*c)) ++c;
  char first[YRK_LABEL_SIZE];
  const size_t wordLength = static_cast<size_t>(c - word) < 39 ? static_cast<size_t>(c - word) : 39;
  std::memcpy(first, word, wordLength);
  first[wordLength] = '\0';
  if (!YRKCompareLabels(first, "Revision") || *c == '\0') return 0;
  while (*c == ' ') ++c;
  const char* value = c;
  while (inWord(*c)) ++c;
  const size_t length = static_cast<size_t>(c - value);
  if (length == 0) return 0;
  const size_t kept = length < 39 ? length : 39;
  std::memcpy(revision, value, kept);
  revision[kept] = '\0';
  return 1;
}

// "dir/a_00012.txt" gives 12. `version` is written only on success and lies between 0 and 99999.
YRKBool_t YRKGetFileVersion(const char* path, int* version) {
  if (path == nullptr || path[0] == '\0') return 0;
  const char* name = baseName(path);
  if (name[0] == '\0') return 0;
  const char* digits = shortVersionDigits(name);
  // Matters when the three-character extension itself holds a dot: strrchr then finds that later
  // dot and misses the digits at positions 28 to 32.
  if (digits == nullptr && isStandardFileName(name) && fiveDigits(name + 28)) digits = name + 28;
  if (digits == nullptr) return 0;
  *version = (digits[0] - '0') * 10000 + (digits[1] - '0') * 1000 + (digits[2] - '0') * 100 + (digits[3] - '0') * 10 +
             (digits[4] - '0');
  return 1;
}

YRKBool_t YRKReplaceSrcDst(const char* path, const char* code, char* name) {
  if (path == nullptr || path[0] == '\0') return 0;
  const char* base = baseName(path);
  if (!isStandardFileName(base)) return 0;
  std::strcpy(name, base);
  // Overwrites the six characters between the first two '_'. A shorter code leaves the rest of the
  // old field in place and a longer one is cut, so the name keeps its length and separators.
  for (int i = 0; i < 6 && code[i] != '\0'; ++i) name[5 + i] = code[i];
  return 1;
}
