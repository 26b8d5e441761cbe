#pragma once

#include <cstdint>
#include <string>

#include "outputfile/OutputFile.h"

// A CSV file written row by row: fields are joined by the separator, a row
// ends with a line feed and a flush. Texts that hold the separator, a quote or
// a line end are quoted; numbers use the stream's general notation with the
// given significant digits (as printf's %.12g for 12). The file is written
// under a temporary name and replaces an old one only when `close` finds it
// complete (qent::OutputFile): a file that cannot be created or written is
// reported once through the reporter, takes nothing more, and the old file
// stays. Nothing throws.
class csvfile {
public:
  csvfile(const std::string& filename, const std::string& separator, int precision, qent::WriteReporter report = {});
  // A file not closed is dropped: the old one stays.
  virtual ~csvfile();
  csvfile(const csvfile&) = delete;
  csvfile& operator=(const csvfile&) = delete;

  csvfile& operator<<(const std::string& text);
  csvfile& operator<<(const char* text) { return *this << std::string(text); }
  csvfile& operator<<(double value);
  csvfile& operator<<(std::int64_t value);
  csvfile& operator<<(int value) { return *this << static_cast<std::int64_t>(value); }
  // Ends the row: line feed and flush.
  void endrow();
  // A whole line written as given (the "#" lines of a header), then ended.
  void writeLine(const std::string& line);
  // Puts the file in place; false when any write failed (reported).
  bool close();
  // No failure so far.
  bool good() const { return file_.good(); }

  const std::string& fileName() const { return fileName_; }

  // The text as one cell of a CSV row: unchanged unless it holds the separator,
  // a double quote or a line end, in which case it is quoted with its quotes
  // doubled, so a name with a comma does not shift the columns.
  static std::string cell(const std::string& text, const std::string& separator);

private:
  // Writes the separator before every field but the first of a row.
  void beginField();

  std::string fileName_;
  qent::OutputFile file_;
  bool firstField_ = true;
  std::string separator_;
};
