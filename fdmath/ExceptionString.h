#pragma once

#include "fdmath/Exception.h"

// A free message; what() returns the message.
class ExceptionString : public Exception {
public:
  ExceptionString(const std::string& sCaller, const std::string& sMessage, const std::string& sComment);
};
