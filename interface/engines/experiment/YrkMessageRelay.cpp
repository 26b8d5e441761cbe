// The messages of the experiment engine's two layers, relayed to the session
// log under "YRK".
#include <array>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "platform/StandardStreams.h"

namespace {

// The core's severity words, in the order of its scale (Ok 0 to Fatal 5),
// which is also the session's scale from OK to FATAL.
const std::array<const char*, 6> kSeverityWords = {"Ok", "Debug", "Info", "Warning", "Error", "Fatal"};

// The severity word that `text` holds at `position`, followed by ": "; -1 when none.
int wordAt(const std::string& text, std::size_t position) {
  for (std::size_t level = 0; level < kSeverityWords.size(); ++level) {
    const std::string word = std::string(kSeverityWords[level]) + ": ";
    if (text.compare(position, word.size(), word) == 0) return static_cast<int>(level);
  }
  return -1;
}

// Where the core's two line forms put the word: "   Word: text" for Info and
// below, "Module: Word: text" above. -1 when the line has neither form.
int wordOfLineForm(const std::string& line) {
  if (line.compare(0, 3, "   ") == 0) {
    const int level = wordAt(line, 3);
    if (level >= 0) return level;
  }
  const std::size_t separator = line.find(": ");
  if (separator != std::string::npos && separator > 0 && line.find_first_of(" \t") > separator) {
    return wordAt(line, separator + 2);
  }
  return -1;
}

// The first severity word found anywhere, in the order of the scale.
int firstWordAnywhere(const std::string& line) {
  for (std::size_t level = 0; level < kSeverityWords.size(); ++level) {
    if (line.find(kSeverityWords[level]) != std::string::npos) return static_cast<int>(level);
  }
  return -1;
}

std::string formatted(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size < 0) return format;
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}

}  // namespace

std::pair<MessageInstance::severity_e, std::string> YrkInstSimulator::classifyCoreLine(const std::string& line) {
  // The word stands where the core's line forms put it; a message text that
  // mentions another severity ("... Info file missing") does not change the
  // level. Only a line of neither form is searched.
  int level = wordOfLineForm(line);
  if (level < 0) level = firstWordAnywhere(line);
  if (level < 0) return {MessageInstance::INFO, line};
  std::string text = yrkng::TimelineUtils::replace(line, std::string(kSeverityWords[level]) + ": ", "");
  text = yrkng::TimelineUtils::trim(text, " \t\n\r");
  return {static_cast<MessageInstance::severity_e>(level), text};
}

int YrkInstSimulator::YRK_LOG(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  const std::string line = formatted(format, args);
  va_end(args);
  const auto [severity, text] = classifyCoreLine(line);
  if (_instance) {
    _instance->relayCoreLine(line, severity, text);
  } else {
    // The core keeps its callback after the facade is gone: its lines go to
    // standard error rather than to a facade that no longer exists.
    qent::printToStandardError("YRK " + text + "\n");
  }
  return 0;
}

int YrkInstSimulator::YRK_LOG_ERROR(const char*, ...) { return 0; }

void YrkInstSimulator::YRK_OUTPUT_FAILURE(const char* text) {
  if (_instance) {
    _instance->logError(text);
  } else {
    qent::printToStandardError(std::string("YRK ") + text + "\n");
  }
}

MessageInstance::severity_e YrkInstSimulator::convertYrkToQentSeverity(yrkng::LogLevel_t level) {
  switch (level) {
    case yrkng::LOG_DEBUG:
      return MessageInstance::DEBUG;
    case yrkng::LOG_INFO:
      return MessageInstance::INFO;
    case yrkng::LOG_WARNING:
      return MessageInstance::WARNING;
    case yrkng::LOG_ERROR:
      return MessageInstance::ERROR;
    case yrkng::LOG_FATAL:
      return MessageInstance::FATAL;
  }
  return MessageInstance::NONE;
}

// The input reader hands each message to the loggers as it keeps it (with
// its file trace as a line of its own), then publishes its list with the same
// texts: logged both times, every timeline ERROR stood in the log twice, the
// second time with "InputReader:". The handed-on copies wait, and the
// publication's lines take their place; what only the publication says (the
// base directory) is added, what it does not bring is logged all the same.
void YrkInstSimulator::relayCoreLine(const std::string& line, MessageInstance::severity_e severity,
                                     const std::string& text) {
  static const std::string kReader = "InputReader: ";
  if (line.compare(0, kReader.size(), kReader) == 0) {
    inReaderPublication = true;
  } else if (line.compare(0, 3, "   ") != 0) {
    inReaderPublication = false;
  }
  if (!inReaderPublication) {
    flushReaderMessages(readerMessagesWaiting.size());
  } else {
    std::string own = text.compare(0, kReader.size(), kReader) == 0 ? text.substr(kReader.size()) : text;
    own = yrkng::TimelineUtils::trim(own, " \t\n\r");
    for (std::size_t i = 0; i < readerMessagesWaiting.size(); ++i) {
      if (readerMessagesWaiting[i].second != own) continue;
      flushReaderMessages(i);
      readerMessagesWaiting.pop_front();
      break;
    }
  }
  logMsg(severity, text, AbsTime(0.0));
}

void YrkInstSimulator::flushReaderMessages(std::size_t count) {
  for (; count > 0 && !readerMessagesWaiting.empty(); --count) {
    const auto [severity, text] = readerMessagesWaiting.front();
    readerMessagesWaiting.pop_front();
    logMsg(severity, text, AbsTime(0.0));
  }
}

void YrkInstSimulator::writeMessage(yrkng::LogLevel_t level, const char* text, bool, double) {
  const std::string message = text ? text : "";
  if (IRPassingOnKeptMessage() != 0) {
    readerMessagesWaiting.emplace_back(convertYrkToQentSeverity(level), yrkng::TimelineUtils::trim(message, " \t\n\r"));
    return;
  }
  flushReaderMessages(readerMessagesWaiting.size());
  logMsg(convertYrkToQentSeverity(level), message, AbsTime(0.0));
}
