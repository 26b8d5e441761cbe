#include "fdmath/ExceptionUnequalMatrixSize.h"

#include <ostream>

#include "fdmath/Matrix.h"
#include "fdmath/log.h"

ExceptionUnequalMatrixSize::ExceptionUnequalMatrixSize(const std::string& sCaller, const std::string& sName1,
                                                       const Matrix& m1, const std::string& sName2,
                                                       const Matrix& m2, const std::string& sComment)
    : Exception(sCaller, "") {
  logger::err << "  the following two Matrix objects have different size, but equal size is expected."
              << std::endl;
  logger::err << "    * " << sName1 << ".nrows() : " << m1.nrows() << "." << std::endl;
  logger::err << "    * " << sName2 << ".nrows() : " << m2.nrows() << "." << std::endl;
  logger::err << "    * " << sName1 << ".ncols() : " << m1.ncols() << "." << std::endl;
  logger::err << "    * " << sName2 << ".ncols() : " << m2.ncols() << ".\n" << std::endl;
  logger::err << "    * " << sName1 << " : " << m1 << "." << std::endl;
  logger::err << "    * " << sName2 << " : " << m2 << ".\n" << std::endl;
  writeComment(sComment);
}
