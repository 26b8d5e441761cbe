#include "fdmath/ExceptionNotFound.h"

#include <ostream>

#include "fdmath/log.h"

ExceptionNotFound::ExceptionNotFound(const std::string& sCaller, const std::string& sElement,
                                     const std::string& sContainer, const std::string& sComment)
    : Exception(sCaller, "") {
  logger::err << "  element " << sElement << " not found in " << sContainer << "." << std::endl;
  writeComment(sComment);
}
