#pragma once

#include "fdmath/Exception.h"
#include "fdmath/ExceptionRangeLines.h"

// A value above its maximum.
template <class T>
class ExceptionTooLarge : public Exception {
public:
  ExceptionTooLarge(const std::string& sCaller, const std::string& sVarName, T maximum, T actual,
                    const std::string& sComment)
      : Exception(sCaller, "") {
    exception_lines::writeOutOfRangeTitle(sVarName);
    exception_lines::writeMaximum(maximum);
    exception_lines::writeActual(actual);
    writeComment(sComment);
  }
};
