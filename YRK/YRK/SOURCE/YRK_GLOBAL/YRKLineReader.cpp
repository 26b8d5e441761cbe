#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"

#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

bool YRKReadLine(FILE* stream, YRKLine_t* line) {
  size_t n = 0;
  int c = 0;
  // A stream is read by one reader at a time: the unlocked read spares a lock
  // per character.
  while (n < YRK_LINE_BUFFER_SIZE - 1 && (c = getc_unlocked(stream)) != EOF) {
    line->text[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line->text[n] = '\0';
  line->length = n;
  return n > 0;
}

bool YRKLineIsFull(const YRKLine_t* line) { return line->length >= YRK_LINE_BUFFER_SIZE - 1; }

bool YRKLineHoldsNul(const YRKLine_t* line) { return std::memchr(line->text, '\0', line->length) != nullptr; }

void YRKTrimLineEnd(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && std::strchr(" \t\r\n", text[n - 1]) != nullptr) text[--n] = '\0';
}

char* YRKFindComment(char* piece, bool& quoted) {
  for (char* c = piece; *c != '\0'; ++c) {
    if (*c == '"') quoted = !quoted;
    if (*c == '#' && !quoted) return c;
  }
  return nullptr;
}

void YRKRevisionTracker::comment(const char* text, int* found, char* revision) {
  char candidate[YRK_LABEL_SIZE];
  if (previousHadLogTag && found != nullptr && *found == 0 && YRKGetCVSRevision(text, candidate)) {
    YRKSafeStrCopy(revision, YRK_LABEL_SIZE, candidate);
    *found = 1;
  }
  previousHadLogTag = YRKCheckIfCVSLogTag(text) != 0;
}
