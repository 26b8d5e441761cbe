#pragma once

#include "attitude/config/ConfigHandlerIF.h"
#include "attitude/config/MessageDefinitions.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sims {

// The message buffer of one attitude module. Messages below the configured
// severity threshold are dropped; beyond the configured maximum they are only
// counted. The overall status is the highest severity accepted.
class MessageHandler : public ConfigHandlerIF {
public:
  explicit MessageHandler(const ModuleRegistryIF* registry);
  ~MessageHandler();

  void resetMessageBuffer();

  void setMessageCategory(MessageDefinitions::MessageCategory_e category);
  void resetMessageCategory();
  void setFileTrace(const std::string& fileName);
  void resetFileTrace();
  void setLineTrace(int line);
  void resetLineTrace();
  void resetAllTracing();

  void reportMessage(MessageDefinitions::MessageSeverity_e severity, const std::string& text, double time);
  void reportDebug(const std::string& text, double time);
  void reportInfo(const std::string& text, double time);
  void reportWarning(const std::string& text, double time);
  void reportError(const std::string& text, double time);
  void reportFatal(const std::string& text, double time);

  int getMessageStatus() const { return messageStatus; }
  int getTotalNrOfMessages() const { return totalNrOfMessages; }
  int getNrOfBufferedMessages() const { return static_cast<int>(messageBuffer.size()); }
  // Null when the index is out of range.
  const MessageDefinitions::Message_s* getBufferedMessage(int index) const;
  const std::vector<MessageDefinitions::Message_s>& getMessageBuffer() const { return messageBuffer; }

  void dumpMessageBuffer(std::ostream& out) const;

private:
  int severityThreshold() const;
  int maxNrOfMessages() const;

  int32_t defaultMaxNrOfMessages = 1000;
  int32_t defaultSeverityThreshold = 0;
  MessageDefinitions::MessageCategory_e currentCategory = MessageDefinitions::MC_NONE;
  bool hasFileTrace = false;
  std::string fileTrace;
  bool hasLineTrace = false;
  int32_t lineTrace = 0;
  int32_t totalNrOfMessages = 0;
  std::vector<MessageDefinitions::Message_s> messageBuffer;
  int32_t messageStatus = 0;
};

}  // namespace sims
