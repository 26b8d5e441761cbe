#include "fdmath/log.h"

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

namespace logger {
LoggerTerm info(qent::standardOutput(), "");
LoggerTerm err(qent::standardError(), "");
}  // namespace logger
