#include "YRK/YRKNG/src/Common/TimelineUtils.h"

#include <cctype>
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/POINTING_HANDLER/PointingHandler.h"
#include "YRK/YRKNG/src/Core/DateTimeUtils.h"
#include "YRK/YRKNG/src/Core/StringUtils.h"

namespace yrkng {

namespace {

// A message record copied byte for byte, with an integer array of its own.
IRInfoMessage_t* copyInfoMessage(const IRInfoMessage_t* source) {
  auto* copy = static_cast<IRInfoMessage_t*>(IR_ALLOCATE(sizeof(IRInfoMessage_t)));
  if (copy == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(copy), static_cast<const void*>(source), sizeof(IRInfoMessage_t));
  copy->step.nrOfNumbers = 0;
  copy->step.number = nullptr;
  if (!IRCopyStepNumber(&source->step, &copy->step)) return nullptr;
  return copy;
}

}  // namespace

IRTimelineEntry_s* TimelineUtils::copyTimelineEntry(IRTimelineEntry_s* entry) {
  // The clone owns its time record, payload and extra-fields record; only the
  // info messages are left to add.
  IRTimelineEntry_s* copy = nullptr;
  if (!PointingHandlerCloneEntry(entry, &copy, 0)) return nullptr;
  for (int i = 0; i < entry->nrOfMessages; ++i) {
    IRInfoMessage_t* message = copyInfoMessage(entry->messages[i]);
    if (message == nullptr || !IRAppend(copy->messages, copy->nrOfMessages, message)) {
      IRFreeTimelineEntry(copy);
      return nullptr;
    }
  }
  return copy;
}

IRActionDef_t* TimelineUtils::copyActionDef(const IRActionDef_t* def) { return PHCopyActionDef(def); }

DRParameterCall_t* TimelineUtils::copyParameterCall(const DRParameterCall_t* call) {
  return PHCopyParameterCall(call);
}

IRActivityDef_t* TimelineUtils::copyActivityDef(const IRActivityDef_t* def) { return PHCopyActivityDef(def); }

void TimelineUtils::cleanupParameterCall(DRParameterCall_t** calls, int count) {
  for (int i = 0; i < count; ++i) IRFreeParameterCall(calls[i]);
  if (calls != nullptr) IRFreeMemory(calls);
}

std::string TimelineUtils::dateStringITL(const double& value) { return DateTimeUtils::dateStringITL(value); }

std::string TimelineUtils::trim(const std::string& text, const std::string& chars) {
  return StringUtils::trim(text, chars);
}

bool TimelineUtils::lineIsComment(const std::string& line, const std::string& blanks) {
  return StringUtils::lineIsComment(line, blanks);
}

std::istream& TimelineUtils::safeGetline(std::istream& stream, std::string& line) {
  return StringUtils::safeGetline(stream, line);
}

std::istream& TimelineUtils::safeGetline(std::istream& stream, std::string& line, char delimiter) {
  return StringUtils::safeGetline(stream, line, delimiter);
}

void TimelineUtils::splitString(const std::string& text, std::vector<std::string>& tokens,
                                const std::string& delimiters) {
  StringUtils::splitString(text, tokens, delimiters);
}

std::string TimelineUtils::toUpper(std::string text) { return StringUtils::toUpperStr(text); }

std::string TimelineUtils::toLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool TimelineUtils::contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string TimelineUtils::replace(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // A replacement that holds the searched text would be found again forever:
  // it is done in one pass from left to right instead.
  const bool rescan = to.find(from) == std::string::npos;
  std::size_t start = 0;
  for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
    text.replace(found, from.size(), to);
    start = rescan ? 0 : found + to.size();
  }
  return text;
}

}  // namespace yrkng
