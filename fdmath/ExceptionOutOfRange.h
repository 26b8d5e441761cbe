#pragma once

#include "fdmath/Exception.h"
#include "fdmath/ExceptionRangeLines.h"

// A value outside [minimum, maximum].
template <class T>
class ExceptionOutOfRange : public Exception {
public:
  ExceptionOutOfRange(const std::string& sCaller, const std::string& sVarName, T minimum, T maximum, T actual,
                      const std::string& sComment)
      : Exception(sCaller, "") {
    exception_lines::writeOutOfRangeTitle(sVarName);
    exception_lines::writeMinimum(minimum);
    exception_lines::writeMaximum(maximum);
    exception_lines::writeActual(actual);
    writeComment(sComment);
  }
};
