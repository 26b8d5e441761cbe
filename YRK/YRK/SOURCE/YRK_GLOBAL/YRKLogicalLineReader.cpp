#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogicalLineReader.h"

void YRKLogicalLineReader::read(FILE* stream) {
  YRKLine_t line;
  while (!stopped() && YRKReadLine(stream, &line)) takeLine(line);
  if (!stopped() && !pending.text.empty()) handOver();
}

bool YRKLogicalLineReader::join(char* piece) {
  YRKTrimLineEnd(piece);
  if (piece[0] != '\0') {
    if (!pending.text.empty() && piece[0] != ' ' && piece[0] != '\t') pending.text += ' ';
    pending.text += piece;
  }
  if (pending.text.empty()) return false;
  ++pending.nrOfPhysicalLines;
  if (pending.text.back() != '\\') return true;
  pending.text.pop_back();
  return false;
}

void YRKLogicalLineReader::takeLine(YRKLine_t& line) {
  int& number = lineCounter();
  ++number;
  pending.mark(number);
  if (YRKLineIsFull(&line)) {
    reportError("Input line too long");
    drop();
    // The rest of the physical line, read next, keeps its number.
    if (line.text[line.length - 1] != '\n') --number;
    return;
  }
  if (YRKLineHoldsNul(&line)) {
    reportError("Input line holds a NUL character");
    drop();
    return;
  }
  take(line.text);
}
