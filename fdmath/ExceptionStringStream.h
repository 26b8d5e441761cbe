#pragma once

#include <sstream>

#include "fdmath/Exception.h"

// A report prepared by the raiser, written unchanged.
class ExceptionStringStream : public Exception {
public:
  ExceptionStringStream(const std::string& sCaller, const std::ostringstream& report);
};
