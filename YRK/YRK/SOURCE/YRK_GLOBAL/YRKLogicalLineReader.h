#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLineReader.h"

// The one reader of physical lines into logical lines behind the keyword
// files of the engine (configuration and resource files, experiment
// descriptions, timelines, event files). It owns what they must agree on:
// - the line count: every physical line counts once on the counter the reader
//   names (its innermost trace entry), and the rest of a too long line, read
//   next, keeps the line's number; a piece that ends with the line end has no
//   rest, so the lines after a line of exactly 1278 characters keep their
//   numbers;
// - a too long line ("Input line too long") and a line holding a NUL byte
//   ("Input line holds a NUL character", which a C string would take for the
//   end of the line and so cut it silently) are refused as a whole with the
//   logical line they continue, each through the reader's own messages;
// - where each physical line starts in the logical line (`pending.mark`).
// A reader keeps its own comments, continuation marks and hand-over.
class YRKLogicalLineReader {
 public:
  virtual ~YRKLogicalLineReader() = default;
  YRKLogicalLineReader() = default;
  YRKLogicalLineReader(const YRKLogicalLineReader&) = delete;
  YRKLogicalLineReader& operator=(const YRKLogicalLineReader&) = delete;

  // Every line of the stream; a logical line still open at its end is handed
  // over too.
  void read(FILE* stream);

 protected:
  // The counter of physical lines: the line number of the innermost file.
  virtual int& lineCounter() = 0;
  // Reports a refused line as the reader's Error, with its file trace.
  virtual void reportError(const char* text) = 0;
  // A physical line that passed the checks, line end included.
  virtual void take(char* piece) = 0;
  // Hands the pending logical line over and clears it.
  virtual void handOver() = 0;
  // Drops the pending logical line after a refused physical line.
  virtual void drop() { pending.clear(); }
  // The reader stopped reading (too many errors).
  virtual bool stopped() const { return false; }

  // Adds a physical line, its line end trimmed, to the pending logical line
  // (after one blank unless it starts with one) and counts it; true when the
  // logical line is complete, false when it is empty or a final backslash,
  // which is removed, continues it.
  bool join(char* piece);

  YRKLogicalLine pending;

 private:
  void takeLine(YRKLine_t& line);
};
