// Label equality and order, name checks and number syntax.
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKCharacters.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

const YRKBoolData_t YRKBoolData[8] = {{"TRUE", 1}, {"FALSE", 0}, {"ON", 1},     {"OFF", 0},
                                      {"YES", 1},  {"NO", 0},    {"ENABLE", 1}, {"DISABLE", 0}};

namespace {

unsigned char fold(char c) { return static_cast<unsigned char>(static_cast<unsigned char>(c) | 0x20u); }

template <typename Pred>
bool allOf(const char* text, Pred pred) {
  for (const char* c = text; *c != '\0'; ++c)
    if (!pred(*c)) return false;
  return true;
}

// Digits with at most one sign of the allowed kinds, never after a digit.
bool signedDigits(const char* text, bool allowMinus) {
  bool sign = false;
  bool digit = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (YRKIsDigit(*c)) {
      digit = true;
    } else if (*c == '+' || (allowMinus && *c == '-')) {
      if (sign || digit) return false;
      sign = true;
    } else {
      return false;
    }
  }
  return true;
}

// Reads with the given radix; fails when nothing at all is converted. A value
// beyond 32 bits is held at the largest one instead of wrapping round, so range
// checks of the callers still see it as too large.
bool readUnsigned(const char* text, int base, unsigned* value) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long converted = std::strtoull(text, &end, base);
  if (end == text) return false;
  *value = errno == ERANGE || converted > UINT_MAX ? UINT_MAX : static_cast<unsigned>(converted);
  return true;
}

// A signed 32-bit value; a number beyond that range is no such value (and
// leaves `value` untouched) rather than the nearest bound, which would pass a
// reader's range checks as if it had been written.
bool readSigned(const char* text, int* value) {
  char* end = nullptr;
  errno = 0;
  const long long converted = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE || converted > INT_MAX || converted < INT_MIN) return false;
  *value = static_cast<int>(converted);
  return true;
}

bool isOctalForm(const char* text) {
  if (text[0] != '0' || !allOf(text, YRKIsOctalDigit)) return false;
  for (const char* c = text + 1; *c != '\0'; ++c)
    if (*c != '0') return true;
  return false;
}

// "0x" (or "0X") and at least one hexadecimal digit: a leading zero alone
// does not make a number hexadecimal, so 019 is decimal 19.
bool isHexForm(const char* text) {
  if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || text[2] == '\0') return false;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == 'x' || c == 'X') {
      if (i != 1) return false;
    } else if (!YRKIsHexDigit(c)) {
      return false;
    }
  }
  return true;
}

bool isRealForm(const char* text) {
  bool point = false;
  bool exponent = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (YRKIsDigit(*c) || *c == '+' || *c == '-') continue;
    if (*c == '.') {
      if (point || exponent) return false;
      point = true;
    } else if (*c == 'e' || *c == 'E') {
      if (exponent) return false;
      exponent = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

YRKBool_t YRKCompareLabels(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (fold(*a) != fold(*b)) return 0;
  return *a == '\0' && *b == '\0' ? 1 : 0;
}

int YRKStrCmpLabels(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const unsigned char fa = fold(*a);
    const unsigned char fb = fold(*b);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (*a == '\0' && *b == '\0') return 0;
  return *a == '\0' ? -1 : 1;
}

YRKBool_t YRKCheckIfKeyword(const char* text) {
  return allOf(text, [](char c) { return YRKIsLetter(c) || YRKIsDigit(c) || c == '_'; }) ? 1 : 0;
}

YRKBool_t YRKCheckIfID(const char* text) {
  if (text[0] == '-') return 0;
  return allOf(text, [](char c) { return YRKIsLetter(c) || YRKIsDigit(c) || c == '_' || c == '-'; }) ? 1 : 0;
}

YRKBool_t YRKCheckIfGlobalID(const char* text) { return std::strlen(text) <= 8 && YRKCheckIfKeyword(text) ? 1 : 0; }

YRKBool_t YRKCheckIfUnit(const char*) { return 1; }
YRKBool_t YRKCheckIfGlobalUnit(const char* text) { return std::strlen(text) <= 4 ? 1 : 0; }
YRKBool_t YRKCheckIfParamText(const char* text) { return std::strlen(text) <= 65535 ? 1 : 0; }
YRKBool_t YRKCheckIfParamString(const char* text) { return std::strlen(text) <= 40 ? 1 : 0; }

YRKBool_t YRKCheckIfValidChar(char character) {
  if (YRKIsLetter(character) || YRKIsDigit(character)) return 1;
  switch (character) {
    case '%':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case ':':
    case '^':
    case '_':
      return 1;
    default:
      return 0;
  }
}

YRKBool_t YRKContainsSpecial(const char* text) {
  for (const char* c = text; *c != '\0'; ++c)
    if (!YRKCheckIfValidChar(*c)) return 1;
  return 0;
}

YRKBool_t YRKCheckIfOctal(const char* text, unsigned* value) {
  return isOctalForm(text) && readUnsigned(text, 8, value) ? 1 : 0;
}

YRKBool_t YRKCheckIfHex(const char* text, unsigned* value) {
  return text[0] != '\0' && isHexForm(text) && readUnsigned(text, 16, value) ? 1 : 0;
}

YRKBool_t YRKGetPORDecimal(const char* text, unsigned* value) {
  return signedDigits(text, false) && readUnsigned(text, 10, value) ? 1 : 0;
}

YRKBool_t YRKCheckIfUInt(const char* text, unsigned* value) {
  if (YRKCheckIfOctal(text, value)) return 1;
  if (YRKCheckIfHex(text, value)) return 1;
  return YRKGetPORDecimal(text, value);
}

YRKBool_t YRKCheckIfInt(const char* text, int* value) {
  return signedDigits(text, true) && readSigned(text, value) ? 1 : 0;
}

YRKBool_t YRKCheckIfReal(const char* text, double* value) {
  unsigned radixValue = 0;
  if (YRKCheckIfOctal(text, &radixValue) || YRKCheckIfHex(text, &radixValue)) {
    *value = radixValue;
    return 1;
  }
  // Decimal integers are read as doubles too, so that a value beyond 32 bits
  // (a rate in bits per second, say) keeps its size.
  if (!isRealForm(text)) return 0;
  char* end = nullptr;
  double converted = std::strtod(text, &end);
  // A number too large for a double reads as infinite: no value a reader can use.
  if (end == text || std::isinf(converted)) return 0;
  if (converted == 0.0 && signedDigits(text, true)) converted = 0.0;  // "-0" is the integer 0
  *value = converted;
  return 1;
}

YRKBool_t YRKCheckIfUIntInt(const char* text, unsigned* value, int* negative) {
  if (YRKCheckIfUInt(text, value)) {
    *negative = 0;
    return 1;
  }
  int signedValue = 0;
  if (!YRKCheckIfInt(text, &signedValue)) return 0;
  *value = static_cast<unsigned>(signedValue);
  *negative = signedValue < 0 ? 1 : 0;
  return 1;
}

YRKBool_t YRKIsAnyOctal(const char* text) {
  if (text[0] != '0' || !allOf(text, YRKIsDigit)) return 0;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c > '0') return 1;
  return 0;
}

YRKBool_t YRKIsInvalidOctal(const char* text) {
  if (text[0] != '0' || !allOf(text, YRKIsDigit)) return 0;
  return std::strpbrk(text, "89") != nullptr ? 1 : 0;
}

YRKBool_t YRKCheckIfBool(const char* text, int* value) {
  for (const YRKBoolData_t& entry : YRKBoolData) {
    if (YRKCompareLabels(text, entry.label)) {
      *value = entry.value;
      return 1;
    }
  }
  return 0;
}

YRKBool_t YRKCheckIfOctetString(const char* text, int* count) {
  *count = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == ' ' || *c == '\n') continue;
    if (!YRKIsHexDigit(*c)) return 0;
    ++*count;
  }
  return *count <= 512 ? 1 : 0;
}

YRKBool_t YRKGetPOROctal(const char* text, unsigned* value) {
  return allOf(text, YRKIsOctalDigit) && readUnsigned(text, 8, value) ? 1 : 0;
}

YRKBool_t YRKGetPORHex(const char* text, unsigned* value) {
  for (size_t i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == 'x' || c == 'X') {
      if (i != 1 || text[0] != '0') return 0;
    } else if (!YRKIsHexDigit(c)) {
      return 0;
    }
  }
  return readUnsigned(text, 16, value) ? 1 : 0;
}
