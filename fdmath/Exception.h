#pragma once

#include <exception>
#include <string>
#include <vector>

// Root of the maths library's exceptions. The object keeps only its message;
// the readable trace (the raising function, the offending values and every
// maths function the exception passes through) is written to the error
// logger while the exception is built and while it travels.
class Exception : public std::exception {
public:
  // Stores the message and opens a trace block naming the caller.
  Exception(const std::string& sCaller, const std::string& sMessage);
  ~Exception() override;

  const char* what() const noexcept override;

  // Adds a "... called by" line (with optional argument and comment lines) and
  // rethrows the exception being handled. Call only inside a handler.
  [[noreturn]] void in(const std::string& sCaller, const std::string& sComment) const;
  [[noreturn]] void in(const std::string& sCaller, const std::string& sArgName, const std::string& sArgValue,
                       const std::string& sComment) const;
  [[noreturn]] void in(const std::string& sCaller, const std::vector<std::string>& vArgNames,
                       const std::vector<std::string>& vArgValues, const std::string& sComment) const;
  // Closes the trace block; terminate rethrows, resume returns.
  [[noreturn]] void terminate(const std::string& sCaller) const;
  void resume(const std::string& sCaller) const;

protected:
  // Writes the comment line of a trace block when the comment is not empty.
  static void writeComment(const std::string& sComment);
  // Only for a typed exception whose message is built from its detail values.
  void setMessage(const std::string& sNewMessage);

private:
  static void writeCallerLine(const std::string& sCaller);
  static void writeClosingRule(const std::string& sCaller);

  std::string sMessage;
};
