#include "interface/reporting/MessageInstance.h"

MessageInstance::MessageInstance() { reset(); }

MessageInstance::MessageInstance(ModuleRef module) : hasModule_(true), module_(module) { reset(); }

MessageInstance::MessageInstance(const AbsTime& time, severity_e severity, const std::string& text)
    : time_(time), severity_(severity), text_(text) {}

void MessageInstance::reset() {
  time_ = AbsTime(0.0);
  severity_ = NONE;
  text_.clear();
}

void MessageInstance::setMessage(const AbsTime& time, const severity_e& severity, const std::string& text) {
  time_ = time;
  severity_ = severity;
  text_ = text;
}

void MessageInstance::setDebugMessage(const AbsTime& time, const std::string& text) { setMessage(time, DEBUG, text); }
void MessageInstance::setInfoMessage(const AbsTime& time, const std::string& text) { setMessage(time, INFO, text); }
void MessageInstance::setWarningMessage(const AbsTime& time, const std::string& text) {
  setMessage(time, WARNING, text);
}
void MessageInstance::setErrorMessage(const AbsTime& time, const std::string& text) { setMessage(time, ERROR, text); }

void MessageInstance::setModule(ModuleRef module) {
  module_ = module;
  hasModule_ = true;
}

MessageInstance::severity_e MessageInstance::fromAttitudeSeverity(int severity) {
  if (severity <= 0 || severity >= static_cast<int>(NONE)) return NONE;
  return static_cast<severity_e>(severity);
}
