#include "fdmath/ExceptionStringStream.h"

#include <ostream>

#include "fdmath/log.h"

ExceptionStringStream::ExceptionStringStream(const std::string& sCaller, const std::ostringstream& report)
    : Exception(sCaller, "") {
  logger::err << report.str() << std::flush;
}
