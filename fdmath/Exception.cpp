#include "fdmath/Exception.h"

#include <ostream>

#include "fdmath/log.h"

namespace {
const char* const kRule = "\n========================================================================\n";
}

Exception::Exception(const std::string& sCaller, const std::string& sMessage_) : sMessage(sMessage_) {
  logger::err << kRule << std::endl;
  logger::err << "EXCEPTION in " << sCaller << " :" << std::endl;
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return sMessage.c_str(); }

void Exception::setMessage(const std::string& sNewMessage) { sMessage = sNewMessage; }

void Exception::writeComment(const std::string& sComment) {
  if (!sComment.empty()) {
    logger::err << "    (" << sComment << ".)\n" << std::endl;
  }
}

void Exception::writeCallerLine(const std::string& sCaller) {
  logger::err << "... called by " << sCaller << std::endl;
}

void Exception::writeClosingRule(const std::string& sCaller) {
  writeCallerLine(sCaller);
  logger::err << kRule << std::endl;
}

void Exception::in(const std::string& sCaller, const std::string& sComment) const { in(sCaller, "", "", sComment); }

void Exception::in(const std::string& sCaller, const std::string& sArgName, const std::string& sArgValue,
                   const std::string& sComment) const {
  writeCallerLine(sCaller);
  if (!sArgName.empty() && !sArgValue.empty()) {
    logger::err << "  with input argument:" << std::endl;
    logger::err << "    * " << sArgName << " : " << sArgValue << ".\n" << std::endl;
  }
  writeComment(sComment);
  throw;
}

void Exception::in(const std::string& sCaller, const std::vector<std::string>& vArgNames,
                   const std::vector<std::string>& vArgValues, const std::string& sComment) const {
  writeCallerLine(sCaller);
  if (!vArgNames.empty() && !vArgValues.empty()) {
    logger::err << "  with input arguments:" << std::endl;
    for (std::size_t i = 0; i < vArgNames.size() && i < vArgValues.size(); ++i) {
      logger::err << "    * " << vArgNames[i] << " : " << vArgValues[i] << "." << std::endl;
    }
    logger::err << "" << std::endl;
  }
  writeComment(sComment);
  throw;
}

void Exception::terminate(const std::string& sCaller) const {
  writeClosingRule(sCaller);
  throw;
}

void Exception::resume(const std::string& sCaller) const { writeClosingRule(sCaller); }
