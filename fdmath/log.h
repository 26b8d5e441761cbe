#pragma once

#include <fstream>
#include <ostream>
#include <string>

// A logger on a terminal stream. Only the first insertion of a statement goes
// through the logger (it returns the stream itself), so the prefix is written
// once per statement.
class LoggerTerm {
public:
  LoggerTerm(std::ostream& outstr, const std::string& sPrefix);

  template <class T>
  std::ostream& operator<<(const T& value) {
    outstr << sPrefix << value << std::flush;
    return outstr;
  }

private:
  std::ostream& outstr;
  std::string sPrefix;
};

// A logger on a file, which nothing creates: it keeps the file's name and
// the prefix, its stream is never opened, and it writes nothing. The library
// writes its files through the output layer (outputfile/), whole or not at
// all; a stream of its own opened by name would bypass that.
class LoggerFile {
public:
  LoggerFile(const std::string& sFilename, const std::string& sPrefix);
  ~LoggerFile();
  LoggerFile(const LoggerFile&) = delete;
  LoggerFile& operator=(const LoggerFile&) = delete;

private:
  std::string sFilename;
  std::ofstream outfile;
  std::string sPrefix;
};

namespace logger {
extern LoggerTerm info;  // standard output
extern LoggerTerm err;   // standard error: every text of the maths error trace
}  // namespace logger
