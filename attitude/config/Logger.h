#pragma once

#include <exception>
#include <string>

namespace logging {

// Logging interface of the attitude configuration reader.
class ILogger {
public:
  virtual ~ILogger() {}
  virtual void debug(std::string message) const = 0;
  virtual void info(std::string message) const = 0;
  virtual void warn(std::string message) const = 0;
  virtual void error(std::string message) const = 0;
  virtual void error(std::string message, const std::exception& cause) const = 0;
  virtual void fatal(std::string message) const = 0;
  virtual void log(std::string level, std::string message) const = 0;
};

// Writes "LEVEL: name -> message" lines to standard output. Every operation goes
// through `log`, so a subclass that replaces it receives every message.
class Logger : public ILogger {
public:
  explicit Logger(std::string loggerName);

  void debug(std::string message) const override;
  void info(std::string message) const override;
  void warn(std::string message) const override;
  void error(std::string message) const override;
  void error(std::string message, const std::exception& cause) const override;
  void fatal(std::string message) const override;
  void log(std::string level, std::string message) const override;

private:
  std::string name;
};

}  // namespace logging
