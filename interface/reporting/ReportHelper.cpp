#include "interface/reporting/ReportHelper.h"

#include "interface/reporting/ReportHandler.h"

namespace {
const AbsTime& noTime() {
  static const AbsTime zero(0.0);
  return zero;
}
}  // namespace

ReportHelper::ReportHelper(const std::string& moduleName, ReportHandler* handler)
    : log_(handler), moduleHdl_(handler->registerModule(moduleName)) {}

void ReportHelper::logMsg(MessageInstance::severity_e severity, const std::string& text, const AbsTime& time) {
  MessageInstance record;
  record.setModule(moduleHdl_);
  record.setMessage(time, severity, text);
  log_->reportMessage(record);
}

void ReportHelper::logMsg(int severity, const std::string& text, const AbsTime& time) {
  MessageInstance::severity_e mapped = MessageInstance::FATAL;
  if (severity <= 0) {
    mapped = MessageInstance::NONE;
  } else if (severity <= 2) {
    mapped = MessageInstance::INFO;
  } else if (severity == 3) {
    mapped = MessageInstance::WARNING;
  } else if (severity == 4) {
    mapped = MessageInstance::ERROR;
  }
  logMsg(mapped, text, time);
}

void ReportHelper::logDebug(const std::string& text) { logMsg(MessageInstance::DEBUG, text, noTime()); }
void ReportHelper::logDebug(const AbsTime& time, const std::string& text) { logMsg(MessageInstance::DEBUG, text, time); }
void ReportHelper::logInfo(const std::string& text) { logMsg(MessageInstance::INFO, text, noTime()); }
void ReportHelper::logInfo(const AbsTime& time, const std::string& text) { logMsg(MessageInstance::INFO, text, time); }
void ReportHelper::logWarn(const std::string& text) { logMsg(MessageInstance::WARNING, text, noTime()); }
void ReportHelper::logWarn(const AbsTime& time, const std::string& text) { logMsg(MessageInstance::WARNING, text, time); }
void ReportHelper::logError(const std::string& text) { logMsg(MessageInstance::ERROR, text, noTime()); }
void ReportHelper::logError(const AbsTime& time, const std::string& text) { logMsg(MessageInstance::ERROR, text, time); }
void ReportHelper::logError(const std::string& text, const std::exception& e) {
  logMsg(MessageInstance::ERROR, text + ", cause:" + e.what(), noTime());
}
void ReportHelper::logFatal(const std::string& text) { logMsg(MessageInstance::FATAL, text, noTime()); }

void ReportHelper::LOG_ERROR(const std::string& text, const std::string& moduleName, ReportHandler* handler) {
  ReportHelper(moduleName, handler).logError(text);
}

void ReportHelper::LOG_WARN(const std::string& text, const std::string& moduleName, ReportHandler* handler) {
  ReportHelper(moduleName, handler).logWarn(text);
}
