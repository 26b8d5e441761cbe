#pragma once

#include <ostream>

#include "fdmath/Exception.h"
#include "fdmath/SequenceOutput.h"
#include "fdmath/log.h"

// A text or list shorter than its minimum size.
template <class T>
class ExceptionTooSmallSize : public Exception {
public:
  ExceptionTooSmallSize(const std::string& sCaller, const std::string& sVarName, unsigned int minimumSize,
                        const T& value, const std::string& sComment)
      : Exception(sCaller, "") {
    logger::err << "  size of variable " << sVarName << " is too small." << std::endl;
    logger::err << "    * minimum allowed size : " << minimumSize << "." << std::endl;
    logger::err << "    * " << sVarName << ".size() : " << value.size() << "." << std::endl;
    logger::err << "    * " << sVarName << " : " << value << ".\n" << std::endl;
    writeComment(sComment);
  }
};
