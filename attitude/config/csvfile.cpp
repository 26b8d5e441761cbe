#include "attitude/config/csvfile.h"

#include <ostream>

std::string csvfile::cell(const std::string& text, const std::string& separator) {
  const bool plain = (separator.empty() || text.find(separator) == std::string::npos) &&
                     text.find_first_of("\"\r\n") == std::string::npos;
  if (plain) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

csvfile::csvfile(const std::string& filename, const std::string& separator, int precision,
                 qent::WriteReporter report)
    : fileName_(filename), file_(filename, std::move(report)), separator_(separator) {
  file_.stream().precision(precision);
}

csvfile::~csvfile() = default;

void csvfile::beginField() {
  if (!firstField_) file_.stream() << separator_;
  firstField_ = false;
}

csvfile& csvfile::operator<<(const std::string& text) {
  beginField();
  file_.stream() << cell(text, separator_);
  return *this;
}

csvfile& csvfile::operator<<(double value) {
  beginField();
  file_.stream() << value;
  return *this;
}

csvfile& csvfile::operator<<(std::int64_t value) {
  beginField();
  file_.stream() << value;
  return *this;
}

void csvfile::endrow() {
  file_.stream() << '\n';
  file_.flush();
  firstField_ = true;
}

void csvfile::writeLine(const std::string& line) {
  file_.stream() << line;
  endrow();
}

bool csvfile::close() { return file_.commit(); }
