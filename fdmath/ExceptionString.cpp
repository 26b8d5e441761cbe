#include "fdmath/ExceptionString.h"

#include <ostream>

#include "fdmath/log.h"

ExceptionString::ExceptionString(const std::string& sCaller, const std::string& message, const std::string& sComment)
    : Exception(sCaller, message) {
  logger::err << "  " << message << ".\n" << std::endl;
  writeComment(sComment);
}
