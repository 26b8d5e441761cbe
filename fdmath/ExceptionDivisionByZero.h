#pragma once

#include "fdmath/Exception.h"

// A divisor or norm too close to zero.
class ExceptionDivisionByZero : public Exception {
public:
  ExceptionDivisionByZero(const std::string& sCaller, const std::string& sVarName, double minimum, double actual,
                          const std::string& sComment);
};
