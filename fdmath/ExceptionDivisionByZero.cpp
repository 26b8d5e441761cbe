#include "fdmath/ExceptionDivisionByZero.h"

#include <ostream>

#include "fdmath/log.h"

ExceptionDivisionByZero::ExceptionDivisionByZero(const std::string& sCaller, const std::string& sVarName,
                                                 double minimum, double actual, const std::string& sComment)
    : Exception(sCaller, "") {
  logger::err << "  division by zero." << std::endl;
  logger::err << "  " << sVarName << " is almost zero." << std::endl;
  logger::err << "    * minimum allowed value :  " << minimum << "." << std::endl;
  logger::err << "    * actual value          :  " << actual << ".\n" << std::endl;
  writeComment(sComment);
}
