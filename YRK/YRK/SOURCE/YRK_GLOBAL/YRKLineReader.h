#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The engine's text inputs (configuration, resource and periods files, the
// units file, the MDB tables, the content checks) are read in pieces of at most
// 1279 characters: a line with its line end, or the first 1279 characters of a
// longer line, the next read going on with the same line. One reader serves
// them all so that they agree on what a too long line is and all see NUL bytes,
// which a C string would take for the end of the line.

#define YRK_LINE_BUFFER_SIZE 1280

typedef struct {
  char text[YRK_LINE_BUFFER_SIZE];  // the piece, terminated after its last character
  size_t length;                    // characters read, NUL bytes included
} YRKLine_t;

// Reads the next piece; false at the end of the file, when nothing was read.
bool YRKReadLine(FILE* stream, YRKLine_t* line);
// The piece filled the buffer: the line is longer than the readers accept.
bool YRKLineIsFull(const YRKLine_t* line);
// The piece holds a NUL byte.
bool YRKLineHoldsNul(const YRKLine_t* line);
// Removes trailing blanks, tabs, carriage returns and line feeds in place.
void YRKTrimLineEnd(char* text);

// A logical line assembled from physical lines: its text, and for each
// physical line its number and the offset at which it starts in the text (the
// line analysers map positions back to physical lines with them).
struct YRKLogicalLine {
  std::string text;
  std::vector<int> lineNumbers;
  std::vector<int> offsets;
  int nrOfPhysicalLines = 0;
  bool quoted = false;  // a double-quoted string is open at the end of the text

  void clear() {
    text.clear();
    nrOfPhysicalLines = 0;
    quoted = false;
  }
  // Records where the next physical line starts.
  void mark(int lineNumber) {
    const size_t index = static_cast<size_t>(nrOfPhysicalLines);
    if (lineNumbers.size() <= index) {
      lineNumbers.resize(index + 1);
      offsets.resize(index + 1);
    }
    lineNumbers[index] = lineNumber;
    offsets[index] = static_cast<int>(text.size());
  }
};

// Walks the characters of a logical line forwards and names the physical line
// of each: the last one whose offset is not past the position (the first when
// none is).
class YRKLineCursor {
 public:
  YRKLineCursor(int nrOfLines, const int* lineNumbers, const int* offsets)
      : nrOfLines_(nrOfLines), lineNumbers_(lineNumbers), offsets_(offsets) {}
  // Positions must not decrease from one call to the next.
  int lineOf(size_t position) {
    if (nrOfLines_ <= 0) return 0;
    while (cursor_ + 1 < nrOfLines_ && offsets_[cursor_ + 1] <= static_cast<int>(position)) ++cursor_;
    return lineNumbers_[cursor_];
  }

 private:
  int nrOfLines_;
  const int* lineNumbers_;
  const int* offsets_;
  int cursor_ = 0;
};

// Version-control revisions in comments: the revision keyword of the comment
// line that directly follows a line with a log tag, kept once per file.
struct YRKRevisionTracker {
  bool previousHadLogTag = false;

  // A comment line: `revision` (40 characters) takes its revision when
  // `found` is still 0, which then becomes 1.
  void comment(const char* text, int* found, char* revision);
  // Any other line.
  void other() { previousHadLogTag = false; }
};

// The first "#" of a piece that stands outside double quotes, or null. The
// quote state carries over between the pieces of one logical line.
char* YRKFindComment(char* piece, bool& quoted);
