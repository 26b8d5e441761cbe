// Records of flight-dynamics event files: fixed columns naming an event by its
// operations-centre label, with a count, an absolute time and, for COMBINED
// events, a duration.
#include <cstring>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHLevelTimes.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace {

// Columns of a record, counted from 1, both ends included.
const int kLabel[2] = {1, 4};
const int kCount[2] = {7, 16};
const int kTime[2] = {22, 41};
const int kDuration[2] = {44, 51};
const int kDescription[2] = {54, 133};
const int kDescriptionWidth = 80;
const size_t kMaxDigits = 39;

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text of columns [first, last] with blanks around it removed; empty when
// the line does not reach the first column.
std::string field(const std::string& line, int first, int last) {
  if (line.size() < static_cast<size_t>(first)) return "";
  return trimmed(line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
}

bool isComment(const std::string& line) {
  auto isC = [](char c) { return c == 'C' || c == 'c'; };
  if (line.size() == 1 && isC(line[0])) return true;
  if (line.size() >= 2 && isC(line[0]) && line[1] == ' ') return true;
  return line.size() >= 4 && isC(line[0]) && isC(line[1]) && isC(line[2]) && isC(line[3]);
}

// A positive count; 0 after the message.
int readCount(const std::string& text) {
  int count = 0;
  if (text.empty()) {
    EH_ERROR("Event count not defined");
  } else if (!YRKCheckIfInt(text.c_str(), &count)) {
    EH_ERROR("Event count %s not an integer", text.c_str());
  } else if (count < 1) {
    EH_ERROR("Event count %s out of range", text.c_str());
  } else {
    return count;
  }
  return 0;
}

// The orbit number of the orbit-numbering event: the leading digits of the
// description from its offset. An offset at or past the description's width
// leaves nothing to read.
int descriptionCount(const std::string& line, int offset) {
  std::string text;
  const int from = kDescription[0] + offset;
  if (offset >= 0 && offset < kDescriptionWidth) text = field(line, from, kDescription[0] + kDescriptionWidth - 1);
  const size_t digits = text.find_first_not_of("0123456789");
  if (digits != std::string::npos) text.resize(digits);
  if (text.size() > kMaxDigits) text.resize(kMaxDigits);
  const int count = readCount(text);
  if (count == 0) EH_NOTE("When extracting orbit number from EVTDES");
  return count;
}

// The absolute date of the time column; false after the messages.
bool readDate(const std::string& text, double* date) {
  YRKTimeType_t type;
  YRKTimeFormat_t format;
  if (text.empty()) {
    EH_ERROR("No event time defined");
    return false;
  }
  if (YRKCheckIfDateTime(text.c_str(), &type, &format, date) == 0) {
    EH_ERROR("Invalid event time %s", text.c_str());
    return false;
  }
  if (type != YRK_ABSOLUTE_TIME) {
    EH_ERROR("Invalid event time %s", text.c_str());
    EH_NOTE("Event time should be an absolute time");
    return false;
  }
  if (format == YRK_TIME_FORMAT_ITL) {
    EH_ERROR("Invalid event time %s", text.c_str());
    EH_NOTE("ITL time format not allowed here");
    return false;
  }
  return true;
}

// The duration of a COMBINED event, seconds above 0; -1 after the message.
int readDuration(const std::string& text) {
  int duration = 0;
  if (text.empty()) {
    EH_ERROR("Event duration not defined");
  } else if (!YRKCheckIfInt(text.c_str(), &duration)) {
    EH_ERROR("Event duration %s not an integer", text.c_str());
  } else if (duration < 0) {
    EH_ERROR("Event duration %s out of range", text.c_str());
  } else if (duration == 0) {
    EH_ERROR("Event duration not allowed to be 0");
  } else {
    return duration;
  }
  return -1;
}

// The level's window end follows the records unless an including file set it.
void extendEnd(EHFileLevel_t* level, double t) {
  if (level->endDefined != 0 && level->endFound == 0) return;
  if (level->endFound == 0 || t > level->endTime) level->endTime = t;
  level->endDefined = level->endFound = 1;
  if (EHNrOfFileLevels == 1) {
    EHEventEndTime = level->endTime;
    EHEventEndTimeFound = 1;
  }
}

// Without a reference date the record's date becomes it; without a window
// start its time does.
bool placeInLevel(EHFileLevel_t* level, const std::string& text, double date, double* t) {
  const bool top = EHNrOfFileLevels == 1;
  if (level->refDateDefined == 0) {
    level->refDate = date;
    level->refDateDefined = 1;
    if (top && EHEventRefDateDefined == 0) {
      EHEventRefDate = date;
      EHEventRefDateDefined = 1;
    }
  }
  const bool inheritedEnd = level->endDefined != 0 && level->endFound == 0;
  if (EHCheckLevelTime(text.c_str(), 1, t, 1, inheritedEnd ? 1 : 0) == 0) return false;
  if (level->startDefined == 0) {
    level->startTime = *t;
    level->startDefined = level->startFound = 1;
    if (top && EHEventStartTimeFound == 0) {
      EHEventStartTime = *t;
      EHEventStartTimeFound = 1;
    }
  }
  return true;
}

}  // namespace

void EHProcessFDEventData(const char* text) {
  EHFileLevel_t* level = EHGetCurrentFileLevel();
  const std::string line = text;
  if (level == nullptr || level->skipRest != 0 || isComment(line)) return;
  if (line.find('\t') != std::string::npos) return EH_ERROR("Tab character(s) found in input line");
  if (line.find_first_not_of(' ') == std::string::npos) return;
  const std::string label = field(line, kLabel[0], kLabel[1]);
  if (label.empty()) return EH_ERROR("No event state label defined");
  if (!YRKCheckIfID(label.c_str())) return EH_ERROR("Invalid event identifier %s", label.c_str());
  const std::string description = field(line, kDescription[0], kDescription[1]);
  int state = 0;
  char key[EH_LABEL_SIZE] = "";
  const EHEventDef_t* definition = EHGetEventDefByState(label.c_str(), description.c_str(), &state, key);
  if (definition == nullptr) {
    if (key[0] != '\0') return EH_ERROR("Unknown sub-event key %s for event %s", key, label.c_str());
    return EH_ERROR("Unknown event state %s", label.c_str());
  }
  if ((definition->eventType == EH_EVENT_TYPE_FIXED || definition->eventType == EH_EVENT_TYPE_GLOBAL) &&
      EHGetEventSource(definition->eventType) != EH_SOURCE_FILE)
    return;
  struct EHStateItem_s* item = EHGetEventState(label.c_str(), description.c_str(), nullptr, nullptr, &state);
  if (item == nullptr) return EHReportInternalError(3001);
  const bool combined = definition->stateType == EH_STATE_TYPE_COMBINED;
  if (combined && state == EH_STATE_INACTIVE)
    return EH_ERROR("Invalid inactive state %s for COMBINED event", label.c_str());
  int count = readCount(field(line, kCount[0], kCount[1]));
  if (count == 0) return;
  if (definition->countFromDescription != 0 && (count = descriptionCount(line, definition->descriptionOffset)) == 0)
    return;
  double date = 0;
  const std::string timeText = field(line, kTime[0], kTime[1]);
  if (!readDate(timeText, &date)) return;
  const int duration = combined ? readDuration(field(line, kDuration[0], kDuration[1])) : 0;
  if (duration < 0) return;
  double t = 0;
  if (!placeInLevel(level, timeText, date, &t)) return;
  const bool decreasing = level->lastTimeDefined != 0 && EHTimeBefore(t, level->lastTime);
  const double previous = level->lastTime;
  level->lastTime = t;
  level->lastTimeDefined = 1;
  if (decreasing)
    return EH_ERROR("Time value %s before previous time %s", timeText.c_str(),
                    EHDateTextToMs(level->refDate + previous).c_str());
  extendEnd(level, t);
  EHAppendInputOccurrence(item, 1, count, 1, t + level->timeOffset, state, 1);
  if (!combined) return;
  extendEnd(level, t + duration);
  EHAppendInputOccurrence(item, 1, count, 1, t + duration + level->timeOffset, EH_STATE_INACTIVE, 1);
}
