#pragma once

#include <ostream>

#include "fdmath/Exception.h"
#include "fdmath/log.h"

// Two values expected in increasing order.
template <class T>
class ExceptionBadOrder : public Exception {
public:
  ExceptionBadOrder(const std::string& sCaller, const std::string& sName1, const std::string& sName2, T value1,
                    T value2, const std::string& sComment)
      : Exception(sCaller, "") {
    logger::err << "  " << sName1 << " should be smaller than " << sName2 << std::endl;
    logger::err << "  However, the values are: " << std::endl;
    logger::err << "     * " << sName1 << " = " << value1 << std::endl;
    logger::err << "     * " << sName2 << " = " << value2 << std::endl << std::endl;
    if (!sComment.empty()) {
      logger::err << "    (" << sComment << ".)" << std::endl << std::endl;
    }
  }
};
