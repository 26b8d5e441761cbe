#pragma once

#include "fdmath/Exception.h"

// A file that does not exist or cannot be opened.
class ExceptionOpeningFile : public Exception {
public:
  ExceptionOpeningFile(const std::string& sCaller, const std::string& sFilename, const std::string& sComment);
};
