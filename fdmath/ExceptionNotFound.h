#pragma once

#include "fdmath/Exception.h"

// An element missing from a named container.
class ExceptionNotFound : public Exception {
public:
  ExceptionNotFound(const std::string& sCaller, const std::string& sElement, const std::string& sContainer,
                    const std::string& sComment);
};
