#include "fdmath/ExceptionOpeningFile.h"

#include <ostream>

#include "fdmath/log.h"

ExceptionOpeningFile::ExceptionOpeningFile(const std::string& sCaller, const std::string& sFilename,
                                           const std::string& sComment)
    : Exception(sCaller, "") {
  logger::err << "  file " << sFilename << " does not exist or cannot be opened." << std::endl;
  writeComment(sComment);
}
