#pragma once

#include <cstdint>
#include <string>

#include "YRK/YRKNG/src/PluginApi/YRKValue.h"

// The small helper objects the plugin interfaces hand to plugins. Each is an
// abstract class whose order of virtual operations binds plugin libraries:
// never reorder, insert or remove one.

// The plugin parameters of the input timeline (name and value texts).
class IPluginParameters {
 public:
  virtual ~IPluginParameters() = default;
  virtual void addParameter(const std::string& key, const std::string& value) = 0;
  // Throws std::out_of_range("Index out of range") for index >= size().
  virtual void setParameter(std::uint64_t index, const std::string& key, const std::string& value) = 0;
  virtual std::string getKey(std::uint64_t index) const = 0;
  virtual std::string getValue(std::uint64_t index) const = 0;
  virtual std::uint64_t size() const = 0;
  // The value of the first entry with that key, null when there is none.
  virtual const char* findValue(const std::string& key) const = 0;
};

namespace yrkng {

class IPluginLogger {
 public:
  // Plugins name the levels through this class (IPluginLogger::LOG_ERROR);
  // they are the engine's yrkng::LogLevel_t, same names and values, which
  // these names hide inside the class on purpose.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow"
#endif
  enum LogLevel_t { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARNING = 2, LOG_ERROR = 3, LOG_FATAL = 4 };
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

  virtual ~IPluginLogger() = default;
  virtual void logDebug(const char* message) const = 0;
  virtual void logInfo(const char* message) const = 0;
  virtual void logWarning(const char* message) const = 0;
  virtual void logError(const char* message) const = 0;
  virtual void logFatal(const char* message) const = 0;
  virtual void logDebug(const std::string& message) const = 0;
  virtual void logInfo(const std::string& message) const = 0;
  virtual void logWarning(const std::string& message) const = 0;
  virtual void logError(const std::string& message) const = 0;
  virtual void logFatal(const std::string& message) const = 0;
};

// Absolute times (seconds past 2000-01-01T12:00:00) and ITL date texts.
class IDateHelper {
 public:
  virtual ~IDateHelper() = default;
  virtual double dateToSeconds(const std::string& date) const = 0;
  virtual std::string secondsToDate(double seconds) const = 0;
};

class ISettings {
 public:
  virtual ~ISettings() = default;
  virtual std::string getTimelineBaseDir() const = 0;
};

// A timeline entry an experiment plugin inserted.
class IExpTimelineEntry {
 public:
  virtual ~IExpTimelineEntry() = default;
  // The entry's own value of that parameter (it stays the entry's), or null.
  virtual YRKValue* getParameter(const std::string& name) const = 0;
  virtual std::string getInstanceLabel() const = 0;
};

// A named parameter value that an experiment plugin reads and writes as text.
class IExpParam {
 public:
  virtual ~IExpParam() = default;
  virtual std::string getName() const = 0;
  virtual void getValue(double& value) const = 0;
  virtual void getValue(std::uint32_t& value) const = 0;
  virtual void getValue(std::int32_t& value) const = 0;
  virtual void getValue(std::string& value) const = 0;
  virtual void getValue(bool& value) const = 0;
  virtual void setValue(double value) = 0;
  virtual void setValue(std::uint32_t value) = 0;
  virtual void setValue(std::int32_t value) = 0;
  virtual void setValue(const std::string& value) = 0;
  virtual void setValue(const char* value) = 0;
  virtual void setValue(bool value) = 0;
};

}  // namespace yrkng
