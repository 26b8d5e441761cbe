#include "attitude/config/Logger.h"

#include <iostream>
#include "platform/StandardStreams.h"

namespace logging {

Logger::Logger(std::string loggerName) : name(std::move(loggerName)) {}

void Logger::debug(std::string message) const { log("DEBUG", std::move(message)); }
void Logger::info(std::string message) const { log("INFO", std::move(message)); }
void Logger::warn(std::string message) const { log("WARN", std::move(message)); }
void Logger::error(std::string message) const { log("ERROR", std::move(message)); }
void Logger::error(std::string message, const std::exception& cause) const {
  log("ERROR", message + ", cause:" + cause.what());
}
void Logger::fatal(std::string message) const { log("FATAL", std::move(message)); }

void Logger::log(std::string level, std::string message) const {
  qent::standardOutput() << level << ": " << name << " -> " << message << "\n";
}

}  // namespace logging
