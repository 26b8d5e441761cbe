#pragma once

#include "fdmath/Exception.h"
#include "fdmath/ExceptionRangeLines.h"

// A value below its minimum.
template <class T>
class ExceptionTooSmall : public Exception {
public:
  ExceptionTooSmall(const std::string& sCaller, const std::string& sVarName, T minimum, T actual,
                    const std::string& sComment)
      : Exception(sCaller, "") {
    exception_lines::writeOutOfRangeTitle(sVarName);
    exception_lines::writeMinimum(minimum);
    exception_lines::writeActual(actual);
    writeComment(sComment);
  }
};
