#pragma once

#include <ostream>
#include <string>

#include "fdmath/log.h"

// Detail lines shared by the range exceptions (out of range, too small, too large).
namespace exception_lines {

inline void writeOutOfRangeTitle(const std::string& sVarName) {
  logger::err << "  " << sVarName << " is out of range." << std::endl;
}

template <class T>
void writeMinimum(const T& minimum) {
  logger::err << "    * minimum expected value : " << minimum << "." << std::endl;
}

template <class T>
void writeMaximum(const T& maximum) {
  logger::err << "    * maximum expected value : " << maximum << "." << std::endl;
}

template <class T>
void writeActual(const T& actual) {
  logger::err << "    * actual value           : " << actual << ".\n" << std::endl;
}

}  // namespace exception_lines
