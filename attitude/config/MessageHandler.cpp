/*
 * Filters, counts and stores messages and prints them on request. A report below the severity
 * threshold is dropped; any other is counted, stored while there is room and allowed to raise the
 * overall status. The category and the file and line traces are set beforehand and copied into
 * every message stored until they are reset. Dumping changes nothing, so the buffer can be printed
 * repeatedly until resetMessageBuffer empties it.
 */
#include "attitude/config/MessageHandler.h"

#include "attitude/config/TimeUtils.h"

#include <ostream>

namespace sims {

using namespace MessageDefinitions;
using namespace ConfigDefinitions;

MessageHandler::MessageHandler(const ModuleRegistryIF* registry) : ConfigHandlerIF(registry) {}

MessageHandler::~MessageHandler() { resetMessageBuffer(); }

// Also forgets the current category and traces, so a caller that relies on them must set them
// again.
void MessageHandler::resetMessageBuffer() {
  messageBuffer.clear();
  totalNrOfMessages = 0;
  messageStatus = 0;
  currentCategory = MC_NONE;
  resetAllTracing();
}

void MessageHandler::setMessageCategory(MessageCategory_e category) { currentCategory = category; }
void MessageHandler::resetMessageCategory() { currentCategory = MC_NONE; }

void MessageHandler::setFileTrace(const std::string& fileName) {
  fileTrace = fileName;
  // The flag, not the text, marks a trace as present, so an empty name still counts as one.
  hasFileTrace = true;
}

void MessageHandler::resetFileTrace() {
  fileTrace.clear();
  hasFileTrace = false;
}

void MessageHandler::setLineTrace(int line) {
  lineTrace = line;
  hasLineTrace = true;
}

void MessageHandler::resetLineTrace() {
  lineTrace = 0;
  hasLineTrace = false;
}

void MessageHandler::resetAllTracing() {
  resetFileTrace();
  resetLineTrace();
}

// Both limits are read for every message, so a configuration loaded later
// applies from the next message on.
int MessageHandler::severityThreshold() const {
  const ParameterValue_s* value = getParameterValue(PID_ER_SEVERITYTHRESHOLD);
  // Without a configured value the default of 0 lets every severity through.
  return value != nullptr ? value->intValue : defaultSeverityThreshold;
}

int MessageHandler::maxNrOfMessages() const {
  const ParameterValue_s* value = getParameterValue(PID_ER_MAXNROFMESSAGES);
  return value != nullptr ? value->intValue : defaultMaxNrOfMessages;
}

void MessageHandler::reportMessage(MessageSeverity_e severity, const std::string& text, double time) {
  // A severity equal to the threshold passes: with threshold 3, warnings stay and infos go.
  // Dropped messages touch neither the count nor the status.
  if (severityThreshold() > severity) return;
  ++totalNrOfMessages;
  const int maximum = maxNrOfMessages();
  // A maximum of 0 means no limit. Once the buffer is full the earliest messages are kept and
  // later ones are only counted: maximum 2 with three accepted reports gives 2 stored and a total
  // of 3.
  if (maximum == 0 || static_cast<int>(messageBuffer.size()) < maximum) {
    Message_s message;
    message.severity = severity;
    message.category = currentCategory;
    message.text = text;
    // Time 0 stands for no reference time, and the dump then omits that line.
    message.hasTime = !(time == 0.0);
    message.time = time;
    message.hasFileTrace = hasFileTrace;
    message.fileTrace = fileTrace;
    message.hasLineTrace = hasLineTrace;
    message.lineTrace = lineTrace;
    messageBuffer.push_back(std::move(message));
  }
  // Done outside the storage branch, so a fatal message that found no room still shows in the
  // status.
  if (severity > messageStatus) messageStatus = severity;
}

void MessageHandler::reportDebug(const std::string& text, double time) { reportMessage(MS_DEBUG, text, time); }
void MessageHandler::reportInfo(const std::string& text, double time) { reportMessage(MS_INFO, text, time); }
void MessageHandler::reportWarning(const std::string& text, double time) { reportMessage(MS_WARNING, text, time); }
void MessageHandler::reportError(const std::string& text, double time) { reportMessage(MS_ERROR, text, time); }
void MessageHandler::reportFatal(const std::string& text, double time) { reportMessage(MS_FATAL, text, time); }

// The pointer leads into the vector, so it is valid only until the next message is stored or the
// buffer is reset.
const Message_s* MessageHandler::getBufferedMessage(int index) const {
  if (index < 0 || index >= getNrOfBufferedMessages()) return nullptr;
  return &messageBuffer[static_cast<size_t>(index)];
}

namespace {

const char* statusLabel(int status) {
  switch (status) {
    case MS_DEBUG: return "Debug";
    case MS_INFO: return "Information";
    case MS_WARNING: return "Warning";
    case MS_ERROR: return "ERROR";
    case MS_FATAL: return "FATAL ERROR";
    default: return "";
  }
}

// The tags are all five characters wide, hence the leading blank in " Info", so that what follows
// lines up.
const char* severityTag(int severity) {
  switch (severity) {
    case MS_DEBUG: return "DEBUG";
    case MS_INFO: return " Info";
    case MS_WARNING: return "WARNG";
    case MS_ERROR: return "ERROR";
    case MS_FATAL: return "FATAL";
    default: return "";
  }
}

const char* categoryTag(int category) {
  switch (category) {
    case MC_USER: return "[USER]";
    case MC_CONF: return "[CONF]";
    case MC_PROC: return "[PROC]";
    case MC_SYST: return "[SYST]";
    default: return "";
  }
}

// A warning of category MC_PROC starts with "WARNG [PROC]: "; with neither severity nor category
// the text stands alone, without a colon.
void dumpMessage(std::ostream& out, const Message_s& message) {
  const bool hasCategory = message.category >= MC_USER && message.category <= MC_SYST;
  out << severityTag(message.severity);
  if (hasCategory) {
    if (message.severity > 0) out << ' ';
    out << categoryTag(message.category);
  }
  if (message.severity > 0 || message.category > 0) out << ": ";
  out << message.text << '\n';
  if (message.hasTime) {
    std::string timeText;
    TimeUtils::formatAbsoluteTime(message.time, timeText, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU);
    out << " Info: Reference time " << timeText << '\n';
  }
  // File and line share one output line when both are known; otherwise whichever is present gets
  // its own wording.
  if (message.hasFileTrace && message.hasLineTrace) {
    out << " Info: In line " << message.lineTrace << " of file " << message.fileTrace << '\n';
  } else if (message.hasFileTrace) {
    out << " Info: In input file " << message.fileTrace << '\n';
  } else if (message.hasLineTrace) {
    out << " Info: In line " << message.lineTrace << " of input data" << '\n';
  }
}

}  // namespace

void MessageHandler::dumpMessageBuffer(std::ostream& out) const {
  // Tests the total rather than the buffer size, so messages that were counted but not stored
  // still produce the header and status.
  if (totalNrOfMessages == 0) return;
  out << "Reporting " << messageBuffer.size() << " of " << totalNrOfMessages
      << (totalNrOfMessages == 1 ? " message" : " messages") << '\n';
  if (messageStatus > 0) out << "Overall message status: " << statusLabel(messageStatus) << '\n';
  for (const Message_s& message : messageBuffer) dumpMessage(out, message);
}

}  // namespace sims
