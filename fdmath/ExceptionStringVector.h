#pragma once

#include <vector>

#include "fdmath/Exception.h"

// A message with a list of named values.
class ExceptionStringVector : public Exception {
public:
  ExceptionStringVector(const std::string& sCaller, const std::string& sMessage,
                        const std::vector<std::string>& vNames, const std::vector<std::string>& vValues,
                        const std::string& sComment);
};
