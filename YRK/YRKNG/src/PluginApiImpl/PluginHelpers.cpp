#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/PluginApi/ValueText.h"

namespace yrkng {

// --- logger ------------------------------------------------------------------

int PluginLogger::toIRSeverity(const IPluginLogger::LogLevel_t& level) {
  return level >= LOG_DEBUG && level <= LOG_FATAL ? static_cast<int>(level) + 1 : 0;
}

int PluginLogger::toESPSeverity(const IPluginLogger::LogLevel_t& level) { return toIRSeverity(level); }

// The list hands each message it keeps to the hook as well; the second hand
// over reaches the external loggers also once the list is full.
void PluginLogger::log(IPluginLogger::LogLevel_t level, const std::string& message) {
  const int severity = toIRSeverity(level);
  IRReportErrorString(severity, 0, "%s", message.c_str());
  if (yrkngLogMsg != nullptr) yrkngLogMsg(severity, message.c_str());
}

void PluginLogger::logDebug(const std::string& message) const { log(LOG_DEBUG, message); }
void PluginLogger::logInfo(const std::string& message) const { log(LOG_INFO, message); }
void PluginLogger::logWarning(const std::string& message) const { log(LOG_WARNING, message); }
void PluginLogger::logError(const std::string& message) const { log(LOG_ERROR, message); }
void PluginLogger::logFatal(const std::string& message) const { log(LOG_FATAL, message); }
void PluginLogger::logDebug(const char* message) const {
  if (message) logDebug(std::string(message));
}
void PluginLogger::logInfo(const char* message) const {
  if (message) logInfo(std::string(message));
}
void PluginLogger::logWarning(const char* message) const {
  if (message) logWarning(std::string(message));
}
void PluginLogger::logError(const char* message) const {
  if (message) logError(std::string(message));
}
void PluginLogger::logFatal(const char* message) const {
  if (message) logFatal(std::string(message));
}

// --- dates and settings ------------------------------------------------------

double DateHelper::dateToSeconds(const std::string& date) const {
  const YRKTimeType_t kind = YRK_ABSOLUTE_TIME;
  const YRKTimeFormat_t syntax = YRK_TIME_FORMAT_ITL;
  double seconds = 0.0;
  return YRKConvertDateTime(date.c_str(), &kind, &syntax, &seconds) ? seconds : 0.0;
}

std::string DateHelper::secondsToDate(double seconds) const {
  char text[88] = "";
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, text, seconds);
  return text;
}

std::string YRKSettings::getTimelineBaseDir() const { return InputReaderGetBaseDir(); }

// --- experiment parameters ---------------------------------------------------


ExperimentParameter::ExperimentParameter(const std::string& parameterName, const YRKValue& from)
    : name(parameterName), type(from.getType()) {
  switch (from.getType()) {
    case DT_BOOL: setValue(from.getBool(0)); break;
    case DT_UINT: setValue(static_cast<std::uint32_t>(from.getUInt(0))); break;
    case DT_INT: setValue(static_cast<std::int32_t>(from.getInt(0))); break;
    case DT_DOUBLE: setValue(from.getDouble(0)); break;
    case DT_STRING:
    case DT_ANY: setValue(from.getString()); break;
    default: break;
  }
}

void ExperimentParameter::getValue(double& out) const { out = readFromText<double>(value); }
void ExperimentParameter::getValue(std::uint32_t& out) const { out = readFromText<std::uint32_t>(value); }
void ExperimentParameter::getValue(std::int32_t& out) const { out = readFromText<std::int32_t>(value); }
void ExperimentParameter::getValue(std::string& out) const { out = value; }
void ExperimentParameter::getValue(bool& out) const { out = readFromText<bool>(value); }

// Reals keep every digit: the text is all a plugin gets back.
void ExperimentParameter::setValue(double in) {
  type = DT_DOUBLE;
  value = roundTripText(in);
}
void ExperimentParameter::setValue(std::uint32_t in) {
  type = DT_UINT;
  value = writtenAsText(in);
}
void ExperimentParameter::setValue(std::int32_t in) {
  type = DT_INT;
  value = writtenAsText(in);
}
void ExperimentParameter::setValue(bool in) {
  type = DT_BOOL;
  value = in ? "1" : "0";
}
void ExperimentParameter::setValue(const std::string& in) {
  type = DT_STRING;
  value = in;
}
void ExperimentParameter::setValue(const char* in) { setValue(std::string(in ? in : "")); }

}  // namespace yrkng
