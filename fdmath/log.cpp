#include "fdmath/log.h"

#include <locale>

#include "fdmath/HostServices.h"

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
LoggerTerm info(ext::hostOutput(), "");
LoggerTerm err(ext::hostError(), "");
}  // namespace logger
