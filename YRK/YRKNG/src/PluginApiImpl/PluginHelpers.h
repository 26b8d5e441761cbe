#pragma once

#include <cstdint>
#include <string>

#include "YRK/YRKNG/src/PluginApi/IPluginHelpers.h"

// The engine's helper objects handed to plugins. The logger, date helper and
// settings hold no state; the plugin parameters own copies of their texts.

// A growing array of (key, value) copies; the capacity doubles when full.
class PluginParameters : public IPluginParameters {
 public:
  struct Parameters_t {
    char* key;
    char* value;
  };

  PluginParameters() = default;
  ~PluginParameters() override;
  PluginParameters(const PluginParameters&) = delete;
  PluginParameters& operator=(const PluginParameters&) = delete;

  void addParameter(const std::string& key, const std::string& value) override;
  void setParameter(std::uint64_t index, const std::string& key, const std::string& value) override;
  std::string getKey(std::uint64_t index) const override;
  std::string getValue(std::uint64_t index) const override;
  std::uint64_t size() const override { return count; }
  const char* findValue(const std::string& key) const override;

  // Exactly n entries (n must not be below size()).
  void resize(std::uint64_t n);
  std::uint64_t getCapacity() const { return capacity; }
  // A new list holding the input reader's plugin parameters, in its order.
  static PluginParameters* fromInputReader();

  // Replaces the entry's copies (the old ones are freed).
  static void setKeyValue(Parameters_t& entry, const char* key, const char* value);
  static const char* getKey(const Parameters_t& entry) { return entry.key; }
  static const char* getValue(const Parameters_t& entry) { return entry.value; }

 private:
  const Parameters_t& at(std::uint64_t index) const;

  Parameters_t* entries = nullptr;
  std::uint64_t count = 0;
  std::uint64_t capacity = 0;
};

namespace yrkng {

// Plugin messages go to the input reader's message list and to the engine's
// external log hook.
class PluginLogger : public IPluginLogger {
 public:
  void logDebug(const char* message) const override;
  void logInfo(const char* message) const override;
  void logWarning(const char* message) const override;
  void logError(const char* message) const override;
  void logFatal(const char* message) const override;
  void logDebug(const std::string& message) const override;
  void logInfo(const std::string& message) const override;
  void logWarning(const std::string& message) const override;
  void logError(const std::string& message) const override;
  void logFatal(const std::string& message) const override;

  static void log(IPluginLogger::LogLevel_t level, const std::string& message);
  // The core severity of a level: level + 1 for 0 to 4, else 0.
  static int toIRSeverity(const IPluginLogger::LogLevel_t& level);
  static int toESPSeverity(const IPluginLogger::LogLevel_t& level);
};

// ITL date texts ("1-January-2030_00:00:00") and absolute seconds.
class DateHelper : public IDateHelper {
 public:
  // 0 for a text that is not an ITL date.
  double dateToSeconds(const std::string& date) const override;
  std::string secondsToDate(double seconds) const override;
};

class YRKSettings : public ISettings {
 public:
  std::string getTimelineBaseDir() const override;
};

// A named value kept as text; the numeric forms write and read it through
// standard text streams, reals with round-trip precision.
class ExperimentParameter : public IExpParam {
 public:
  ExperimentParameter() = default;
  explicit ExperimentParameter(const std::string& parameterName) : name(parameterName) {}
  ExperimentParameter(const std::string& parameterName, const YRKValue& value);
  ExperimentParameter(const ExperimentParameter& other) = default;
  ExperimentParameter& operator=(const ExperimentParameter& other) = default;

  std::string getName() const override { return name; }
  void getValue(double& out) const override;
  void getValue(std::uint32_t& out) const override;
  void getValue(std::int32_t& out) const override;
  void getValue(std::string& out) const override;
  void getValue(bool& out) const override;
  void setValue(double in) override;
  void setValue(std::uint32_t in) override;
  void setValue(std::int32_t in) override;
  void setValue(const std::string& in) override;
  void setValue(const char* in) override;
  void setValue(bool in) override;

  DataType_t getType() const { return static_cast<DataType_t>(type); }

 private:
  std::string name;
  std::int32_t type = DT_ANY;
  std::string value;
};

}  // namespace yrkng
