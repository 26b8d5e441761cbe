/*
 * Tells whether a text can stand between double quotes; null can.
 */
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKQuotedText.h"

#include <cstring>

YRKBool_t YRKCanBeQuoted(const char* text) {
  if (text == nullptr) return 1;
  return std::strpbrk(text, "\"\r\n") == nullptr ? 1 : 0;
}
