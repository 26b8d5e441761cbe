/*
 * Passes messages from the module's classes to the shared MessageHandler, with the class's prefix
 * in front. A message can carry a time, an input file and line, or the traces of a definition. The
 * handler keeps its traces from one message to the next, so the methods here set or clear them
 * around the report. Without a handler, reports are silently discarded.
 */
#include "attitude/config/MessageHandlerIF.h"

#include "attitude/config/MessageHandler.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/config/SPICEWrapperIF.h"
#include "attitude/toolkit/ToolkitErrors.h"

namespace sims {

using namespace MessageDefinitions;

// Both units are looked up once, here. They must be registered before this object is built, since
// a later registration does not reach the stored pointers. A null registry is accepted and leaves
// both null.
MessageHandlerIF::MessageHandlerIF(const ModuleRegistryIF* registry)
    : spiceWrapper(registry != nullptr ? registry->getSPICEWrapperIF() : nullptr),
      messageHandler(registry != nullptr ? registry->getMessageHandler() : nullptr) {}

MessageHandlerIF::~MessageHandlerIF() = default;

void MessageHandlerIF::setMessagePrefix(const std::string& prefix) {
  messagePrefix = prefix;
  // Kept apart from the text, so an empty prefix still puts ": " in front of messages until
  // clearMessagePrefix is called.
  hasPrefix = true;
}

void MessageHandlerIF::clearMessagePrefix() {
  messagePrefix.clear();
  hasPrefix = false;
}

// Empties the buffer of the shared handler, so messages reported by other classes through it are
// lost too.
void MessageHandlerIF::resetMessageBuffer() {
  if (messageHandler != nullptr) messageHandler->resetMessageBuffer();
}

std::string MessageHandlerIF::composeText(const std::string& text) const {
  return hasPrefix ? messagePrefix + ": " + text : text;
}

void MessageHandlerIF::reportMessage(Severity severity, const std::string& text, double time) const {
  if (messageHandler == nullptr) return;
  // Traces left in the handler by earlier input reading would otherwise be attached to this
  // message.
  messageHandler->resetAllTracing();
  messageHandler->reportMessage(severity, composeText(text), time);
}

void MessageHandlerIF::reportDebug(const std::string& text, double time) const { reportMessage(MS_DEBUG, text, time); }
void MessageHandlerIF::reportInfo(const std::string& text, double time) const { reportMessage(MS_INFO, text, time); }
void MessageHandlerIF::reportWarning(const std::string& text, double time) const {
  reportMessage(MS_WARNING, text, time);
}
void MessageHandlerIF::reportError(const std::string& text, double time) const { reportMessage(MS_ERROR, text, time); }
void MessageHandlerIF::reportFatal(const std::string& text, double time) const { reportMessage(MS_FATAL, text, time); }

void MessageHandlerIF::reportMessage(Severity severity, const std::string& text, const std::string& fileName,
                                     int lineNumber) const {
  if (messageHandler == nullptr) return;
  const bool withFile = !fileName.empty();
  const bool withLine = lineNumber != 0;
  if (withFile) messageHandler->setFileTrace(fileName);
  if (withLine) messageHandler->setLineTrace(lineNumber);
  // The time 0.0 marks the message as having no reference time.
  messageHandler->reportMessage(severity, composeText(text), 0.0);
  // The handler would keep these traces for later messages that have nothing to do with this file
  // or line.
  if (withFile) messageHandler->resetFileTrace();
  if (withLine) messageHandler->resetLineTrace();
}

void MessageHandlerIF::reportDebug(const std::string& text, const std::string& fileName, int lineNumber) const {
  reportMessage(MS_DEBUG, text, fileName, lineNumber);
}
void MessageHandlerIF::reportInfo(const std::string& text, const std::string& fileName, int lineNumber) const {
  reportMessage(MS_INFO, text, fileName, lineNumber);
}
void MessageHandlerIF::reportWarning(const std::string& text, const std::string& fileName, int lineNumber) const {
  reportMessage(MS_WARNING, text, fileName, lineNumber);
}
void MessageHandlerIF::reportError(const std::string& text, const std::string& fileName, int lineNumber) const {
  reportMessage(MS_ERROR, text, fileName, lineNumber);
}
void MessageHandlerIF::reportFatal(const std::string& text, const std::string& fileName, int lineNumber) const {
  reportMessage(MS_FATAL, text, fileName, lineNumber);
}

void MessageHandlerIF::reportAboutDefinition(Severity severity, const std::string& text, const DefinitionTrace& trace,
                                             double time) const {
  if (messageHandler == nullptr) return;
  if (trace.hasFileTrace) {
    messageHandler->setFileTrace(trace.fileTrace);
  } else {
    // An absent trace is actively cleared, not just skipped, so a definition without a file does
    // not inherit the file of an earlier message. The line trace below is treated the same way.
    messageHandler->resetFileTrace();
  }
  if (trace.hasLineTrace) {
    messageHandler->setLineTrace(trace.lineTrace);
  } else {
    messageHandler->resetLineTrace();
  }
  messageHandler->reportMessage(severity, composeText(text), time);
  if (!trace.fileTrace.empty()) messageHandler->resetFileTrace();
  if (trace.lineTrace != 0) messageHandler->resetLineTrace();
}

void MessageHandlerIF::reportSpiceMessages() const {
  if (spiceWrapper == nullptr) return;
  // Zero-filled, so a text the wrapper does not write reads as empty.
  char shortMessage[kToolkitShortMessageSize] = {};
  char longMessage[kToolkitLongMessageSize] = {};
  spiceWrapper->spice_getmsg("SHORT", kToolkitShortMessageSize, shortMessage);
  spiceWrapper->spice_getmsg("LONG", kToolkitLongMessageSize, longMessage);
  // Forces an end on both texts, because building the strings below reads up to the first null
  // character.
  shortMessage[kToolkitShortMessageSize - 1] = '\0';
  longMessage[kToolkitLongMessageSize - 1] = '\0';
  // Goes out as an ordinary message without a time, so a severity threshold of 2 or more
  // suppresses it.
  reportMessage(MS_DEBUG, std::string(shortMessage) + ": " + longMessage, 0.0);
}

}  // namespace sims
