#pragma once

#include <exception>
#include <string>

#include "interface/reporting/MessageInstance.h"
#include "interface/time/AbsTime.h"

class ReportHandler;

// Module-named front of a ReportHandler: every message logged through it
// carries the module name given at construction.
class ReportHelper {
public:
  ReportHelper(const std::string& moduleName, ReportHandler* handler);

  void logDebug(const std::string& text);
  void logDebug(const AbsTime& time, const std::string& text);
  void logInfo(const std::string& text);
  void logInfo(const AbsTime& time, const std::string& text);
  void logWarn(const std::string& text);
  void logWarn(const AbsTime& time, const std::string& text);
  void logError(const std::string& text);
  void logError(const AbsTime& time, const std::string& text);
  void logError(const std::string& text, const std::exception& e);
  void logFatal(const std::string& text);
  void logMsg(MessageInstance::severity_e severity, const std::string& text, const AbsTime& time);
  // A foreign integer severity (attitude-module events) mapped onto the session scale.
  void logMsg(int severity, const std::string& text, const AbsTime& time);

  ReportHandler* log() const { return log_; }
  MessageInstance::ModuleRef moduleHdl() const { return moduleHdl_; }

  static void LOG_ERROR(const std::string& text, const std::string& moduleName, ReportHandler* handler);
  static void LOG_WARN(const std::string& text, const std::string& moduleName, ReportHandler* handler);

private:
  ReportHandler* log_;
  MessageInstance::ModuleRef moduleHdl_;
};
