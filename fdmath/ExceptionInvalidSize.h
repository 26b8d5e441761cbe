#pragma once

#include <ostream>

#include "fdmath/Exception.h"
#include "fdmath/SequenceOutput.h"
#include "fdmath/log.h"

// An object (list or Vector) whose size differs from the allowed one.
template <class T>
class ExceptionInvalidSize : public Exception {
public:
  ExceptionInvalidSize(const std::string& sCaller, const std::string& sVarName, unsigned int allowedSize,
                       const T& value, const std::string& sComment)
      : Exception(sCaller, "") {
    logger::err << "  unexpected size of variable " << sVarName << "." << std::endl;
    logger::err << "    * allowed size : " << allowedSize << "." << std::endl;
    logger::err << "    * " << sVarName << ".size() : " << value.size() << "." << std::endl;
    logger::err << "    * " << sVarName << " : " << value << ".\n" << std::endl;
    writeComment(sComment);
  }
};
