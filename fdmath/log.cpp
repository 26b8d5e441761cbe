#include "fdmath/log.h"
#include "platform/Utf8Paths.h"

#include <iostream>
#include <locale>

#include "platform/StandardStreams.h"

LoggerTerm::LoggerTerm(std::ostream& outstr_, const std::string& sPrefix_) : outstr(outstr_), sPrefix(sPrefix_) {}

LoggerFile::LoggerFile(const std::string& sFilename_, const std::string& sPrefix_)
    : sFilename(sFilename_), sPrefix(sPrefix_) {
  outfile.imbue(std::locale::classic());
}

LoggerFile::~LoggerFile() {
  if (outfile.is_open()) {
    outfile.close();
  }
}

void LoggerFile::openIfClosed() {
  if (!outfile.is_open()) {
    outfile.open(qent::platform::pathFromUtf8(sFilename), std::ios::out | std::ios::app);
  }
}

namespace logger {
LoggerTerm info(qent::standardOutput(), "");
LoggerTerm err(qent::standardError(), "");
}  // namespace logger
