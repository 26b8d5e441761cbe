#pragma once

#include <cstdio>
#include <string>

// One output line of the ITL writer with the count of characters written on
// it, laid out in columns with continuation lines (" \" and the line end, the
// next line indented to the column).
class OWITLLine {
 public:
  OWITLLine(FILE* file, const char* newLine) : file_(file), newLine_(newLine) {}

  int position() const { return position_; }
  void text(const std::string& text) {
    std::fputs(text.c_str(), file_);
    position_ += static_cast<int>(text.size());
  }
  void end() {
    std::fputs(newLine_, file_);
    position_ = 0;
  }
  // The continuation mark alone (the line end follows later).
  void mark() { text(" \\"); }
  // A continuation and the next line indented to the column.
  void continueAt(int column) {
    std::fprintf(file_, " \\%s", newLine_);
    position_ = 0;
    spacesTo(column);
  }
  void spacesTo(int column) {
    if (position_ < column) text(std::string(static_cast<size_t>(column - position_), ' '));
  }
  // Spaces up to the column, or one space when the line is already there.
  void fill(int column) {
    if (position_ < column)
      spacesTo(column);
    else
      text(" ");
  }
  // To the column, on a continuation line when fewer than three places are left.
  void placeAt(int column) {
    if (position_ + 3 > column)
      continueAt(column);
    else
      spacesTo(column);
  }
  // To the column, or past it: a continuation (when allowed) or the separator.
  void advance(int column, bool continuation, const char* separator) {
    const int length = static_cast<int>(std::string(separator).size());
    if (position_ + length > column) {
      if (continuation)
        continueAt(column);
      else
        text(separator);
    } else {
      spacesTo(column);
    }
  }

 private:
  FILE* file_;
  const char* newLine_;
  int position_ = 0;
};
