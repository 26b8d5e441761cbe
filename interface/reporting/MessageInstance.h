#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "interface/time/AbsTime.h"

namespace sims::MessageDefinitions {
struct Message_s;
}

// One log record of the session: time, severity, module and text.
class MessageInstance {
public:
  enum severity_e : std::uint32_t { OK = 0, DEBUG = 1, INFO = 2, WARNING = 3, ERROR = 4, FATAL = 5, NONE = 6 };

  struct module_s {
    bool registered = true;
  };
  // Entries of a handler's module registry; iterators of a std::map stay valid
  // while the entry lives.
  using ModuleRegistry = std::map<std::string, module_s>;
  using ModuleRef = ModuleRegistry::iterator;

  MessageInstance();
  explicit MessageInstance(ModuleRef module);
  MessageInstance(const AbsTime& time, severity_e severity, const std::string& text);
  // A buffered message of the attitude module, its source position folded
  // into the text; it has no module yet.
  explicit MessageInstance(const sims::MessageDefinitions::Message_s* message);

  void reset();
  void setMessage(const AbsTime& time, const severity_e& severity, const std::string& text);
  void setDebugMessage(const AbsTime& time, const std::string& text);
  void setInfoMessage(const AbsTime& time, const std::string& text);
  void setWarningMessage(const AbsTime& time, const std::string& text);
  void setErrorMessage(const AbsTime& time, const std::string& text);

  void setTime(const AbsTime& time) { time_ = time; }
  AbsTime getTime() const { return time_; }
  void setSeverity(severity_e severity) { severity_ = severity; }
  severity_e getSeverity() const { return severity_; }
  void setMessageText(const std::string& text) { text_ = text; }
  std::string getMessageText() const { return text_; }
  void setModule(ModuleRef module);
  bool hasModule() const { return hasModule_; }
  ModuleRef getModule() const { return module_; }

  // Maps an attitude-module severity onto the session scale: positive values
  // are kept, zero and negatives become NONE.
  static severity_e fromAttitudeSeverity(int severity);

private:
  AbsTime time_;
  severity_e severity_ = NONE;
  bool hasModule_ = false;
  ModuleRef module_{};
  std::string text_;
};
