#include "fdmath/ExceptionStringVector.h"

#include <ostream>

#include "fdmath/log.h"

ExceptionStringVector::ExceptionStringVector(const std::string& sCaller, const std::string& message,
                                             const std::vector<std::string>& vNames,
                                             const std::vector<std::string>& vValues, const std::string& sComment)
    : Exception(sCaller, "") {
  logger::err << "  " << message << "." << std::endl;
  for (std::size_t i = 0; i < vNames.size() && i < vValues.size(); ++i) {
    logger::err << "    * " << vNames[i] << " : " << vValues[i] << "." << std::endl;
  }
  logger::err << "" << std::endl;
  writeComment(sComment);
}
