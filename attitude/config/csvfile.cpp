#include "attitude/config/csvfile.h"


namespace {

// Runs a write on the stream; a stream failure comes out naming the file.
template <typename Write>
void guardedWrite(const std::string& fileName, Write write) {
  try {
    write();
  } catch (const std::ios_base::failure&) {
    throw std::ios_base::failure("Error writing the CSV file: " + fileName);
  }
}

}  // namespace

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

csvfile::csvfile(const std::string& filename, const std::string& separator, int precision)
    : fileName_(filename), separator_(separator) {
  stream_.exceptions(std::ios::failbit | std::ios::badbit);
  stream_.precision(precision);
  try {
    stream_.open(filename, std::ios::out | std::ios::trunc);
  } catch (const std::ios_base::failure&) {
    throw std::ios_base::failure("Cannot open the CSV file for writing: " + filename);
  }
}

csvfile::~csvfile() {
  try {
    if (stream_.is_open()) {
      stream_.flush();
      stream_.close();
    }
  } catch (...) {
    // A file that cannot be flushed at the end has already reported its write failure.
  }
}

void csvfile::beginField() {
  if (!firstField_) stream_ << separator_;
  firstField_ = false;
}

csvfile& csvfile::operator<<(const std::string& text) {
  guardedWrite(fileName_, [&] {
    beginField();
    stream_ << cell(text, separator_);
  });
  return *this;
}

csvfile& csvfile::operator<<(double value) {
  guardedWrite(fileName_, [&] {
    beginField();
    stream_ << value;
  });
  return *this;
}

csvfile& csvfile::operator<<(std::int64_t value) {
  guardedWrite(fileName_, [&] {
    beginField();
    stream_ << value;
  });
  return *this;
}

void csvfile::endrow() {
  guardedWrite(fileName_, [&] {
    stream_ << '\n';
    stream_.flush();
  });
  firstField_ = true;
}

void csvfile::writeLine(const std::string& line) {
  guardedWrite(fileName_, [&] { stream_ << line; });
  endrow();
}
