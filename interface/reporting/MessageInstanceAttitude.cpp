// Session records made from the attitude module's buffered messages.
#include <fmt/core.h>

#include "attitude/config/MessageDefinitions.h"
#include "interface/reporting/MessageInstance.h"

MessageInstance::MessageInstance(const sims::MessageDefinitions::Message_s* message)
    : time_(message->hasTime ? AbsTime(message->time) : AbsTime(0.0)),
      severity_(fromAttitudeSeverity(message->severity)) {
  if (message->hasFileTrace && message->hasLineTrace) {
    text_ = fmt::format("In line {} of file {} {}", message->lineTrace, message->fileTrace, message->text);
  } else if (message->hasLineTrace) {
    text_ = fmt::format("In line {} {}", message->lineTrace, message->text);
  } else if (message->hasFileTrace) {
    text_ = fmt::format("In input file {} {}", message->fileTrace, message->text);
  } else {
    text_ = message->text;
  }
}
