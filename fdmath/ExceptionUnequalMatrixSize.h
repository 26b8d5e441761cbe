#pragma once

#include "fdmath/Exception.h"

class Matrix;

// Two matrices expected to have the same shape.
class ExceptionUnequalMatrixSize : public Exception {
public:
  ExceptionUnequalMatrixSize(const std::string& sCaller, const std::string& sName1, const Matrix& m1,
                             const std::string& sName2, const Matrix& m2, const std::string& sComment);
};
