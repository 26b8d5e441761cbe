#include "fdmath/ExceptionInvalidMatrixSize.h"

#include <ostream>

#include "fdmath/Matrix.h"
#include "fdmath/log.h"

ExceptionInvalidMatrixSize::ExceptionInvalidMatrixSize(const std::string& sCaller, const std::string& sVarName,
                                                       unsigned int rows, unsigned int cols, const Matrix& value,
                                                       const std::string& sComment)
    : Exception(sCaller, "") {
  logger::err << "  unexpected size of Matrix variable " << sVarName << "." << std::endl;
  logger::err << "    * expected number of rows : " << rows << "." << std::endl;
  logger::err << "    * expected number of cols : " << cols << "." << std::endl;
  logger::err << "    * actual number of rows   : " << value.nrows() << "." << std::endl;
  logger::err << "    * actual number of cols   : " << value.ncols() << "." << std::endl;
  logger::err << "    * " << sVarName << " : " << std::endl;
  logger::err << value << ".\n" << std::endl;
  writeComment(sComment);
}
