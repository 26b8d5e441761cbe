#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"

#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

bool YRKReadLine(FILE* stream, YRKLine_t* line) {
  // The library's line read stops where this one does (after a line end, or
  // at a full buffer) but tells only where its text ends, which a NUL byte
  // read hides. The buffer is filled with line ends first, so the NUL it puts
  // after the piece is the last NUL of the buffer.
  char* text = line->text;
  std::memset(text, '\n', YRK_LINE_BUFFER_SIZE);
  if (std::fgets(text, YRK_LINE_BUFFER_SIZE, stream) == nullptr) {
    text[0] = '\0';
    line->length = 0;
    return false;
  }
  size_t n = std::strlen(text);
  // A piece ends with its line end or fills the buffer; any other end is the
  // end of the file or a NUL byte read.
  const bool whole = n == YRK_LINE_BUFFER_SIZE - 1 || (n > 0 && text[n - 1] == '\n');
  if (!whole) {
    // The terminator is the last NUL: only line ends lie behind it.
    size_t end = YRK_LINE_BUFFER_SIZE - 1;
    while (text[end] != '\0') --end;
    n = end;
  }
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
