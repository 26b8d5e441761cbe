#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace yrk_test {

// Registers a message logger that formats its arguments like printf and keeps
// each line, and an error logger that counts its calls, so that a Fatal report
// returns to the test instead of ending the process.
// An Error line that ends with its own place, " (in file NAME at line N)", is
// kept without it when the trace line that follows names exactly that place:
// tests of the texts read the text as the reader wrote it and the place through
// the trace line (MessageBufferTest checks the place in the text itself).
// A finding of the description reader's consistency check is kept without the
// place of the record it names, "(mode ON in file NAME at line N)", which
// CheckPlacesTest checks.
class LoggerCapture {
 public:
  LoggerCapture();
  ~LoggerCapture();
  LoggerCapture(const LoggerCapture&) = delete;
  LoggerCapture& operator=(const LoggerCapture&) = delete;

  const std::vector<std::string>& lines() const;
  int fatalExits() const;
  void clear();
  bool contains(const std::string& text) const;
  // The lines from the first one holding `text` on, `count` of them, leaving
  // out the base-directory lines of the file traces.
  std::vector<std::string> linesFrom(const std::string& text, size_t count) const;
  // Every captured line, each ended by a line feed (for failure messages).
  std::string text() const;
};

}  // namespace yrk_test
