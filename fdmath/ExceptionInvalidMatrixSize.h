#pragma once

#include "fdmath/Exception.h"

class Matrix;

// A matrix whose shape differs from the expected one.
class ExceptionInvalidMatrixSize : public Exception {
public:
  ExceptionInvalidMatrixSize(const std::string& sCaller, const std::string& sVarName, unsigned int rows,
                             unsigned int cols, const Matrix& value, const std::string& sComment);
};
