#pragma once

#include "attitude/config/MessageDefinitions.h"

#include <cstddef>
#include <string>
#include <utility>

namespace sims {

class ModuleRegistryIF;
class MessageHandler;
class SPICEWrapperIF;

// Base of nearly every class of the attitude module: puts the class's prefix in
// front of a message, attaches a time or an input-file trace to that one
// message and hands it to the module's message buffer.
class MessageHandlerIF {
  // The input-file trace of one message about a definition.
  struct DefinitionTrace {
    bool hasFileTrace = false;
    std::string fileTrace;
    bool hasLineTrace = false;
    int lineTrace = 0;
  };

  template <class Definition>
  using TraceSource = decltype(std::declval<const Definition&>().getFileTrace(std::declval<std::string&>()),
                               std::declval<const Definition&>().getLineTrace(std::declval<int&>()));

  template <class Definition>
  static DefinitionTrace traceOf(const Definition* definition) {
    DefinitionTrace trace;
    if (definition != nullptr) {
      trace.hasFileTrace = definition->getFileTrace(trace.fileTrace);
      trace.hasLineTrace = definition->getLineTrace(trace.lineTrace);
    }
    return trace;
  }

public:
  using Severity = MessageDefinitions::MessageSeverity_e;

  explicit MessageHandlerIF(const ModuleRegistryIF* registry);
  ~MessageHandlerIF();

  void setMessagePrefix(const std::string& prefix);
  void clearMessagePrefix();
  void resetMessageBuffer();

  // With a reference time; 0 means no time.
  void reportMessage(Severity severity, const std::string& text, double time) const;
  void reportDebug(const std::string& text, double time) const;
  void reportInfo(const std::string& text, double time) const;
  void reportWarning(const std::string& text, double time) const;
  void reportError(const std::string& text, double time) const;
  void reportFatal(const std::string& text, double time) const;

  // About an input file and line; an empty name or line 0 means no such trace.
  void reportMessage(Severity severity, const std::string& text, const std::string& fileName, int lineNumber) const;
  void reportDebug(const std::string& text, const std::string& fileName, int lineNumber) const;
  void reportInfo(const std::string& text, const std::string& fileName, int lineNumber) const;
  void reportWarning(const std::string& text, const std::string& fileName, int lineNumber) const;
  void reportError(const std::string& text, const std::string& fileName, int lineNumber) const;
  void reportFatal(const std::string& text, const std::string& fileName, int lineNumber) const;

  // About a named definition, which may be null: the definition's file and line
  // traces go with this one message. Any type with the traces of a named
  // reference (getFileTrace, getLineTrace) is accepted.
  template <class Definition, class = TraceSource<Definition>>
  void reportMessage(Severity severity, const std::string& text, const Definition* definition, double time) const {
    reportAboutDefinition(severity, text, traceOf(definition), time);
  }
  void reportMessage(Severity severity, const std::string& text, std::nullptr_t, double time) const {
    reportAboutDefinition(severity, text, DefinitionTrace(), time);
  }
  template <class Definition, class = TraceSource<Definition>>
  void reportDebug(const std::string& text, const Definition* definition, double time) const {
    reportMessage(MessageDefinitions::MS_DEBUG, text, definition, time);
  }
  void reportDebug(const std::string& text, std::nullptr_t, double time) const {
    reportMessage(MessageDefinitions::MS_DEBUG, text, nullptr, time);
  }
  template <class Definition, class = TraceSource<Definition>>
  void reportInfo(const std::string& text, const Definition* definition, double time) const {
    reportMessage(MessageDefinitions::MS_INFO, text, definition, time);
  }
  void reportInfo(const std::string& text, std::nullptr_t, double time) const {
    reportMessage(MessageDefinitions::MS_INFO, text, nullptr, time);
  }
  template <class Definition, class = TraceSource<Definition>>
  void reportWarning(const std::string& text, const Definition* definition, double time) const {
    reportMessage(MessageDefinitions::MS_WARNING, text, definition, time);
  }
  void reportWarning(const std::string& text, std::nullptr_t, double time) const {
    reportMessage(MessageDefinitions::MS_WARNING, text, nullptr, time);
  }
  template <class Definition, class = TraceSource<Definition>>
  void reportError(const std::string& text, const Definition* definition, double time) const {
    reportMessage(MessageDefinitions::MS_ERROR, text, definition, time);
  }
  void reportError(const std::string& text, std::nullptr_t, double time) const {
    reportMessage(MessageDefinitions::MS_ERROR, text, nullptr, time);
  }
  template <class Definition, class = TraceSource<Definition>>
  void reportFatal(const std::string& text, const Definition* definition, double time) const {
    reportMessage(MessageDefinitions::MS_FATAL, text, definition, time);
  }
  void reportFatal(const std::string& text, std::nullptr_t, double time) const {
    reportMessage(MessageDefinitions::MS_FATAL, text, nullptr, time);
  }

  // Reports the pending SPICE error at debug level; the error state is kept.
  void reportSpiceMessages() const;

protected:
  SPICEWrapperIF* spiceWrapper;
  MessageHandler* messageHandler;
  bool hasPrefix = false;
  std::string messagePrefix;

private:
  std::string composeText(const std::string& text) const;
  void reportAboutDefinition(Severity severity, const std::string& text, const DefinitionTrace& trace,
                             double time) const;
};

}  // namespace sims
