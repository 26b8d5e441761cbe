#pragma once

#include <ostream>

#include "fdmath/Exception.h"
#include "fdmath/SequenceOutput.h"
#include "fdmath/log.h"

// Two objects expected to have the same size.
template <class T1, class T2>
class ExceptionUnequalSize : public Exception {
public:
  ExceptionUnequalSize(const std::string& sCaller, const std::string& sName1, const T1& value1,
                       const std::string& sName2, const T2& value2, const std::string& sComment)
      : Exception(sCaller, "") {
    logger::err << "  the following two variables have different size, but equal size is expected." << std::endl;
    logger::err << "    * " << sName1 << ".size() : " << value1.size() << "." << std::endl;
    logger::err << "    * " << sName2 << ".size() : " << value2.size() << ".\n" << std::endl;
    logger::err << "    * " << sName1 << " : " << value1 << "." << std::endl;
    logger::err << "    * " << sName2 << " : " << value2 << ".\n" << std::endl;
    writeComment(sComment);
  }
};
